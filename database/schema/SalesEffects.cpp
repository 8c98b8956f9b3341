#include "database/Effects.h"
#include "database/schema/SettlementEffects.h"

void declareSalesEffects(QList<Effect>& list)
{
    // Sales take stock out, sales returns bring it back.
    list << Effects::stockMove("sell_stock", "S_SellList", "S_SellMain", -1)
         << Effects::stockMove("sellret_stock", "S_ReturnList", "S_ReturnMain", 1);

    // Quantities returned against each sales line.
    Effect returned;
    returned.name = "sell_returned";
    returned.source = "S_ReturnList";
    returned.header = "S_ReturnMain";
    returned.target = "S_SellList";
    returned.keys = {{"FBillID", "S.FSellBillID"}, {"FListID", "S.FSellListID"}};
    returned.targetColumn = "FReturnAmount";
    returned.value = "S.FAmount";
    list << returned;

    // What receipts settled on sales, returns and the offset part of advance receipts.
    list << settledBy("recv_sell", "S_AccountPayList", "S_AccountPay", "FSellBillID", "批发销售", "S_SellMain", "FBillID", 1)
         << settledBy("recv_return", "S_AccountPayList", "S_AccountPay", "FSellBillID", "批发退货", "S_ReturnMain", "FBillID", -1)
         << settledBy("recv_advance", "S_AccountPayList", "S_AccountPay", "FSellBillID", "预收款", "S_AccountPay", "FBillID", -1)
         << settledBy("recv_foot", "S_AccountPayList", "S_AccountPay", "FSellBillID", "结算单", "WX_FootMain", "FBillID", 1);
}
