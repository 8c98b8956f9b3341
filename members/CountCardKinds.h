#pragma once
#include "core/BillKind.h"

class BillSession;

// Count cards as bill kinds: the sale of counted services ("计次收费", S_TimeMain/S_TimeList)
// and their use ("计次消费", S_SellTimeMain/S_SellTimeList). The database raises each bought
// line's FUseAmount from the use lines; the use's save checks the remaining uses again inside
// its transaction.
namespace CountCardKinds {
BillKind sale();
BillKind use();

// Why the member cannot buy counted services (walk-in member, disabled card); empty when it can.
QString saleRefusal(const QString& clientID);
// Why the member cannot use counted services now; empty when it can.
QString useRefusal(const QString& clientID);
// Counted-service lines of the member with uses left.
int openLines(const QString& clientID);

// Adds a sale for the member.
bool startSale(BillSession& bill, const QString& clientID);
// Adds a use for the member: one ticked line per bought line with uses left, oldest first.
// False when the member has none left.
bool startUse(BillSession& bill, const QString& clientID);
// Saves a use: only the ticked lines are written. A save that fails keeps every line in the
// window, the unticked ones too.
bool saveUse(BillSession& bill);
// "反选": flips the tick of every line.
void invertSelection(BillSession& bill);
} // namespace CountCardKinds
