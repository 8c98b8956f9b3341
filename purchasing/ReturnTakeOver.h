#pragma once
#include <QSqlRecord>

class BillSession;

// Taking purchase lines over into a purchase return.
namespace ReturnTakeOver {
// One purchase line (a row with FBillID, FListID, FBillCode of its bill, goods, amounts):
// refuses with a message when nothing is left to return or the line is already in the
// return; otherwise fills the return's blank line with what is left and appends a new one.
bool takeLine(BillSession& ret, const QSqlRecord& purchaseLine, bool quiet = false);
// Every line of a purchase bill, silently skipping those that cannot be taken.
int takeBill(BillSession& ret, const QString& purchaseBillID);
// The lines of one purchase as the picker shows them.
QList<QSqlRecord> purchaseLines(const QString& purchaseBillID);
} // namespace ReturnTakeOver
