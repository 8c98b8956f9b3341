#include "database/Effects.h"

// Front-counter sales, top-ups and count cards.
//
// A member's totals count visits that were paid for: every front-counter sale, and every
// count-card sale with a price. Using counted services adds nothing: those visits were
// paid, and counted, when the uses were bought.
void declareFrontCounterEffects(QList<Effect>& list)
{
    list << Effects::stockMove("pos_stock", "S_PosList", "S_PosMain", -1);

    auto member = [](const char* name, const char* source, const char* column, const char* value, int sign,
                     const char* condition = "") {
        Effect e;
        e.name = name;
        e.source = source;
        e.target = "Bs_ClientInfo";
        e.keys = {{"FClientID", "S.FClientID"}};
        e.targetColumn = column;
        e.value = value;
        e.sign = sign;
        e.condition = condition;
        return e;
    };
    list << member("pos_card", "S_PosMain", "FCardMoney", "S.FCardMoney", -1)
         << member("topup_card", "S_ClientMoney", "FCardMoney", "S.FAllMoney", 1)
         << member("pos_mark", "S_PosMain", "FAllMark", "S.FAllMark", 1)
         << member("pos_sellmoney", "S_PosMain", "FSellMoney", "S.FAllMoney", 1)
         << member("pos_selltime", "S_PosMain", "FSellTime", "1", 1)
         << member("time_sellmoney", "S_TimeMain", "FSellMoney", "S.FAllMoney", 1, "S.FAllMoney > 0")
         << member("time_selltime", "S_TimeMain", "FSellTime", "1", 1, "S.FAllMoney > 0");

    // Uses taken from each bought counted-service line.
    Effect used;
    used.name = "time_used";
    used.source = "S_SellTimeList";
    used.header = "S_SellTimeMain";
    used.target = "S_TimeList";
    used.keys = {{"FBillID", "S.FTimeBillID"}, {"FListID", "S.FTimeBillListID"}};
    used.targetColumn = "FUseAmount";
    used.value = "S.FAmount";
    list << used;
}
