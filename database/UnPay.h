#pragma once
#include "database/Database.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

// The open bills of the shop's partners: what the shop still owes its providers and what
// members still owe the shop, one row per bill. A credit (a return, an unused prepayment)
// is open with a negative amount.
namespace UnPay {
enum class Side { Purchase, Sales };

// One kind of bill that can be open towards a partner (alias A in every statement).
struct Source {
    QString billType;      // the text a user reads in FBillType: "采购进货"
    QString table;         // "B_BuyMain"
    QString partnerColumn; // "FProviderID"
    int sign = 1;          // +1: owed as billed; -1: a credit against the partner
    QString condition;     // further rows of the table: "A.FPayType='预付款'"
    // The columns giving the bill's ID, number, date, total and settled part.
    QString id = QStringLiteral("A.FBillID");
    QString code = QStringLiteral("A.FBillCode");
    QString date = QStringLiteral("A.FBillDate");
    QString all = QStringLiteral("A.FAllMoney");
    QString paid = QStringLiteral("A.FPayMoney");
};

// A side: its payment tables and the list of open sources. Adding a source is one entry.
struct SideDef {
    QString partnerTable;  // "Bs_ProviderInfo", joined as C in bills()
    QString partnerCode;   // "FProviderCode"
    QString partnerName;   // "FProviderName"
    QString header;        // "B_AccountPay"
    QString lines;         // "B_AccountPayList"
    QString reference;     // line column naming the settled bill: "FBuyBillID"
    QString partnerColumn; // "FProviderID"
    QList<Source> sources;
};
const SideDef& side(Side s);

// Bound filters only: no statement text comes in from outside.
struct Filter {
    QString partner;       // empty: every partner
    QString billID;        // empty: every bill
};

// One row per bill of the side's sources, with FSelect (0), FBillType, FBillID, FBillCode,
// FBillDate, FAllMoney, FPayMoney, FUnPayMoney (each times the source's sign) and FPartnerID,
// ordered by date and number. openOnly: only bills with at least a cent open.
QList<QSqlRecord> open(Database& db, Side s, const Filter& f, bool openOnly = true);

// Which bills bills() lists by what is left open on them.
enum class State { All, Open, Settled };

// The bills of a side as the accounts windows list them.
struct BillsQuery {
    QDate from, to;        // dated bills of these days; the undated opening payable always
    State state = State::All;
    QString where;         // " AND …" on the partner, alias C, its values in `params`
    QVariantList params;
};

// One row per bill: FBillType, FBillID, FBillCode, FBillDate, FPartnerID, FPartnerCode,
// FPartnerName, FCarNum (members; empty for providers), FShouldMoney (the bill's total),
// FAlreadyMoney (settled, discounts included), FDisMoney (the discounts its settling lines
// gave), FRealMoney (settled less discounts) and FNotMoney (open), each signed as in open();
// ordered by partner code, date and number.
QList<QSqlRecord> bills(Database& db, Side s, const BillsQuery& q);

// Inside a save: the lines of payment `billID` whose bill, as the database holds it now,
// is settled past its amount in the direction the line was opened with.
int overSettled(Database& db, Side s, const QString& billID);
// Lines of payment `billID` that settle a bill of another partner than `partner`.
int foreignLines(Database& db, Side s, const QString& billID, const QString& partner);
} // namespace UnPay

// The stored procedures by their names: second argument 1 = open bills only, 0 = all.
QList<QSqlRecord> sp_B_UnPay(Database& db, const UnPay::Filter& filter, int openOnly = 1);
QList<QSqlRecord> sp_S_UnPay(Database& db, const UnPay::Filter& filter, int openOnly = 1);
