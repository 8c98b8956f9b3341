#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/settlement/SettlementKind.h"
#include "sales/ReceiptKinds.h"

#include <QDate>
#include <algorithm>

// The workshop's older type A settlements collected by receipts, as the receipt window
// takes them: each of the first members' settlements in full on the day after it.
namespace {
void collectSettlements()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM S_AccountPayList WHERE FBillType='结算单'")) != QLatin1String("0"))
        return;
    const QString bank = DM->QueryValue(QStringLiteral("SELECT min(FBankID) FROM Bs_BankInfo"));
    const QList<QSqlRecord> settled = DM->OpenSQL(QStringLiteral(
        "SELECT FBillID, FClientID, FBillDate FROM WX_FootMain WHERE FBillType='A' ORDER BY FBillDate, FBillCode"));
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    // Two of every three older settlements are paid; the recent ones stay open.
    for (int i = 0; i < settled.size() && i < 12; ++i) {
        if (i % 3 == 2) continue;
        const QString id = settled.at(i).value(0).toString(), client = settled.at(i).value(1).toString();
        QList<QSqlRecord> rows;
        for (const QSqlRecord& r : Settlement::openBills(ReceiptKinds::texts(), client))
            if (r.value(QStringLiteral("FBillID")).toString() == id) rows << r;
        if (rows.isEmpty()) continue;
        const QDate day = std::min(today, QDate::fromString(settled.at(i).value(2).toString().left(10), Qt::ISODate).addDays(1));
        BillSession bill(ReceiptKinds::receipt());
        bill.load();
        bill.add();
        bill.setHeader(QStringLiteral("FClientID"), client);
        bill.setHeader(QStringLiteral("FBankID"), bank);
        bill.setHeader(QStringLiteral("FBillDate"), day.toString(Qt::ISODate));
        Settlement::takeBills(bill, ReceiptKinds::texts(), rows);
        Settlement::calculate(bill, ReceiptKinds::texts());
        if (!bill.save()) bill.cancel();
    }
}
} // namespace

QARVO_REGISTER_DEMO(settlementReceipts, 61, collectSettlements)
