#include "database/Schema.h"

using namespace col;

void declareAftercareTables(Schema& s)
{
    // Return calls after a repair: member and repair order copied as text, no keys kept.
    s.add({"WX_ReturnCall",
           {key("FBillID"), date("FBillDate"), text("FUserName", 100), text("FWXBillCode", 20), date("FWXBillDate"),
            text("FClientCode", 50), text("FClientName", 100), text("FCarNum", 20), text("FPhone", 100),
            text("FMobile", 100), text("FWXMYD", 20), text("FGSMYD", 20), text("FWTRemark", 500),
            text("FCLRemark", 500), text("FRemark", 500)},
           {"FBillID"},
           {{{"FBillDate"}, false}, {{"FWXBillDate"}, false}}});

    // Insurance registrations of a member's car; the member keeps the latest expiry dates.
    s.add({"Bs_SafeRegistMain",
           {key("FBillID"), date("FBillDate"), key("FClientID"), text("FCarNum", 20), text("FCarBrand", 100),
            text("FCarModel", 50), text("FPhone", 100), text("FMobile", 100), date("FNSDate"), real("FNSMoney"),
            date("FCCDate"), real("FCCMoney"), date("FBXDate"), real("FBXMoney"), text("FBXInsurer", 200),
            date("FBizDate"), real("FBizMoney"), text("FBizInsurer", 200), text("FRemark", 200)},
           {"FBillID"},
           {{{"FClientID"}, false}}});
}
