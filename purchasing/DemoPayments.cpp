#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/settlement/SettlementKind.h"
#include "purchasing/PaymentKinds.h"

#include <QDate>
#include <cmath>

// Payments to the demo providers: a purchase paid in full with a discount, one in part,
// and a prepayment of which a part is offset against a purchase.
namespace {
void fillPayments()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM B_AccountPay")) != QLatin1String("0")) return;
    const QString bank = DM->QueryValue(QStringLiteral("SELECT min(FBankID) FROM Bs_BankInfo"));
    const QList<QSqlRecord> purchases =
        DM->OpenSQL(QStringLiteral("SELECT FBillID,FProviderID FROM B_BuyMain ORDER BY FBillDate,FBillID"));
    if (bank.isEmpty() || purchases.size() < 3) return;
    const SettlementTexts& t = PaymentKinds::texts();
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    auto pay = [&](int purchase, const std::function<void(BillSession&)>& adjust, const QString& advance = {}) {
        const QString provider = purchases.at(purchase).value(1).toString();
        QList<QSqlRecord> rows;
        for (const QSqlRecord& r : Settlement::openBills(t, provider))
            if (r.value("FBillID") == purchases.at(purchase).value(0) || r.value("FBillID").toString() == advance) rows << r;
        BillSession bill(PaymentKinds::payment());
        bill.load();
        bill.add();
        bill.setHeader("FProviderID", provider);
        bill.setHeader("FBankID", bank);
        bill.setHeader("FBillDate", today.addDays(-3 * (3 - purchase)).toString(Qt::ISODate));
        Settlement::takeBills(bill, t, rows);
        adjust(bill);
        Settlement::calculate(bill, t);
        return bill.save();
    };
    // In full, with a discount of the odd amount.
    pay(0, [](BillSession& b) {
        const double open = b.lines().value(0, "FPayMent").toDouble();
        b.lines().setValue(0, "FDisMoney", open - std::floor(open / 100) * 100);
    });
    // In part.
    pay(1, [](BillSession& b) { b.lines().setValue(0, "FPayMent", std::floor(b.lines().value(0, "FPayMent").toDouble() / 2)); });
    // A prepayment of 1000, 400 of it offset.
    BillSession advance(PaymentKinds::payment());
    advance.load();
    advance.add();
    advance.setHeader("FProviderID", purchases.at(2).value(1));
    advance.setHeader("FBankID", bank);
    advance.setHeader("FPayType", QStringLiteral("预付款"));
    advance.setHeader("FAllMoney", 1000.0);
    advance.setHeader("FBillDate", today.addDays(-30).toString(Qt::ISODate));
    if (!advance.save()) return;
    pay(2, [](BillSession& b) {
        for (int r = 0; r < b.lines().lineCount(); ++r)
            if (b.lines().value(r, "FBillType").toString() == QStringLiteral("预付款")) b.lines().setValue(r, "FPayMent", -400.0);
    }, advance.billID());
}
} // namespace

QARVO_REGISTER_DEMO(payments, 55, fillPayments)
