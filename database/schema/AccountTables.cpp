#include "database/Schema.h"

using namespace col;

namespace {
// Each partner's totals over all its bills (what it was charged, returned, paid and put on
// its card), kept by the database; a balance reads them instead of the whole history.
TableDef partnerTotals(const char* table, const char* partnerKey)
{
    return {table,
            {key(partnerKey), real("FCharged", "0"), real("FReturned", "0"), real("FPaid", "0"), real("FToppedUp", "0")},
            {partnerKey}, {}};
}
} // namespace

// Other income and other expense: one row per item, dated when it happened.
void declareAccountTables(Schema& s)
{
    s.add({"Bs_OtherIn",
           {key("FIncludeID"), moment("FDate"), text("FItemName", 100), real("FItemMoney", "0"), text("FRemark", 200)},
           {"FIncludeID"}, {{{"FDate"}, false}}});
    s.add({"Bs_OtherOut",
           {key("FPayOutID"), moment("FDate"), text("FItemName", 100), real("FItemMoney", "0"), text("FRemark", 200)},
           {"FPayOutID"}, {{{"FDate"}, false}}});
    s.add(partnerTotals("B_ProviderTotal", "FProviderID"));
    s.add(partnerTotals("S_ClientTotal", "FClientID"));
}
