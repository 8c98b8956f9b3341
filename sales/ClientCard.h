#pragma once
#include <QString>

class BillSession;

// A member typed by card number into a bill's "会员卡号：" box (Enter, edit state only).
namespace ClientCard {
// Sets the bill's FClientID from the card number. False, with its message, when the
// number matches no member, the member is disabled, or the member is tied to lines
// taken over (`tiedMessage` not empty); false without a message outside edit state or for
// an empty number.
bool enter(BillSession& bill, const QString& cardNumber, const QString& tiedMessage = {});
} // namespace ClientCard
