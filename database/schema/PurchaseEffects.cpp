#include "database/Effects.h"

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
