/*
 * Declares the member table Bs_ClientInfo: one row per member, keyed by FClientID, holding card
 * balance and points, contact data and one car's details with its service dates. An index entry
 * pairs its columns with a unique flag; only FClientCode is unique, and the other indexes serve
 * lookups.
 */
#include "database/Schema.h"

using namespace col;

// The member_money and member_mark effects derive FCardMoney and FAllMark from FFirstMoney and
// FFirstMark, so renaming any of these four columns here needs the same change in those effects.
void declareMemberTables(Schema& s)
{
    // Members. FPassWork holds an argon2id hash, never the card password.
    s.add({"Bs_ClientInfo",
           {key("FClientID"), text("FClientCode", 50), text("FClientName", 100), key("FTypeID"), key("FClientTypeID"),
            text("FPassWork", 128), real("FCardMoney", "0"), real("FFirstMoney", "0"), real("FPayMoney", "0"),
            integer("FFirstMark", "0"), integer("FAllMark", "0"), integer("FUseMark", "0"), flag("FIsType"),
            flag("FIsPass"), date("FPassDate"), flag("FEnable"), text("FOldClientCode", 50), real("FSellMoney", "0"),
            integer("FSellTime", "0"), text("FCardID", 30), date("FSRDate"), text("FWork", 100), text("FPhone", 100),
            text("FMobile", 100), text("FAddress", 200), text("FOther", 200), date("FAddDate"), key("FInClientID"),
            text("FRemark", 2000), text("FCarNum", 20), text("FCarBrand", 100), text("FCarModel", 50),
            integer("FCarYear"), text("FColourName", 50), date("FBuyCarDate"), date("FCarOutDate"),
            text("FEngineNum", 100), text("FUnderpanNum", 50), text("FRunNum", 100), integer("FSeatNum"),
            text("FMotorMan", 50), date("FCCDate"), date("FBXDate"), date("FBizDate"), date("FNSDate"),
            text("FInsurer", 100), text("FSafeKind", 200)},
           {"FClientID"},
           {{{"FClientCode"}, true}, {{"FCarNum"}, false}, {{"FClientName"}, false}, {{"FMobile"}, false},
            // The reminders of inspection, insurance and vehicle tax look members up by these days.
            {{"FNSDate"}, false}, {{"FBXDate"}, false}, {{"FBizDate"}, false}, {{"FCCDate"}, false}}});
}
