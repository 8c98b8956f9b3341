// The sales desk worked by the shop manager in the back office, on the demo shop: a wholesale
// sale by bar code, part of it sent back through "引单", part of it paid, and what the bill
// query and the member's account then show.
#include "core/DataModule.h"
#include "frameworks/settlement/SettlementKind.h"
#include "mainwindow/TfrmMain.h"
#include "sales/ReceiptKinds.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QTest>
#include <QThread>
#include <cmath>
#include <memory>

namespace {
// Formats money with two decimals, the way it is typed into cells.
QString money(double v) { return QString::number(v, 'f', 2); }
// A money cell as shown ("2,708.00元").
double shownMoney(QString s) { return s.remove(QLatin1Char(',')).remove(QStringLiteral("元")).toDouble(); }

// A second after the main window opens, the day's reminders come up ("事件提醒"); the
// manager reads them and closes the window before starting work.
void closeReminders(User& u)
{
    // Polls up to 40 × 50 ms, about two seconds. If no reminder window comes up, it returns
    // without closing anything.
    for (int i = 0; i < 40; ++i) {
        if (u.activeWindow() == QStringLiteral("事件提醒")) {
            u.closeWindow();
            return;
        }
        QThread::msleep(50);
    }
}
} // namespace

// Runs back-office stories on one DemoShop and one main window. Qt Test runs the slots in
// declaration order, and each later story uses the bill IDs and codes stored by the one before.
// Each starts with a QVERIFY that those were set.
class TestSalesStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;
    // cleanupTestCase destroys the window before the shop it runs on.
    std::unique_ptr<TfrmMain> m_main;

    // A fleet that owes nothing yet, and two goods it buys by the box, with their bar codes.
    QString m_card, m_member, m_memberID;
    struct Goods {
        QString id, bar, name;
        double price = 0;
    };
    // Found by goodsIn in initTestCase: one oil and one filter.
    Goods m_oil, m_filter;
    // What the stories leave behind, for the next ones.
    QString m_sale, m_saleCode, m_return, m_returnCode, m_receiptCode;
    // m_saleTotal and m_back feed the amounts expected in the receipt and the account.
    double m_saleTotal = 0, m_back = 0; // as the sale's and the return's windows showed them

    QString value(const QString& sql, const Params& p = {}) { return DM->QueryValue(sql, p); }

    // Picks the first goods by code of the named type that has a bar code, no discount (FDiscount
    // empty or 100) and at least minStock in its own stock. initTestCase rejects an empty ID.
    Goods goodsIn(const QString& type, double minStock)
    {
        const QSqlRecord r = DM->OpenSQL(
            QStringLiteral("SELECT G.FGoodsID,G.FBarCode,G.FGoodsName,G.FSalePrice FROM Bs_GoodsInfo G"
                           " JOIN Bs_Type T ON T.FTypeID=G.FTypeID"
                           " WHERE T.FTypeName=? AND coalesce(G.FBarCode,'')<>'' AND coalesce(G.FDiscount,100)=100"
                           " AND (SELECT coalesce(sum(S.FAmount),0) FROM C_StockMain S WHERE S.FGoodsID=G.FGoodsID"
                           "      AND S.FStockID=G.FStockID)>=?"
                           " ORDER BY G.FGoodsCode"),
            {type, minStock}).value(0);
        // The columns are read by position, in the SELECT's order.
        return {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble()};
    }

