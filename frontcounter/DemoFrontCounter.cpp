#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "core/TopUp.h"
#include "frameworks/DemoSteps.h"
#include "frontcounter/PosKinds.h"
#include "members/CountCardKinds.h"

#include <QDate>
#include <cmath>
#include <optional>

// Six months at the front desk: top-ups, sales paid by card, cash and now and then a voucher,
// count cards for washes and their uses, for a few dozen members, saved through the counter's
// routines (priced by member levels, the promotions and bands of their days).
namespace {
// Pays what the card holds from the card, the rest in round cash on the shop's first account.
class DemoCharge : public ChargeService {
public:
    QString bank;
    std::optional<Charge::Result> collect(double due, double balance) override { return collectWithVouchers(due, balance, {}); }
    // Every third sale that may be paid with a voucher hands one in.
    std::optional<Charge::Result> collectWithVouchers(double due, double balance, const QList<Charge::Voucher>& vouchers) override
    {
        Charge::State s = Charge::open(due, balance, vouchers);
        if (!vouchers.isEmpty() && offered++ % 3 == 0) Charge::tickVoucher(s, true);
        if (s.cash) {
            s.bankID = bank;
            const double rest = s.payMoney.toDouble();
            s.payMoney = Charge::money(rest > 0 ? std::ceil(rest / 10) * 10 : rest);
        }
        if (Charge::check(s)) {
            ++refused;
            return std::nullopt;
        }
        return Charge::result(s);
    }
    int refused = 0;
    int offered = 0;
};

void dated(const QString& table, const QString& id, const QDate& day, int minute)
{
    DM->ExecSQL(QStringLiteral("update %1 set FBillDate=?, FMakeTime=? where FBillID=?").arg(table),
                {day.toString(Qt::ISODate), day.toString(Qt::ISODate) + QStringLiteral(" %1:%2:00").arg(9 + minute / 60, 2, 10, QChar('0')).arg(minute % 60, 2, 10, QChar('0')), id});
}

void fillFrontCounter()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM S_PosMain")) != QLatin1String("0")) return;
    const QList<QSqlRecord> clients = DM->OpenSQL(QStringLiteral(
        "SELECT FClientID FROM Bs_ClientInfo WHERE coalesce(FEnable,0)=0 AND FClientID<>'0' ORDER BY FClientCode"));
    const QList<QSqlRecord> goods = DM->OpenSQL(
        QStringLiteral("SELECT G.FGoodsCode FROM Bs_GoodsInfo G WHERE G.FProperty=1 AND"
                       " (SELECT coalesce(sum(S.FAmount),0) FROM C_StockMain S WHERE S.FGoodsID=G.FGoodsID)>=20"
                       " ORDER BY G.FGoodsCode"));
    const QList<QSqlRecord> services = DM->OpenSQL(
        QStringLiteral("SELECT FGoodsCode FROM Bs_GoodsInfo WHERE coalesce(FProperty,0)=0 ORDER BY FGoodsCode"));
    DemoCharge charge;
    charge.bank = DM->QueryValue(QStringLiteral("SELECT min(FBankID) FROM Bs_BankInfo"));
    if (clients.isEmpty() || goods.isEmpty() || services.isEmpty() || charge.bank.isEmpty()) return;
    ChargeService::install(&charge);
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    const int members = std::min<int>(clients.size(), 40);

    // Top-ups over the first five months.
    for (int m = 0; m < members; ++m) {
        if (m % 4 == 3) continue; // some members pay cash only
        const QString id = clients.at(m).value(0).toString();
        Charge::Result paid;
        paid.bankID = charge.bank;
        const double amount = 500 + 500 * (m % 4);
        paid.cashMoney = Charge::money(amount);
        paid.zeroMoney = QStringLiteral("0");
        DemoDay made(today.addDays(-175 + m * 4));
        if (!TopUp::write(id, amount, m % 3 == 0 ? QStringLiteral("充值送洗车") : QString(), paid)) continue;
        const QString bill = DM->QueryValue(QStringLiteral("SELECT max(FBillID) FROM S_ClientMoney WHERE FClientID=?"), {id});
        dated(QStringLiteral("S_ClientMoney"), bill, today.addDays(-175 + m * 4), m);
    }

