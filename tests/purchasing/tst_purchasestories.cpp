// Purchasing worked by the shop manager in the back office, on the demo shop: a delivery at a
// higher price than last time (the question answered), part of it sent back through "引单",
// part of it paid.
#include "core/DataModule.h"
#include "frameworks/settlement/SettlementKind.h"
#include "mainwindow/TfrmMain.h"
#include "purchasing/PaymentKinds.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QTest>
#include <QThread>
#include <memory>

namespace {
// Formats with two decimals, so 58 becomes "58.00". The typed unit price uses this form, and so do
// both prices in the expected price question.
QString money(double v) { return QString::number(v, 'f', 2); }

// A second after the main window opens, the day's reminders come up ("事件提醒"); the
// manager reads them and closes the window before starting work.
void closeReminders(User& u)
{
    // Polls up to 40 times at 50 ms, about two seconds in all. If the reminder window never
    // becomes the active one, the function returns without closing anything and the story goes on.
    for (int i = 0; i < 40; ++i) {
        if (u.activeWindow() == QStringLiteral("事件提醒")) {
            u.closeWindow();
            return;
        }
        QThread::msleep(50);
    }
}
} // namespace

// QtTest runs the private slots in the order they are declared. Each story uses the provider,
// goods and bill IDs and codes that the earlier stories stored in the members.
class TestPurchaseStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;
    // Reset before m_shop in cleanupTestCase, so the main window goes before the shop it was
    // opened on.
    std::unique_ptr<TfrmMain> m_main;

    // A wholesaler the shop owes nothing, and a goods bought before at a known price.
    QString m_provider, m_providerID;
    QString m_goodsID, m_goodsCode, m_goodsName;
    double m_lastPrice = 0;
    // Set by purchaseWithPriceRise and partialReturnByQuote. The next story first verifies that
    // they are not empty, so a failed earlier story stops the chain instead of driving windows
    // with empty codes.
    QString m_purchase, m_purchaseCode, m_return, m_returnCode;

    QString value(const QString& sql, const Params& p = {}) { return DM->QueryValue(sql, p); }

