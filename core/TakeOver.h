#pragma once
#include "core/TakeOverKind.h"

#include <QDate>
#include <QSqlRecord>

class BillSession;

// Lines taken over from earlier bills ("引单") by a line set's TakeOverKind: the source
// bills of a partner, their lines with what is still open, and taking a line or a whole
// bill into the set (the open amount, the references, the copied columns).
namespace TakeOver {
struct Filter {
    QString partner;      // empty: every partner
    QDate from, to;       // both ends inclusive
    QString billCode;     // part of the bill number
};
// The source bills as the picker's upper grid shows them (FOpenAmount at bill level).
QList<QSqlRecord> bills(const TakeOverKind& k, const Filter& f);
// The lines of one source bill with their open amount (FOpenAmount), goods names and the
// bill number (FBillCode).
QList<QSqlRecord> lines(const TakeOverKind& k, const QString& sourceBillID);
// Takes one source line (or, at bill level, one source bill) into line set `set`: refuses
// with a message when nothing is open or it is already in the bill (quiet: silently).
bool take(BillSession& bill, int set, const QSqlRecord& source, bool quiet = false);
// The same by a take-over other than the set's declared one (a settlement of type B).
bool take(BillSession& bill, int set, const TakeOverKind& kind, const QSqlRecord& source, bool quiet = false);
// Every open line of a source bill, silently skipping those that cannot be taken.
int takeBill(BillSession& bill, int set, const QString& sourceBillID);
int takeBill(BillSession& bill, int set, const TakeOverKind& kind, const QString& sourceBillID);
// One source bill whose headers are shared by several sets (items, parts, charges of an
// estimate): each set takes the open lines of its own source line table, in this order.
struct Source {
    int set;
    TakeOverKind kind;
};
int takeBillAll(BillSession& bill, const QList<Source>& sources, const QString& sourceBillID);
// Inside the save transaction: false (with the set's message) when a source this bill
// refers to has less than nothing open now.
bool withinOpen(BillSession& bill, int set);
} // namespace TakeOver