    // Count cards: ten washes for every third member, then a few uses.
    for (int m = 0; m < members; m += 3) {
        const QString id = clients.at(m).value(0).toString();
        std::optional<DemoDay> made(std::in_place, today.addDays(-170 + m * 2));
        BillSession sale(CountCardKinds::sale());
        if (!CountCardKinds::startSale(sale, id)) continue;
        sale.enterCode(0, QStringLiteral("商品编号"), services.at(m % services.size()).value(0).toString());
        sale.lines().setValue(0, "FAmount", 10);
        sale.lines().typeValue(0, "FAllMoney", 300); // the card's price, typed
        sale.setHeader("FRemark", QStringLiteral("洗车十次卡"));
        if (!sale.save()) continue;
        dated(QStringLiteral("S_TimeMain"), sale.billID(), today.addDays(-170 + m * 2), 30);
        for (int u = 0; u < 1 + m % 4; ++u) {
            made.emplace(today.addDays(-158 + m * 2 + u * 21));
            BillSession use(CountCardKinds::use());
            if (!CountCardKinds::startUse(use, id)) break;
            use.lines().setValue(0, "FAmount", 1 + u % 2);
            if (!use.save()) break;
            dated(QStringLiteral("S_SellTimeMain"), use.billID(), today.addDays(-158 + m * 2 + u * 21), 45);
        }
    }

    // Goods of promotions, by their first and last day: a sale in a promotion's days now and
    // then starts with one of its goods.
    const QList<QSqlRecord> promoted = DM->OpenSQL(
        QStringLiteral("SELECT G.FGoodsCode, M.FFirstDate, M.FEndDate FROM S_SalesList L JOIN S_SalesMain M ON M.FBillID=L.FBillID"
                       " JOIN Bs_GoodsInfo G ON G.FGoodsID=L.FGoodsID"
                       " WHERE (SELECT coalesce(sum(S.FAmount),0) FROM C_StockMain S WHERE S.FGoodsID=G.FGoodsID)>=20"
                       " ORDER BY G.FGoodsCode"));
    auto promotedOn = [&promoted](const QDate& day, int pick) {
        QStringList codes;
        for (const QSqlRecord& r : promoted)
            if (r.value(1).toString().left(10) <= day.toString(Qt::ISODate) && r.value(2).toString().left(10) >= day.toString(Qt::ISODate))
                codes << r.value(0).toString();
        return codes.isEmpty() ? QString() : codes.at(pick % codes.size());
    };

    // Sales: four a member over the six months, one to three lines of goods and services.
    BillSession bill(PosKinds::sale());
    int n = 0;
    const int rounds = 4;
    for (int round = 0; round < rounds; ++round)
        for (int m = 0; m < members; ++m, ++n) {
            const QDate day = today.addDays(-178 + n * 177 / (rounds * members));
            DemoDay made(day);
            if (!PosKinds::start(bill, clients.at(m).value(0).toString())) return;
            const QString onOffer = m % 2 == 0 ? promotedOn(day, n) : QString();
            for (int l = 0; l <= n % 3; ++l) {
                const int row = bill.lines().lineCount() - 1;
                const bool service = onOffer.isEmpty() && (n + l) % 3 == 0;
                const QString code = l == 0 && !onOffer.isEmpty() ? onOffer
                                     : service                    ? services.at((n + l) % services.size()).value(0).toString()
                                                                  : goods.at((n * 3 + l * 7) % goods.size()).value(0).toString();
                if (!bill.enterCode(row, QStringLiteral("商品编号"), code)) continue;
                if (service) {
                    bill.lines().setValue(row, "FStockID", QVariant());
                    continue;
                }
                bill.lines().setValue(row, "FAmount", 1 + (n + l) % 2);
                // Out of the warehouse that holds the goods, as the cashier would choose it.
                const QString store = DM->QueryValue(
                    QStringLiteral("SELECT FStockID FROM C_StockMain WHERE FGoodsID=? ORDER BY FAmount DESC, FStockID"),
                    {bill.lines().value(row, "FGoodsID")});
                if (!store.isEmpty()) bill.lines().setValue(row, "FStockID", store);
            }
            bill.setHeader("FBillDate", day.toString(Qt::ISODate));
            PosKinds::updateTotals(bill);
            if (!bill.save()) bill.cancel();
        }
    ChargeService::install(nullptr);
    if (charge.refused) qWarning("demo front counter: %d payments refused", charge.refused);
}
} // namespace

QARVO_REGISTER_DEMO(frontcounter, 65, fillFrontCounter)
