#pragma once
#include "database/Database.h"
#include "database/Effects.h"

#include <QDate>
#include <QList>
#include <QString>

// The account of the shop with each partner as a ledger of bills. Every kind of bill that
// moves an account is one source, declared once; the balances, the bill-level detail and the
// line-level detail all read the same sources, so they cannot disagree.
//
// A provider's balance is what the shop owes it:   first + charged − returned − paid.
// A member's balance is in the member's favour:     first + topped up − charged + returned + paid,
// that is its card money less what it still owes on bills (docs/accounts.md).
namespace Ledger {
enum class Side { Provider, Member };

// Goods lines of a bill kind: the table and the columns that differ between line tables.
struct LineTable {
    QString table;                        // "B_BuyList"
    QString stock = QStringLiteral("L.FStockID");
    QString price = QStringLiteral("L.FPrice");
    QString discount = QStringLiteral("L.FDiscount");
    bool charges = false;                 // lines of charges (Bs_ChargeInfo), not goods
};

struct Source {
    QString billType;                     // the text shown: "采购进货"
    QString header;                       // "B_BuyMain", alias H
    QString code = QStringLiteral("H.FBillCode");
    QString condition;                    // further rows: "H.FPayType='预付款'"
    QString typeText;                     // an expression for the shown type, empty: billType
    // What the bill does to the account, each an expression over H (empty: nothing).
    QString charge;                       // sold or bought: "H.FAllMoney"
    QString returned;                     // returned
    QString paid;                         // paid, discounts included
    QString discount;                     // the discount part of `paid`
    QString toppedUp;                     // put on the member's card
    // A bill listed in the account without moving it (a type B repair settlement): the
    // amount it shows.
    QString listedOnly;
    QList<LineTable> lines;               // the goods lines making up `charge` or `returned`
    // A payment or receipt: an advance (FPayType = `advance`) pays its amount, any other
    // bill the settled amounts of its lines in `payLines`.
    QString payLines, advance;
};

struct SideDef {
    QString partnerTable, partnerKey, partnerCode, partnerName;
    QString partnerColumn;                // in the bill headers
    QString totalTable;                   // each partner's sums over all its bills, kept by the database
    QList<Source> sources;
};
const SideDef& side(Side s);

// The effects keeping the partners' totals (`totalTable`: FCharged, FReturned, FPaid,
// FToppedUp) from the same sources, so a balance needs only the bills since its first day.
QList<Effect> keptTotals();

// One partner's figures over a period.
struct Balance {
    QString id, code, name, phone, address;
    double first = 0, toppedUp = 0, charged = 0, returned = 0, paid = 0, discount = 0;
    double end(Side s) const;
    bool allZero(Side s) const;
};

// Every partner (or the one `partnerID` names) with its opening balance at `from` and its
// movements of the days from..to; ordered by code. `movingOnly` leaves out the partners
// without any bill through `to` and without opening money (all their figures are zero).
QList<Balance> balances(Database& db, Side s, const QDate& from, const QDate& to, const QString& partnerID,
                        bool movingOnly = false);

// The bills of one partner in the period, oldest first, each with what it did to the account.
struct Bill {
    int source = 0;                       // index into side(s).sources
    QString billID, type, code, date, user, remark;
    double charged = 0, returned = 0, paid = 0, discount = 0, toppedUp = 0;
    double listedOnly = 0;                // the amount of a bill that moves nothing
    // Signed movement of the balance as the side counts it.
    double movement(Side s) const;
};
QList<Bill> bills(Database& db, Side s, const QDate& from, const QDate& to, const QString& partnerID);

// The goods (or charge) lines of those bills, keyed by (source, bill ID), in line order.
struct Line {
    int source = 0;
    QString billID;
    QString goodsCode, goodsName, typeName, spec, colour, unit, stock, remark;
    QVariant amount, price, discount;
    double money = 0;                     // the line's amount as billed (unsigned)
};
QList<Line> lines(Database& db, Side s, const QDate& from, const QDate& to, const QString& partnerID);

double cents(double v);
} // namespace Ledger
