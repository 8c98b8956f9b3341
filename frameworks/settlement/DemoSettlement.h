#pragma once
#include "core/BillKind.h"
#include "frameworks/settlement/SettlementKind.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

// Payments to providers and receipts from members as the demo shop's steps make them, through
// the bill session the windows use.
namespace DemoSettlement {

// A partner's open bills (not advances) dated on or before `until`.
QList<QSqlRecord> openUntil(const SettlementTexts& t, const QString& partner, const QDate& until);

// How much of each taken bill is settled: all of it; all, the odd yuan of the last bill
// knocked off; or `share` of each bill of 200 or more, in whole hundreds.
enum class How { Whole, RoundDown, Part };

struct Payer {
    QString partnerField; // FProviderID or FClientID
    QString partner, bank, user, remark;
    QDate day;
};

// Saves one settlement over `rows` on `who.day`; false when nothing was taken or the save was
// refused (the bill is cancelled then).
bool settle(const BillKind& kind, const SettlementTexts& t, const Payer& who, const QList<QSqlRecord>& rows, How how,
            double share = 0.5);

} // namespace DemoSettlement
