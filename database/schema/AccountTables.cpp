#include "database/Schema.h"

using namespace col;

// Other income and other expense: one row per item, dated when it happened.
void declareAccountTables(Schema& s)
{
    s.add({"Bs_OtherIn",
           {key("FIncludeID"), moment("FDate"), text("FItemName", 100), real("FItemMoney", "0"), text("FRemark", 200)},
           {"FIncludeID"}, {{{"FDate"}, false}}});
    s.add({"Bs_OtherOut",
           {key("FPayOutID"), moment("FDate"), text("FItemName", 100), real("FItemMoney", "0"), text("FRemark", 200)},
           {"FPayOutID"}, {{{"FDate"}, false}}});
}
