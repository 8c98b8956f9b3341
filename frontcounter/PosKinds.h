#pragma once
#include "core/BillKind.h"

class BillSession;

// The front-counter sale ("会员销售") as a bill kind: S_PosMain with its lines S_PosList.
// The total is rounded to cents and may carry a whole-bill discount; points follow from the
// bill's money per point; the payment is collected through ChargeService before the
// transaction and the card part is checked again against the balance inside it.
namespace PosKinds {
// The sale's line sets: the goods sold and the cash vouchers taken in payment.
constexpr int kGoods = 0;
constexpr int kVouchers = 1;
BillKind sale();

// Adds a new sale for the member (the bill window's step 4 and the blank line).
bool start(BillSession& bill, const QString& clientID);
// Bill total and points from the lines, written into the header (FAllMoney, FAllMark).
void updateTotals(BillSession& bill);
// Σ line money of lines with goods × the header discount (0 = 100), to cents.
double total(const BillSession& bill);
// Points of a total at `moneyMark` yuan per point; 0 without a rate.
int points(double total, int moneyMark);
// True when `typed` is no goods code but the bar code of goods the counter sells.
bool isBarCodeOnly(const QString& typed);
// The card balance the member may spend now: 0 for a disabled card.
double spendable(const QString& clientID);
} // namespace PosKinds
