/*
 * Drives the stock windows through the real main window as the shop manager would, using
 * UserDriver stories on one demo shop created once for the whole test case. init() logs in as 店长
 * and opens a fresh main window for each test, and cleanup() destroys it. Each story first closes
 * the reminder window if it appears. Stories check what the windows show; afterwards the test
 * checks C_StockMain with stock() and the rebuild with keptEqualsRebuild(). The shop is shared, so
 * held() picks goods from the current database and each test sees the stock that earlier tests
 * left.
 */
#include "core/DataModule.h"
#include "database/Effects.h"
#include "mainwindow/TfrmMain.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QTimer>

// The stock bills as the shop manager works them on the demo shop, through the main
// window's menu: a transfer, one refused for want of stock, a loss, a stocktaking that
// finds two fewer, and an opening stock put in force. What the windows show is checked in
// the story, what the database holds after it.
class TestStockStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;
    std::unique_ptr<TfrmMain> m_main;

    // A goods item without colours held in a warehouse (at least `least`), with that
    // warehouse and another one.
    struct Held {
        QString goods, code, stock, stockName, otherStock, otherName;
        double amount = 0;
    };
    // Picks the first colourless FProperty=1 goods (by code, then warehouse name) holding at least
    // `least` in a warehouse where it has exactly one C_StockMain row, so that row's amount is the
    // pair's whole stock. When nothing qualifies, goods comes back empty, which each test checks.
    // otherStock is the lowest other warehouse ID.
    static Held held(double least)
    {
        Held h;
        const QList<QSqlRecord> rows = DM->OpenSQL(
            "SELECT S.FGoodsID, G.FGoodsCode, S.FStockID, W.FStockName, S.FAmount FROM C_StockMain S"
            " JOIN Bs_GoodsInfo G ON G.FGoodsID=S.FGoodsID JOIN Bs_StockInfo W ON W.FStockID=S.FStockID"
            " WHERE coalesce(S.FColourID,'')='' AND coalesce(G.FColourID,'')='' AND S.FAmount>=? AND G.FProperty=1"
            " AND (SELECT count(*) FROM C_StockMain T WHERE T.FGoodsID=S.FGoodsID AND T.FStockID=S.FStockID)=1"
            " ORDER BY G.FGoodsCode, W.FStockName",
            {least});
        if (rows.isEmpty()) return h;
        h.goods = rows.first().value(0).toString();
        h.code = rows.first().value(1).toString();
        h.stock = rows.first().value(2).toString();
        h.stockName = rows.first().value(3).toString();
        h.amount = rows.first().value(4).toDouble();
        const QList<QSqlRecord> other =
            DM->OpenSQL("SELECT FStockID, FStockName FROM Bs_StockInfo WHERE FStockID<>? ORDER BY FStockID", {h.stock});
        h.otherStock = other.first().value(0).toString();
        h.otherName = other.first().value(1).toString();
        return h;
    }

    static double stock(const QString& goods, const QString& warehouse)
    {
        return DM->QueryValue("SELECT coalesce(sum(FAmount),0) FROM C_StockMain WHERE FGoodsID=? AND FStockID=?", {goods, warehouse})
            .toDouble();
    }

    static void keptEqualsRebuild()
    {
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

    // A second after the main window opens the day's reminders come up for the shop manager.
    static void closeReminders(User& u)
    {
        // Polls for up to 40 × 50 ms = 2 s and closes the reminder window if it comes up;
        // otherwise returns without closing anything.
        for (int i = 0; i < 40; ++i) {
            if (u.activeWindow() == "事件提醒") {
                u.closeWindow();
                return;
            }
            QThread::msleep(50);
        }
    }

    // Shown numbers may carry thousands separators, which are stripped before parsing.
    static double number(const QString& shown) { return QString(shown).remove(',').toDouble(); }

    void showMain()
    {
        DemoShop::loginAs(QStringLiteral("店长"));
        m_main = std::make_unique<TfrmMain>();
        m_main->show();
        m_main->Timer1()->stop();
        // Stories start only once the main window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

private slots:
    // The demo shop lives for the whole test case, the main window for one test.
    void initTestCase() { m_shop = std::make_unique<DemoShop>(); }
    void init() { showMain(); }
    void cleanup() { m_main.reset(); }
    void cleanupTestCase() { m_shop.reset(); }

    void transferAndAShortOne()
    {
        const Held h = held(3);
        QVERIFY(!h.goods.isEmpty());
        // Records the other warehouse's stock before the story, to check that it gains exactly the
        // 2 moved.
        const double other = stock(h.goods, h.otherStock);
        QARVO_STORY([&](User& u) {
            closeReminders(u);
            u.menu({"仓库管理", "仓库调拨"});
            u.waitForWindow("仓库调拨");
            u.click("增加");
            u.choose("调出仓库", h.stockName);
            u.choose("调入仓库", h.otherName);
            u.typeIntoCell("商品编号", 1, h.code);
            u.check(u.cell("调出仓库", 1) == h.stockName, "the line's out-warehouse is " + u.cell("调出仓库", 1));
            u.editCell("数量", 1, "2");
            u.click("保存");
            u.expectMessage("信息保存成功!");

            // More than the warehouse holds: the shortage list names the goods and the gap.
            u.click("增加");
            u.choose("调出仓库", h.stockName);
            u.choose("调入仓库", h.otherName);
            u.typeIntoCell("商品编号", 1, h.code);
            // After the first transfer of 2 the warehouse holds amount − 2, so asking for 5 more
            // than that makes the shortage list show 不足数量 5.
            u.editCell("数量", 1, QString::number(h.amount - 2 + 5));
            u.click("保存");
            u.expectMessage("操作中断，导致负库存，是否查看明细？", "是");
            u.waitForWindow("导致负库存");
            u.check(u.cell("商品编号", 1) == h.code, "the shortage list shows " + u.cell("商品编号", 1));
            u.check(u.cell("仓库名称", 1) == h.stockName, "the shortage is in " + u.cell("仓库名称", 1));
            u.check(number(u.cell("不足数量", 1)) == 5, "不足数量 shows " + u.cell("不足数量", 1));
            u.click("退出");
            u.waitForWindow("仓库调拨");
            // Abandons the refused bill, so only the first transfer of 2 is stored.
            u.click("撤消");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        QCOMPARE(stock(h.goods, h.stock), h.amount - 2);
        QCOMPARE(stock(h.goods, h.otherStock), other + 2);
        keptEqualsRebuild();
    }

    void lossBill()
    {
        const Held h = held(2);
        QVERIFY(!h.goods.isEmpty());
        // The loss line takes the goods' home warehouse from Bs_GoodsInfo, which may differ from
        // h.stock, so the stock is read there.
        const QString home = DM->QueryValue("SELECT FStockID FROM Bs_GoodsInfo WHERE FGoodsID=?", {h.goods});
        const QString homeName = DM->QueryValue("SELECT FStockName FROM Bs_StockInfo WHERE FStockID=?", {home});
        const double before = stock(h.goods, home);
        QARVO_STORY([&](User& u) {
            closeReminders(u);
            u.menu({"仓库管理", "报损报溢"});
            u.waitForWindow("报损报溢");
            u.click("增加");
            u.choose("损溢类型", "报损");
            u.typeIntoCell("商品编号", 1, h.code);
            u.check(u.cell("存放仓库", 1) == homeName, "the line's warehouse is " + u.cell("存放仓库", 1));
            u.editCell("数量", 1, "1");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        QCOMPARE(stock(h.goods, home), before - 1);
        keptEqualsRebuild();
    }

    // The counted warehouse is fixed once a line is typed and free again when the lines are
    // gone; the count of two fewer shows in the stock view.
    void stocktakingFindsTwoFewer()
    {
        const Held h = held(4);
        QVERIFY(!h.goods.isEmpty());
        QARVO_STORY([&](User& u) {
            closeReminders(u);
            u.menu({"仓库管理", "库存盘点"});
            u.waitForWindow("仓库盘点");
            u.click("增加");
            // The other warehouse may or may not hold the goods. If entry is refused a message is
            // open; if a line was filled, the warehouse stays locked until that line is deleted.
            u.choose("盘点仓库", h.otherName);
            u.typeIntoCell("商品编号", 1, "没有这个商品");
            u.expectMessage("该仓库找不到相应的商品！");
            u.typeIntoCell("商品编号", 1, h.code);
            if (u.messageOpen()) u.expectMessage("该仓库找不到相应的商品！"); // not held there
            if (!u.cell("商品名称", 1).isEmpty()) {
                u.check(!u.isEnabledBeside("盘点仓库"), "盘点仓库 stays open with a line counted");
                u.clickCell("商品名称", 1);
                u.click("删明细");
                u.expectMessage("是否删除明细记录?", "是");
            }
            u.check(u.isEnabledBeside("盘点仓库"), "盘点仓库 stays greyed without lines");
            u.choose("盘点仓库", h.stockName);
            u.typeIntoCell("商品编号", 1, h.code);
            // The pair has a single row, so the book shown equals h.amount; counting two fewer
            // gives a difference of −2.
            u.check(number(u.cell("仓库数量", 1)) == h.amount, "仓库数量 shows " + u.cell("仓库数量", 1));
            u.check(!u.isEnabledBeside("盘点仓库"), "盘点仓库 stays open with a line counted");
            u.editCell("盘点数量", 1, QString::number(h.amount - 2));
            u.check(number(u.cell("盈亏数量", 1)) == -2, "盈亏数量 shows " + u.cell("盈亏数量", 1));
            u.click("保存");
            u.expectMessage("信息保存成功!");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());

            u.menu({"仓库管理", "现有库存"});
            u.waitForWindow("现有库存");
            u.fill("商品编号", h.code);
            u.click("查询");
            const int line = u.findLine("仓库名称", h.stockName);
            u.check(line > 0, "现有库存 does not list the warehouse " + h.stockName);
            u.check(number(u.cell("库存数量", line)) == h.amount - 2, "库存数量 shows " + u.cell("库存数量", line));
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        QCOMPARE(stock(h.goods, h.stock), h.amount - 2);
        // The newest stocktaking line (by make time, then bill ID) must be in the counted
        // warehouse.
        QCOMPARE(DM->QueryValue("SELECT L.FStockID FROM C_StockCheckList L JOIN C_StockCheckMain M ON M.FBillID=L.FBillID"
                                " ORDER BY M.FMakeTime DESC, M.FBillID DESC LIMIT 1"),
                 h.stock);
        keptEqualsRebuild();
    }

    // The demo's opening stock is in force: no second one. With it taken out of force (as a
    // shop that has only typed its opening stock), a new one is typed and put in force.
    void openingStockPutInForce()
    {
        const Held h = held(1);
        QVERIFY(!h.goods.isEmpty());
        QARVO_STORY([&](User& u) {
            closeReminders(u);
            u.menu({"仓库管理", "初始化库存"});
            u.waitForWindow("初始化库存");
            u.click("增加");
            u.expectMessage("仓库已初始化，不允许再次初始化！");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        // Takes the demo's opening stock out of force directly in both tables, without giving any
        // stock back, so a new initial bill can be started.
        DM->ExecSQL("UPDATE C_StockInitList SET FAuditing=0");
        DM->ExecSQL("UPDATE C_StockInitMain SET FAuditing=0");
        const double before = stock(h.goods, h.otherStock);
        QARVO_STORY([&](User& u) {
            closeReminders(u);
            u.menu({"仓库管理", "初始化库存"});
            u.waitForWindow("初始化库存");
            u.click("增加");
            u.typeIntoCell("商品编号", 1, h.code);
            u.chooseInCell("存放仓库", 1, h.otherName);
            u.editCell("数量", 1, "6");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            u.check(u.canClick("启用"), "启用 is greyed for the shop manager");
            u.click("启用");
            u.expectMessage("该单成功启用！");
            u.check(u.canClick("反启用"), "the bill in force offers no 反启用");
            u.click("修改");
            u.expectMessage("该单已启用，不允许，修改／删除！");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        // The new bill puts 6 into the other warehouse, and exactly one initial bill is in force
        // afterwards.
        QCOMPARE(stock(h.goods, h.otherStock), before + 6);
        QCOMPARE(DM->QueryValue("SELECT count(*) FROM C_StockInitMain WHERE FAuditing=1"), QString("1"));
        keptEqualsRebuild();
    }
};

QTEST_MAIN(TestStockStories)
#include "tst_stockstories.moc"
