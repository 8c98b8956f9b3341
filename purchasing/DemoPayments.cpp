#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/settlement/DemoSettlement.h"
#include "frameworks/settlement/SettlementKind.h"
#include "purchasing/PaymentKinds.h"

#include <QDate>
#include <cmath>
#include <optional>

// Paying the makers as a small shop does: about every three weeks the manager settles the
// deliveries of a month ago with the two owed most by bank transfer, returns netted off, the odd
// yuan sometimes knocked off; one bill is paid in part, a tyre order paid in advance and
// partly offset. The last weeks' deliveries are still owed.
namespace {
QDate dayOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

using DemoSettlement::How;

void fillPayments()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM B_AccountPay")) != QLatin1String("0")) return;
    const QString bank = DM->QueryValue(QStringLiteral("SELECT FBankID FROM Bs_BankInfo WHERE FBankName=?"), {QStringLiteral("工商银行")});
    const QString fallback = DM->QueryValue(QStringLiteral("SELECT min(FBankID) FROM Bs_BankInfo"));
    const QString account = bank.isEmpty() ? fallback : bank;
    if (account.isEmpty()) return;
    const SettlementTexts& t = PaymentKinds::texts();
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);

    // A settlement every three weeks: the providers owed most for deliveries older than a month.
    const int days[] = {150, 130, 112, 95, 78, 62, 47, 33, 20, 9};
    int n = 0;
    for (int daysAgo : days) {
        const QDate day = today.addDays(-daysAgo);
        const QDate until = day.addDays(-25);
        const QList<QSqlRecord> owed = DM->OpenSQL(
            QStringLiteral("SELECT FProviderID, sum(FAllMoney-coalesce(FPayMoney,0)) AS FOpen FROM B_BuyMain"
                           " WHERE FBillDate<=? AND FAllMoney-coalesce(FPayMoney,0)>0.005"
                           " GROUP BY FProviderID ORDER BY 2 DESC, FProviderID"),
            {until.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")});
        // The two owed most are paid on the day.
        for (int p = 0; p < std::min<int>(2, owed.size()); ++p) {
            const QString provider = owed.at(p).value(0).toString();
            const How how = n == 4 ? How::Part : n % 3 == 1 ? How::RoundDown : How::Whole;
            const QString remark = how == How::Part ? QStringLiteral("先付一半，余款下月结") : QStringLiteral("月结货款");
            const DemoSettlement::Payer who{"FProviderID", provider, account, QStringLiteral("王建国"), remark, day.addDays(p)};
            if (DemoSettlement::settle(PaymentKinds::payment(), t, who, DemoSettlement::openUntil(t, provider, until), how, 0.5)) ++n;
        }
    }

    // Tyres paid in advance for the season, part of it offset against the next delivery.
    const QString tyres = DM->QueryValue(QStringLiteral("SELECT FProviderID FROM Bs_ProviderInfo WHERE FProviderName=?"),
                                         {QStringLiteral("深圳安驰轮胎贸易有限公司")});
    if (tyres.isEmpty()) return;
    std::optional<DemoDay> made(std::in_place, today.addDays(-40));
    BillSession advance(PaymentKinds::payment());
    advance.load();
    advance.add();
    advance.setHeader("FProviderID", tyres);
    advance.setHeader("FBankID", account);
    advance.setHeader("FPayType", QStringLiteral("预付款"));
    advance.setHeader("FAllMoney", 3000.0);
    advance.setHeader("FUserName", QStringLiteral("王建国"));
    advance.setHeader("FRemark", QStringLiteral("冬季轮胎订货预付"));
    advance.setHeader("FBillDate", today.addDays(-40).toString(Qt::ISODate));
    if (!advance.save()) {
        advance.cancel();
        return;
    }
    QList<QSqlRecord> rows;
    for (const QSqlRecord& r : Settlement::openBills(t, tyres))
        if (r.value("FBillID").toString() == advance.billID()
            || (r.value("FBillType").toString() != t.advanceType && dayOf(r.value("FBillDate")) <= today.addDays(-20)))
            rows << r;
    if (rows.size() < 2) return;
    made.emplace(today.addDays(-6));
    BillSession offset(PaymentKinds::payment());
    offset.load();
    offset.add();
    offset.setHeader("FProviderID", tyres);
    offset.setHeader("FBankID", account);
    offset.setHeader("FBillDate", today.addDays(-6).toString(Qt::ISODate));
    offset.setHeader("FUserName", QStringLiteral("王建国"));
    offset.setHeader("FRemark", QStringLiteral("预付款抵货款"));
    Settlement::takeBills(offset, t, rows);
    // Part of the advance against the bills, the rest of them by transfer.
    double owed = 0;
    int advanceRow = -1;
    for (int r = 0; r < offset.lines().lineCount(); ++r) {
        if (offset.lines().value(r, "FBillType").toString() == t.advanceType) advanceRow = r;
        else owed += offset.lines().value(r, "FPayMent").toDouble();
    }
    if (advanceRow < 0 || owed <= 0) {
        offset.cancel();
        return;
    }
    const double offsetMoney = std::min(1200.0, std::floor(owed / 200) * 100);
    if (offsetMoney <= 0) {
        offset.cancel();
        return;
    }
    offset.lines().setValue(advanceRow, "FPayMent", -offsetMoney);
    Settlement::calculate(offset, t);
    if (!offset.save()) offset.cancel();
}
} // namespace

QARVO_REGISTER_DEMO(payments, 55, fillPayments)