private slots:
    // Logs in as 店长 before anything reads data. It then picks the provider and goods the stories
    // work with, and only then opens the main window.
    void initTestCase()
    {
        m_shop = std::make_unique<DemoShop>();
        DemoShop::loginAs(QStringLiteral("店长"));
        // Providers are taken in descending code order. The first one for which
        // Settlement::openBills returns nothing is kept, so the later count of two open bills
        // covers only what these stories create.
        for (const QSqlRecord& r : DM->OpenSQL(QStringLiteral("SELECT FProviderID,FProviderName FROM Bs_ProviderInfo ORDER BY FProviderCode DESC"))) {
            if (!Settlement::openBills(PaymentKinds::texts(), r.value(0).toString()).isEmpty()) continue;
            m_providerID = r.value(0).toString();
            m_provider = r.value(1).toString();
            break;
        }
        // Without such a provider the stories could not predict the open bills, so the whole case
        // stops here.
        QVERIFY2(!m_providerID.isEmpty(), "the demo shop has a provider it owes nothing");
        // The goods of the latest purchase line, at that line's price.
        const QSqlRecord last = DM->OpenSQL(QStringLiteral(
            "SELECT A.FGoodsID,G.FGoodsCode,G.FGoodsName,A.FPrice FROM B_BuyList A JOIN B_BuyMain B ON B.FBillID=A.FBillID"
            " JOIN Bs_GoodsInfo G ON G.FGoodsID=A.FGoodsID ORDER BY B.FBillDate DESC,B.FMakeTime DESC,A.FListID")).value(0);
        // The join is ordered by bill date, then make time, newest first. The first row is
        // therefore the newest purchase, and on a bill with several lines it is the line with the
        // lowest FListID.
        m_goodsID = last.value(0).toString();
        m_goodsCode = last.value(1).toString();
        m_goodsName = last.value(2).toString();
        m_lastPrice = last.value(3).toDouble();
        // A positive last price keeps last price + 8 above it, which is what brings up the price
        // question.
        QVERIFY(!m_goodsID.isEmpty() && m_lastPrice > 0);
        m_main = std::make_unique<TfrmMain>();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void cleanupTestCase()
    {
        // Destroys the main window before the shop it runs on.
        m_main.reset();
        m_shop.reset();
    }

    // Twelve at 8 yuan more than last time: the question lists both prices; 否 keeps the bill
    // open, 是 saves it.
    void purchaseWithPriceRise()
    {
        // For example, a last price of 42 gives 50 here.
        const double price = m_lastPrice + 8;
        QARVO_STORY([&](User& u) {
            closeReminders(u);
            u.menu({QStringLiteral("采购管理"), QStringLiteral("采购单")});
            u.waitForWindow(QStringLiteral("采购单"));
            u.click(QStringLiteral("增加"));
            u.choose(QStringLiteral("供 货 商"), m_provider);
            u.typeIntoCell(QStringLiteral("商品编号"), 1, m_goodsCode);
            // Typing the code alone must fill in the goods name from the goods record.
            u.check(u.cell(QStringLiteral("商品名称"), 1) == m_goodsName, QStringLiteral("the code brings the goods"));
            u.editCell(QStringLiteral("数量"), 1, QStringLiteral("12"));
            u.editCell(QStringLiteral("单价"), 1, money(price));
            // The amount must be exactly 12 × price; at 50 that is 600.
            u.check(u.cell(QStringLiteral("金额"), 1).toDouble() == price * 12,
                    QStringLiteral("12 × %1 makes %2").arg(price).arg(u.cell(QStringLiteral("金额"), 1)));
            u.click(QStringLiteral("保存"));
            // The question lists the goods name and both prices with two decimals, and must match
            // word for word.
            const QString question = QStringLiteral("以下商品进货价比上次高：\n\n%1 上次进货价：%2 元   本次进货价：%3 元\n\n是否保存？")
                                         .arg(m_goodsName, money(m_lastPrice), money(price));
            // 否 must leave 保存 clickable; the check below asserts that the bill stays in edit
            // state.
            u.expectMessage(question, QStringLiteral("否"));
            u.check(u.canClick(QStringLiteral("保存")), QStringLiteral("否 leaves the bill in edit state"));
            u.click(QStringLiteral("保存"));
            u.expectMessage(question, QStringLiteral("是"));
            u.expectMessage(QStringLiteral("信息保存成功!"));
            u.closeWindow();
        });
        // The newest bill of this provider. The count check below proves it is the provider's only
        // purchase.
        m_purchase = value(QStringLiteral("SELECT max(FBillID) FROM B_BuyMain WHERE FProviderID=?"), {m_providerID});
        QVERIFY(!m_purchase.isEmpty());
        m_purchaseCode = value(QStringLiteral("SELECT FBillCode FROM B_BuyMain WHERE FBillID=?"), {m_purchase});
        QCOMPARE(value(QStringLiteral("SELECT FAllMoney FROM B_BuyMain WHERE FBillID=?"), {m_purchase}).toDouble(), price * 12);
        QCOMPARE(value(QStringLiteral("SELECT FPrice FROM B_BuyList WHERE FBillID=?"), {m_purchase}).toDouble(), price);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM B_BuyMain WHERE FProviderID=?"), {m_providerID}), QStringLiteral("1"));
    }

    // Five of the twelve go back.
    void partialReturnByQuote()
    {
        // The stored purchase is needed so that 引单 can find it in the picker.
        QVERIFY(!m_purchase.isEmpty());
        QARVO_STORY([&](User& u) {
            u.menu({QStringLiteral("采购管理"), QStringLiteral("采购退货")});
            u.waitForWindow(QStringLiteral("采购退货"));
            u.click(QStringLiteral("增加"));
            u.choose(QStringLiteral("供 货 商"), m_provider);
            u.click(QStringLiteral("引单"));
            u.waitForWindow(QStringLiteral("选择采购进货单"));
            // The check treats any row above 0 as found.
            const int bill = u.findLine(QStringLiteral("单号"), m_purchaseCode);
            u.check(bill > 0, QStringLiteral("the picker lists the purchase %1").arg(m_purchaseCode));
            u.clickCell(QStringLiteral("单号"), bill);
            // Double-clicking the goods line takes the purchase line over into the return; 关闭 then
            // goes back to 采购退货.
            u.doubleClickCell(QStringLiteral("商品名称"), 1);
            u.click(QStringLiteral("关闭"));
            u.waitForWindow(QStringLiteral("采购退货"));
            // The taken-over quantity is the full 12, which is then lowered to 5.
            u.check(u.cell(QStringLiteral("数量"), 1) == QStringLiteral("12"), QStringLiteral("the whole open quantity is taken over"));
            u.editCell(QStringLiteral("数量"), 1, QStringLiteral("5"));
            u.click(QStringLiteral("保存"));
            u.expectMessage(QStringLiteral("信息保存成功!"));
            u.closeWindow();
        });
        m_return = value(QStringLiteral("SELECT max(FBillID) FROM B_ReturnMain WHERE FProviderID=?"), {m_providerID});
        QVERIFY(!m_return.isEmpty());
        m_returnCode = value(QStringLiteral("SELECT FBillCode FROM B_ReturnMain WHERE FBillID=?"), {m_return});
        const double price = m_lastPrice + 8;
        // The return carries the purchase price, so at 50 its total is 250.
        QCOMPARE(value(QStringLiteral("SELECT FAllMoney FROM B_ReturnMain WHERE FBillID=?"), {m_return}).toDouble(), price * 5);
        // The purchase line records the 5 sent back in FReturnAmount.
        QCOMPARE(value(QStringLiteral("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=?"), {m_purchase}), QStringLiteral("5"));
    }

    // 200 paid against the purchase, the return netted off; the rest stays owed.
    void partialPayment()
    {
        // The payment needs both the purchase and the return stored.
        QVERIFY(!m_return.isEmpty());
        const double price = m_lastPrice + 8;
        QARVO_STORY([&](User& u) {
            u.menu({QStringLiteral("采购管理"), QStringLiteral("付款单")});
            u.waitForWindow(QStringLiteral("付款单"));
            u.click(QStringLiteral("增加"));
            u.choose(QStringLiteral("供 货 商"), m_provider);
            u.choose(QStringLiteral("结算帐户"), QStringLiteral("工商银行"));
            u.click(QStringLiteral("引单"));
            u.waitForWindow(QStringLiteral("选择付款单据"));
            // Exactly the purchase and the return are open, since the provider started with no
            // open bills.
            u.check(u.lineCount(QStringLiteral("单据编号")) == 2, QStringLiteral("the provider has two open bills"));
            u.doubleClickCell(QStringLiteral("单据编号"), u.findLine(QStringLiteral("单据编号"), m_purchaseCode));
            u.doubleClickCell(QStringLiteral("单据编号"), u.findLine(QStringLiteral("单据编号"), m_returnCode));
            u.click(QStringLiteral("确定"));
            u.waitForWindow(QStringLiteral("付款单"));
            const int line = u.findLine(QStringLiteral("单号"), m_purchaseCode);
            u.check(line > 0 && u.findLine(QStringLiteral("单号"), m_returnCode) > 0, QStringLiteral("both bills are in the payment"));
            // The purchase line gets 200 + 5 × price, for example 450 at 50. For 计算 to give 200,
            // the return line must count as −5 × price, so the return is netted off.
            u.editCell(QStringLiteral("本次付款"), line, money(200 + price * 5));
            u.click(QStringLiteral("计算"));
            u.check(u.valueBeside(QStringLiteral("付款金额")).toDouble() == 200,
                    QStringLiteral("计算 sets the amount to the lines' sum: %1").arg(u.valueBeside(QStringLiteral("付款金额"))));
            u.click(QStringLiteral("保存"));
            u.expectMessage(QStringLiteral("信息保存成功!"));
            u.closeWindow();
        });
        const QString payment = value(QStringLiteral("SELECT max(FBillID) FROM B_AccountPay WHERE FProviderID=?"), {m_providerID});
        QVERIFY(!payment.isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT FAllMoney FROM B_AccountPay WHERE FBillID=?"), {payment}).toDouble(), 200.0);
        // The whole typed amount, 200 + 5 × price, is booked as paid on the purchase.
        QCOMPARE(value(QStringLiteral("SELECT FPayMoney FROM B_BuyMain WHERE FBillID=?"), {m_purchase}).toDouble(), 200 + price * 5);
        double open = 0;
        // Adds FUnPayMoney over the provider's open bills: 12P − (200 + 5P) = 7P − 200, with the
        // return settled. At 50 that is 600 − 450 = 150.
        for (const QSqlRecord& r : Settlement::openBills(PaymentKinds::texts(), m_providerID)) open += r.value("FUnPayMoney").toDouble();
        QCOMPARE(open, price * 7 - 200);
    }
};

QTEST_MAIN(TestPurchaseStories)
#include "tst_purchasestories.moc"
