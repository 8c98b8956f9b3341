#include "database/Effects.h"

void declareMemberEffects(QList<Effect>& list)
{
    // A member's balance and points start from the opening values typed in the member
    // dialog; the bills that move them add their own lines to these two values.
    auto opening = [](const char* name, const char* column, const char* value) {
        Effect e;
        e.name = name;
        e.source = "Bs_ClientInfo";
        e.target = "Bs_ClientInfo";
        e.keys = {{"FClientID", "S.FClientID"}};
        e.targetColumn = column;
        e.value = value;
        return e;
    };
    list << opening("member_money", "FCardMoney", "S.FFirstMoney") << opening("member_mark", "FAllMark", "S.FFirstMark");
}