private slots:
    // Fleet or taxi members that are enabled are tried from the highest card code down, and the
    // first with no open bills is kept. This lets partialReceipt expect exactly two open bills and
    // compute the rest owed from zero.
    void initTestCase()
    {
        m_shop = std::make_unique<DemoShop>();
        DemoShop::loginAs(QStringLiteral("店长"));
        for (const QSqlRecord& r : DM->OpenSQL(QStringLiteral(
                 "SELECT C.FClientID,C.FClientCode,C.FClientName FROM Bs_ClientInfo C"
                 " JOIN Bs_ClientTypeInfo K ON K.FTypeID=C.FClientTypeID"
                 " WHERE K.FTypeName IN ('企业车队','出租车公司') AND coalesce(C.FEnable,0)=0 ORDER BY C.FClientCode DESC"))) {
            if (!Settlement::openBills(ReceiptKinds::texts(), r.value(0).toString()).isEmpty()) continue;
            m_memberID = r.value(0).toString();
            m_card = r.value(1).toString();
            m_member = r.value(2).toString();
            break;
        }
        QVERIFY2(!m_memberID.isEmpty(), "the demo shop has a fleet that owes nothing");
        // 12 in stock covers the 6 oils and 10 filters that the sale takes.
        m_oil = goodsIn(QStringLiteral("机油"), 12);
        m_filter = goodsIn(QStringLiteral("滤清器"), 12);
        QVERIFY(!m_oil.id.isEmpty() && !m_filter.id.isEmpty());
        m_main = std::make_unique<TfrmMain>();
        m_main->show();
        // The stories drive the window only after it is exposed on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void cleanupTestCase()
    {
        m_main.reset();
        m_shop.reset();
    }

    // Two goods scanned in, their quantities changed, the sale saved.
    void wholesaleByBarCode()
    {
        // The lambda fills total by reference, and it is checked against the database after the
        // story.
        double total = 0;
        QARVO_STORY([&](User& u) {
            // Only the first story closes the reminders that come up when the main window opens.
            closeReminders(u);
            u.menu({QStringLiteral("销售管理"), QStringLiteral("销售单")});
            u.waitForWindow(QStringLiteral("销售单"));
            u.click(QStringLiteral("增加"));
            u.fill(QStringLiteral("会员卡号"), m_card);
            u.enter();
            u.check(u.valueBeside(QStringLiteral("会员姓名")) == m_member,
                    QStringLiteral("the card number gives the member %1, the box shows %2").arg(m_member, u.valueBeside(QStringLiteral("会员姓名"))));
            // Rows are counted from 1, and each scanned bar code fills one line.
            u.typeIntoCell(QStringLiteral("条形码"), 1, m_oil.bar);
            u.typeIntoCell(QStringLiteral("条形码"), 2, m_filter.bar);
            u.check(u.cell(QStringLiteral("商品名称"), 1) == m_oil.name && u.cell(QStringLiteral("商品名称"), 2) == m_filter.name,
                    QStringLiteral("the scanned goods are on lines 1 and 2"));
            u.check(u.cell(QStringLiteral("数量"), 1) == QStringLiteral("1"), QStringLiteral("a scanned line starts at 1"));
            u.editCell(QStringLiteral("数量"), 1, QStringLiteral("6"));
            u.editCell(QStringLiteral("数量"), 2, QStringLiteral("10"));
            // The line's price is the goods' own, less the discount the fleet's pricing gives it;
            // the line says where a discount came from.
            const double price = u.cell(QStringLiteral("单价"), 1).toDouble();
            const double rate = u.cell(QStringLiteral("折扣率%"), 1).toDouble();
            u.check(price == m_oil.price, QStringLiteral("line 1 is priced %1, the goods' price is %2").arg(price).arg(m_oil.price));
            u.check(rate == 100 || !u.cell(QStringLiteral("价格来源"), 1).isEmpty(),
                    QStringLiteral("a discount of %1 % says where it came from").arg(rate));
            const double amount = u.cell(QStringLiteral("金额"), 1).toDouble();
            u.check(qAbs(amount - std::round(price * 6 * rate) / 100) < 0.005,
                    QStringLiteral("6 × %1 at %2 % makes %3").arg(price).arg(rate).arg(amount));
            u.click(QStringLiteral("保存"));
            u.expectMessage(QStringLiteral("信息保存成功!"));
            // The lines' amounts are read after saving, and their sum must match the footer.
            total = amount + u.cell(QStringLiteral("金额"), 2).toDouble();
            u.check(qAbs(u.footer(QStringLiteral("金额")).toDouble() - total) < 0.005,
                    QStringLiteral("the total under 金额 is %1, the lines make %2").arg(u.footer(QStringLiteral("金额"))).arg(total));
            u.closeWindow();
        });
        // The largest FBillID for the member is taken to be the sale just saved.
        m_sale = value(QStringLiteral("SELECT max(FBillID) FROM S_SellMain WHERE FClientID=?"), {m_memberID});
        QVERIFY(!m_sale.isEmpty());
        m_saleCode = value(QStringLiteral("SELECT FBillCode FROM S_SellMain WHERE FBillID=?"), {m_sale});
        // The saved bill total must equal the sum seen in the window.
        QCOMPARE(value(QStringLiteral("SELECT FAllMoney FROM S_SellMain WHERE FBillID=?"), {m_sale}).toDouble(), total);
        m_saleTotal = total;
        QCOMPARE(value(QStringLiteral("SELECT FAmount FROM S_SellList WHERE FBillID=? AND FGoodsID=?"), {m_sale, m_oil.id}), QStringLiteral("6"));
        QCOMPARE(value(QStringLiteral("SELECT FAmount FROM S_SellList WHERE FBillID=? AND FGoodsID=?"), {m_sale, m_filter.id}), QStringLiteral("10"));
    }

    // Four of the ten filters come back: the line taken over from the sale, its quantity changed.
    void partialReturnByQuote()
    {
        // Needs the sale from wholesaleByBarCode.
        QVERIFY(!m_sale.isEmpty());
        QARVO_STORY([&](User& u) {
            u.menu({QStringLiteral("销售管理"), QStringLiteral("销售退货")});
            u.waitForWindow(QStringLiteral("批发退货"));
            u.click(QStringLiteral("增加"));
            u.fill(QStringLiteral("会员卡号"), m_card);
            u.enter();
            u.click(QStringLiteral("引单"));
            u.waitForWindow(QStringLiteral("选择批发销售单"));
            // findLine returns a row from 1, so a value above 0 means the code was found.
            const int bill = u.findLine(QStringLiteral("单号"), m_saleCode);
            u.check(bill > 0, QStringLiteral("the picker lists the sale %1").arg(m_saleCode));
            u.clickCell(QStringLiteral("单号"), bill);
            const int line = u.findLine(QStringLiteral("商品名称"), m_filter.name);
            u.check(line > 0, QStringLiteral("the sale's lines show the filter"));
            // Double-clicking a sale line takes it into the return.
            u.doubleClickCell(QStringLiteral("商品名称"), line);
            u.click(QStringLiteral("关闭"));
            u.waitForWindow(QStringLiteral("批发退货"));
            // The line arrives with its whole open quantity, 10, before it is cut to 4.
            u.check(u.cell(QStringLiteral("数量"), 1) == QStringLiteral("10"), QStringLiteral("the whole open quantity is taken over"));
            u.check(u.cell(QStringLiteral("销售单号"), 1) == m_saleCode, QStringLiteral("the line names the sale"));
            u.editCell(QStringLiteral("数量"), 1, QStringLiteral("4"));
            u.click(QStringLiteral("保存"));
            u.expectMessage(QStringLiteral("信息保存成功!"));
            u.closeWindow();
        });
        m_return = value(QStringLiteral("SELECT max(FBillID) FROM S_ReturnMain WHERE FClientID=?"), {m_memberID});
        QVERIFY(!m_return.isEmpty());
        m_returnCode = value(QStringLiteral("SELECT FBillCode FROM S_ReturnMain WHERE FBillID=?"), {m_return});
        // Four of the ten come back at the price they were sold for.
        const double soldTen = value(QStringLiteral("SELECT FAllMoney FROM S_SellList WHERE FBillID=? AND FGoodsID=?"), {m_sale, m_filter.id}).toDouble();
        m_back = value(QStringLiteral("SELECT FAllMoney FROM S_ReturnMain WHERE FBillID=?"), {m_return}).toDouble();
        QVERIFY2(qAbs(m_back - soldTen * 0.4) < 0.011, qPrintable(QStringLiteral("4 of 10 sold for %1 come back as %2").arg(soldTen).arg(m_back)));
        // The sale line records 4 returned, leaving 6 returnable.
        QCOMPARE(value(QStringLiteral("SELECT FReturnAmount FROM S_SellList WHERE FBillID=? AND FGoodsID=?"), {m_sale, m_filter.id}),
                 QStringLiteral("4"));
    }

    // The fleet pays 500 of the sale, the return netted off.
    void partialReceipt()
    {
        QVERIFY(!m_return.isEmpty());
        // Copied before the story so that the lambda reads fixed values.
        const double sale = m_saleTotal;
        const double back = m_back;
        QARVO_STORY([&](User& u) {
            u.menu({QStringLiteral("销售管理"), QStringLiteral("收款单")});
            u.waitForWindow(QStringLiteral("收款单"));
            u.click(QStringLiteral("增加"));
            u.fill(QStringLiteral("会员卡号"), m_card);
            u.enter();
            u.choose(QStringLiteral("结算帐户"), QStringLiteral("建设银行"));
            u.check(u.valueBeside(QStringLiteral("结算帐户")) == QStringLiteral("建设银行"),
                    QStringLiteral("the account box shows \"%1\"").arg(u.valueBeside(QStringLiteral("结算帐户"))));
            u.click(QStringLiteral("引单"));
            u.waitForWindow(QStringLiteral("选择收款单据"));
            // Exactly the sale and the return are open, because the member owed nothing before
            // these stories.
            u.check(u.lineCount(QStringLiteral("单据编号")) == 2, QStringLiteral("the fleet has two open bills"));
            u.check(u.columnTitles(QStringLiteral("单据编号")).contains(QStringLiteral("已付金额"))
                        && u.columnTitles(QStringLiteral("单据编号")).contains(QStringLiteral("未付金额")),
                    QStringLiteral("the picker's columns are %1").arg(u.columnTitles(QStringLiteral("单据编号")).join(QLatin1Char(','))));
            u.doubleClickCell(QStringLiteral("单据编号"), u.findLine(QStringLiteral("单据编号"), m_saleCode));
            u.doubleClickCell(QStringLiteral("单据编号"), u.findLine(QStringLiteral("单据编号"), m_returnCode));
            u.click(QStringLiteral("确定"));
            u.waitForWindow(QStringLiteral("收款单"));
            const int saleLine = u.findLine(QStringLiteral("单号"), m_saleCode);
            u.check(saleLine > 0 && u.findLine(QStringLiteral("单号"), m_returnCode) > 0, QStringLiteral("both bills are in the receipt"));
            // The return line enters at −back, so the sale line gets 500 + back to make the lines
            // sum to 500. For back 140, the sale line is 640.
            u.editCell(QStringLiteral("本次收款"), saleLine, money(500 + back));
            // 计算 copies the lines' sum into the receipt amount.
            u.click(QStringLiteral("计算"));
            u.check(u.valueBeside(QStringLiteral("收款金额")).toDouble() == 500,
                    QStringLiteral("计算 sets the amount to the lines' sum: %1").arg(u.valueBeside(QStringLiteral("收款金额"))));
            u.click(QStringLiteral("保存"));
            u.expectMessage(QStringLiteral("信息保存成功!"));
            u.closeWindow();
        });
        const QString receipt = value(QStringLiteral("SELECT max(FBillID) FROM S_AccountPay WHERE FClientID=?"), {m_memberID});
        QVERIFY(!receipt.isEmpty());
        m_receiptCode = value(QStringLiteral("SELECT FBillCode FROM S_AccountPay WHERE FBillID=?"), {receipt});
        QCOMPARE(value(QStringLiteral("SELECT FAllMoney FROM S_AccountPay WHERE FBillID=?"), {receipt}).toDouble(), 500.0);
        // Each bill records what this receipt paid on it. The return's paid amount is positive.
        QCOMPARE(value(QStringLiteral("SELECT FPayMoney FROM S_SellMain WHERE FBillID=?"), {m_sale}).toDouble(), 500 + back);
        QCOMPARE(value(QStringLiteral("SELECT FPayMoney FROM S_ReturnMain WHERE FBillID=?"), {m_return}).toDouble(), back);
        // Still owed: the sale less the return less the 500.
        double open = 0;
        // What is still open is the sale less the return less 500: 756.50 − 140 − 500 = 116.50.
        for (const QSqlRecord& r : Settlement::openBills(ReceiptKinds::texts(), m_memberID)) open += r.value("FUnPayMoney").toDouble();
        QCOMPARE(open, sale - back - 500);
    }

    // The bill query and the member's account show exactly these bills.
    void queryAndAccount()
    {
        QVERIFY(!m_return.isEmpty());
        const double sale = m_saleTotal;
        const double back = m_back;
        QARVO_STORY([&](User& u) {
            u.menu({QStringLiteral("销售管理"), QStringLiteral("销售单据查询")});
            u.waitForWindow(QStringLiteral("销售单据查询"));
            const int s = u.findLine(QStringLiteral("单号"), m_saleCode);
            const int r = u.findLine(QStringLiteral("单号"), m_returnCode);
            u.check(s > 0 && r > 0, QStringLiteral("the query lists the sale and the return"));
            // The query shows the return's total as negative, so adding back brings it near 0.
            u.check(std::fabs(shownMoney(u.cell(QStringLiteral("总金额"), s)) - sale) < 0.005
                        && std::fabs(shownMoney(u.cell(QStringLiteral("总金额"), r)) + back) < 0.005,
                    QStringLiteral("the query shows %1 and %2").arg(u.cell(QStringLiteral("总金额"), s), u.cell(QStringLiteral("总金额"), r)));
            u.check(u.cell(QStringLiteral("单据类型"), s) == QStringLiteral("批发销售")
                        && u.cell(QStringLiteral("单据类型"), r) == QStringLiteral("批发退货"),
                    QStringLiteral("the kinds are named"));
            u.closeWindow();

            u.menu({QStringLiteral("统计报表"), QStringLiteral("会员帐务明细")});
            u.waitForWindow(QStringLiteral("会员帐务明细"));
            u.fill(QStringLiteral("会员卡号"), m_card);
            u.enter();
            // Whichever of the two refresh buttons is present is clicked.
            u.click(u.canClick(QStringLiteral("查询")) ? QStringLiteral("查询") : QStringLiteral("刷新"));
            // Rows are counted in the balance column, and row n is the account's last line.
            const int n = u.lineCount(QStringLiteral("结余"));
            QStringList shown;
            // The rows are collected as text only for the failure messages.
            for (int i = 1; i <= n; ++i)
                shown << u.cell(QStringLiteral("单据类型"), i) + QLatin1Char(' ') + u.cell(QStringLiteral("单号"), i) + QLatin1Char(' ')
                             + u.cell(QStringLiteral("金额"), i) + QLatin1Char(' ') + u.cell(QStringLiteral("付款金额"), i) + QLatin1Char(' ')
                             + u.cell(QStringLiteral("结余"), i);
            u.check(u.findLine(QStringLiteral("单号"), m_saleCode) > 0 && u.findLine(QStringLiteral("单号"), m_returnCode) > 0
                        && u.findLine(QStringLiteral("单号"), m_receiptCode) > 0,
                    QStringLiteral("the account lists the sale, the return and the receipt: %1").arg(shown.join(QStringLiteral(" | "))));
            // The account's balance is what the member has: owing is below zero.
            u.check(n > 0 && std::fabs(shownMoney(u.cell(QStringLiteral("结余"), n)) + (sale - back - 500)) < 0.005,
                    QStringLiteral("the account ends owing %1: %2").arg(sale - back - 500).arg(shown.join(QStringLiteral(" | "))));
            u.closeWindow();
        });
    }
};

// Runs TestSalesStories as its own executable.
QTEST_MAIN(TestSalesStories)
#include "tst_salesstories.moc"
