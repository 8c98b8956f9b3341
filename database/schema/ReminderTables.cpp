#include "database/Schema.h"

using namespace col;

void declareReminderTables(Schema& s)
{
    // Events entered by hand: a day on which to remind a member of something.
    s.add({"S_Event",
           {key("FBillID"), text("FBillCode", 20), date("FBillDate"), key("FClientID"), date("FHintDate"),
            text("FUserName", 100), text("FRemark", 2000)},
           {"FBillID"},
           {{{"FBillCode"}, true}, {{"FHintDate"}, false}, {{"FClientID"}, false}}});

    // One row per text message attempt. FMobile and FText take any number and any filled
    // template. An automatic send claims its reminder first through FAutoKey ("member|day|
    // flag", unique), so two workstations never send the same reminder; other rows leave it
    // empty.
    s.add({"Bs_MessageLog",
           {identity("FID"), integer("FFlag", "0"), moment("FDate"), date("FTheDate"), key("FClientID"),
            text("FMobile", 100), text("FText", 2000), text("FRemark", 20), text("FAutoKey", 80)},
           {},
           {{{"FAutoKey"}, true}, {{"FClientID", "FTheDate", "FFlag"}, false}, {{"FDate"}, false}}});
}
