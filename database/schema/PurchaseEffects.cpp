#include "database/Effects.h"
#include "database/schema/SettlementEffects.h"

void declarePurchaseEffects(QList<Effect>& list)
{
    // Purchases add stock, purchase returns take it away.
    list << Effects::stockMove("buy_stock", "B_BuyList", "B_BuyMain", 1)
         << Effects::stockMove("buyret_stock", "B_ReturnList", "B_ReturnMain", -1)
         << Effects::averageCost("buy_cost", "B_BuyList", "B_BuyMain", 1)
         << Effects::averageCost("buyret_cost", "B_ReturnList", "B_ReturnMain", -1);

    // Quantities returned against each purchase line.
    Effect returned;
    returned.name = "buy_returned";
    returned.source = "B_ReturnList";
    returned.header = "B_ReturnMain";
    returned.target = "B_BuyList";
    returned.keys = {{"FBillID", "S.FBuyBillID"}, {"FListID", "S.FBuyListID"}};
    returned.targetColumn = "FReturnAmount";
    returned.value = "S.FAmount";
    list << returned;
}

void declarePaymentEffects(QList<Effect>& list)
{
    // What payments settled on purchases, returns, the offset part of prepayments and the
    // provider's opening payable.
    list << settledBy("pay_buy", "B_AccountPayList", "B_AccountPay", "FBuyBillID", "采购进货", "B_BuyMain", "FBillID", 1)
         << settledBy("pay_return", "B_AccountPayList", "B_AccountPay", "FBuyBillID", "采购退货", "B_ReturnMain", "FBillID", -1)
         << settledBy("pay_prepay", "B_AccountPayList", "B_AccountPay", "FBuyBillID", "预付款", "B_AccountPay", "FBillID", -1)
         << settledBy("pay_opening", "B_AccountPayList", "B_AccountPay", "FBuyBillID", "期初应付", "Bs_ProviderInfo",
                      "FProviderID", 1);
}
