#include "database/Effects.h"

namespace {
// `column` of the quoted line grows by `value` of every line that quotes it.
Effect served(const QString& name, const QString& source, const QString& header, const QString& target,
              const QString& billRef, const QString& listRef, const QString& column, const QString& value,
              const QString& condition = {})
{
    Effect e;
    e.name = name;
    e.source = source;
    e.header = header;
    e.target = target;
    e.keys = {{"FBillID", "S." + billRef}, {"FListID", "S." + listRef}};
    e.targetColumn = column;
    e.value = "S." + value;
    e.condition = condition;
    return e;
}
} // namespace

void declareRepairEffects(QList<Effect>& list)
{
    // Parts leave stock with the repair order, whatever their settlement type.
    list << Effects::stockMove("wx_parts_stock", "WX_ServiceGoods", "WX_ServiceMain", -1);

    // Estimate lines: what repair orders have taken of them, set by set.
    list << served("wx_prize_item", "WX_ServiceItem", "WX_ServiceMain", "WX_PrizeItem", "FPrizeBillID", "FPrizeListID",
                   "FServerAmount", "FAmount")
         << served("wx_prize_goods", "WX_ServiceGoods", "WX_ServiceMain", "WX_PrizeGoods", "FPrizeBillID", "FPrizeListID",
                   "FServerAmount", "FAmount")
         << served("wx_prize_charge", "WX_ServiceCharge", "WX_ServiceMain", "WX_PrizeCharge", "FPrizeBillID",
                   "FPrizeListID", "FServerMoney", "FAllMoney");

    // Repair order lines: what type "A" settlements have taken of them. Type "B" settlements
    // quote type "A" settlements and move nothing.
    const QString typeA = "H.FBillType='A'";
    list << served("wx_service_item", "WX_FootItem", "WX_FootMain", "WX_ServiceItem", "FServiceBillID", "FServiceListID",
                   "FServerAmount", "FAmount", typeA)
         << served("wx_service_goods", "WX_FootGoods", "WX_FootMain", "WX_ServiceGoods", "FServiceBillID",
                   "FServiceListID", "FServerAmount", "FAmount", typeA)
         << served("wx_service_charge", "WX_FootCharge", "WX_FootMain", "WX_ServiceCharge", "FServiceBillID",
                   "FServiceListID", "FServerMoney", "FAllMoney", typeA);
}
