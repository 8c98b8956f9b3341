#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/settlement/SettlementKind.h"
#include "sales/ReceiptKinds.h"
#include "sales/SalesKinds.h"

#include <QDate>
#include <cmath>
#include <functional>

// Three months of wholesale sales to the demo members, a few returns and receipts, one of
// them part of a sale and one an advance partly offset, all saved as the windows save them.
namespace {
QList<QSqlRecord> openOf(const QString& client, const QStringList& ids)
{
    QList<QSqlRecord> out;
    for (const QSqlRecord& r : Settlement::openBills(ReceiptKinds::texts(), client))
        if (ids.contains(r.value("FBillID").toString())) out << r;
    return out;
}

bool receipt(const QString& client, const QString& bank, const QString& date, const QList<QSqlRecord>& rows,
             const std::function<void(BillSession&)>& adjust = {})
{
    BillSession bill(ReceiptKinds::receipt());
    bill.load();
    bill.add();
    bill.setHeader("FClientID", client);
    bill.setHeader("FBankID", bank);
    bill.setHeader("FBillDate", date);
    Settlement::takeBills(bill, ReceiptKinds::texts(), rows);
    if (adjust) adjust(bill);
    Settlement::calculate(bill, ReceiptKinds::texts());
    return bill.save();
}

void fillSales()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM S_SellMain")) != QLatin1String("0")) return;
    const QList<QSqlRecord> clients = DM->OpenSQL(
        QStringLiteral("SELECT FClientID FROM Bs_ClientInfo WHERE coalesce(FEnable,0)=0 AND FClientCode<>'' ORDER BY FClientCode"));
    // Goods with stock to spare, so that no sale runs into the negative-stock question.
    const QList<QSqlRecord> goods = DM->OpenSQL(
        QStringLiteral("SELECT G.FGoodsCode FROM Bs_GoodsInfo G WHERE G.FProperty=1 AND"
                       " (SELECT coalesce(sum(S.FAmount),0) FROM C_StockMain S WHERE S.FGoodsID=G.FGoodsID)>=12"
                       " ORDER BY G.FGoodsCode"));
    const QList<QSqlRecord> staff = DM->OpenSQL(QStringLiteral("SELECT FName FROM Bs_Employee ORDER BY FEmployeeID"));
    const QString bank = DM->QueryValue(QStringLiteral("SELECT min(FBankID) FROM Bs_BankInfo"));
    if (clients.isEmpty() || goods.isEmpty()) return;
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);

    BillSession bill(SalesKinds::sell());
    bill.load();
    QStringList sales;
    for (int b = 0; b < 9; ++b) {
        bill.add();
        bill.setHeader("FBillDate", today.addDays(-10 * (8 - b)).toString(Qt::ISODate));
        bill.setHeader("FClientID", clients.at(b % clients.size()).value(0));
        if (!staff.isEmpty()) bill.setHeader("FUserName", staff.at(b % staff.size()).value(0));
        bill.setHeader("FRemark", QStringLiteral("批发"));
        for (int l = 0; l < 3; ++l) {
            const int row = bill.lines().lineCount() - 1;
            bill.enterCode(row, QStringLiteral("商品编号"), goods.at((b * 3 + l * 5) % goods.size()).value(0).toString());
            bill.lines().setValue(row, "FAmount", 1 + (b + l) % 2);
        }
        if (!bill.save()) return;
        sales << bill.billID();
    }

    // Two returns of one line each.
    BillSession ret(SalesKinds::sellReturn());
    ret.load();
    for (int r = 0; r < 2; ++r) {
        const QString sale = sales.at(1 + r * 3);
        ret.add();
        ret.setHeader("FClientID", DM->QueryValue(QStringLiteral("SELECT FClientID FROM S_SellMain WHERE FBillID=?"), {sale}));
        ret.setHeader("FBillDate", today.addDays(-10 * (6 - r * 3) + 2).toString(Qt::ISODate));
        ret.setHeader("FRemark", QStringLiteral("规格不符退回"));
        const QSqlRecord line = TakeOver::lines(ret.lineKind().takeOver, sale).value(0);
        if (line.isEmpty() || !TakeOver::take(ret, 0, line, true)) {
            ret.cancel();
            continue;
        }
        ret.lines().setValue(0, "FAmount", 1);
        ret.save();
    }
    if (bank.isEmpty()) return;

    // Receipts: the first sale whole, the second in part, a sale with its return netted.
    auto clientOf = [](const QString& sale) {
        return DM->QueryValue(QStringLiteral("SELECT FClientID FROM S_SellMain WHERE FBillID=?"), {sale});
    };
    const QString date = today.addDays(-5).toString(Qt::ISODate);
    receipt(clientOf(sales.at(0)), bank, date, openOf(clientOf(sales.at(0)), {sales.at(0)}));
    receipt(clientOf(sales.at(2)), bank, date, openOf(clientOf(sales.at(2)), {sales.at(2)}), [](BillSession& b) {
        b.lines().setValue(0, "FPayMent", std::floor(b.lines().value(0, "FPayMent").toDouble() / 2));
    });
    const QString returned = sales.at(1);
    const QString retID = DM->QueryValue(QStringLiteral("SELECT min(FBillID) FROM S_ReturnList WHERE FSellBillID=?"), {returned});
    receipt(clientOf(returned), bank, date, openOf(clientOf(returned), {returned, retID}));

    // An advance of 500 from a member, of which 100 is offset against a later sale.
    const QString client = clientOf(sales.at(5));
    BillSession advance(ReceiptKinds::receipt());
    advance.load();
    advance.add();
    advance.setHeader("FClientID", client);
    advance.setHeader("FBankID", bank);
    advance.setHeader("FPayType", QStringLiteral("预收款"));
    advance.setHeader("FAllMoney", 500.0);
    advance.setHeader("FBillDate", today.addDays(-40).toString(Qt::ISODate));
    if (!advance.save()) return;
    receipt(client, bank, today.toString(Qt::ISODate), openOf(client, {sales.at(5), advance.billID()}), [](BillSession& b) {
        for (int r = 0; r < b.lines().lineCount(); ++r)
            if (b.lines().value(r, "FBillType").toString() == QStringLiteral("预收款")) b.lines().setValue(r, "FPayMent", -100.0);
    });
}
} // namespace

QARVO_REGISTER_DEMO(sales, 60, fillSales)
