// Long work as a person meets it on the demo shop: while a window's work runs its strip shows
// "取消", the window takes keys, and "取消" stops the work leaving nothing half-shown or
// half-written. The work is held in the middle by the runner's test hook, so that the person
// acts while it runs.
#include "admin/AdminHooks.h"
#include "core/DataModule.h"
#include "database/BackupRestore.h"
#include "database/Reminders.h"
#include "frameworks/LongWork.h"
#include "frameworks/LongWorkBar.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/export/ExportGridsToExcel.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/TQueryWindow.h"
#include "reminders/messages/SharedModem.h"
#include "sms/ModemWorker.h"
#include "tests/sms/FakeModem.h"
#include "tests/support/DemoShop.h"
#include "tests/support/TestAccountSet.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace {
// Holds every job at `step` while `hold` is set, until it is cancelled.
std::atomic<bool> g_hold{false};
std::atomic<int> g_holdStep{0};
void installHold()
{
    LongWork::setTestHook([](LongWork::Context& c, int step) {
        if (step != g_holdStep) return;
        while (g_hold && !c.cancelled()) QThread::msleep(2);
    });
}

std::unique_ptr<QWidget> openWindow(const QString& cls)
{
    std::unique_ptr<QWidget> w(WindowRegistry::find(cls)->create(nullptr));
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    return w;
}

} // namespace

class TestLongWorkStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> shop;

private slots:
    void initTestCase()
    {
        shop = std::make_unique<DemoShop>();
        installHold();
    }
    void cleanupTestCase()
    {
        LongWork::setTestHook({});
        shop.reset();
    }
    void init()
    {
        g_hold = false;
        g_holdStep = 0;
    }

    // The statistics and account windows: the query runs off the window's thread.
    void statisticsWindowAnswersWhileItsQueryRuns_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("box");    // a filter box typed into while the query runs
        QTest::addColumn<QString>("column"); // a column of the rows
        QTest::newRow("会员销售统计") << "TfrmSellClientCollect" << "会员姓名" << "会员卡号";
        QTest::newRow("会员帐务") << "TfrmClientAccountCollect" << "会员卡号" << "会员姓名";
        QTest::newRow("商品出入库汇总表") << "TfrmGoodsStockCollect" << "商品名称" << "商品编号";
    }
    void statisticsWindowAnswersWhileItsQueryRuns()
    {
        QFETCH(QString, cls);
        QFETCH(QString, box);
        QFETCH(QString, column);
        DemoShop::loginAs("店长");
        g_hold = true; // the query the window runs on opening is held
        auto w = openWindow(cls);
        auto* q = static_cast<TQueryWindow*>(w.get());
        int shown = -1;
        QARVO_STORY([&](User& u) {
            u.waitUntil("the strip with 取消", [&] { return q->longWorkBar()->isVisible(); });
            u.check(u.canClick("取消"), "取消 can be pressed while the query runs");
            // Keys reach the window meanwhile.
            u.fill(box, "Wz");
            u.check(u.valueBeside(box) == "Wz", "typed while the query ran: " + u.valueBeside(box));
            u.click("取消");
            u.waitUntil("the strip gone", [&] { return !q->longWorkBar()->isVisible(); });
            u.check(u.lineCount(column) == 0, "no rows after 取消");
            g_hold = false;
            u.fill(box, "");
            u.key(Qt::Key_Delete);
            u.click("查询");
            u.waitUntil("rows listed", [&] { return !q->longWork()->isRunning() && q->qryMain->rowCount() > 0; });
            shown = u.lineCount(column);
        });
        QVERIFY(shown > 0);
    }

    // "日常提醒汇总" with both days empty: the rows arrive kind by kind and end in the lists'
    // order; "取消" leaves an empty list rather than a part that reads as the whole.
    void reminderSummaryArrivesAndCancels()
    {
        DemoShop::loginAs("店长");
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        const QList<Reminders::Row> expected = sp_Sys_QryHint(DM->AdoConn(), {}, today);
        QVERIFY(expected.size() > 1);
        g_hold = true;
        g_holdStep = 1; // after the first kind's rows
        auto w = openWindow("TfrmQryHint");
        auto* q = static_cast<TQueryWindow*>(w.get());
        QStringList firstCodes;
        QARVO_STORY([&](User& u) {
            u.waitUntil("the strip with 取消", [&] { return q->longWorkBar()->isVisible(); });
            u.fill("会员卡号", "C");
            u.check(u.valueBeside("会员卡号") == "C", "typed while the summary was read");
            u.click("取消");
            u.waitUntil("the strip gone", [&] { return !q->longWorkBar()->isVisible(); });
            u.check(u.lineCount("会员卡号") == 0, "no part of a list after 取消");
            g_hold = false;
            u.fill("会员卡号", "");
            u.key(Qt::Key_Delete);
            u.click("查询");
            u.waitUntil("every reminder listed", [&] { return !q->longWork()->isRunning() && q->qryMain->rowCount() > 0; });
            u.check(u.lineCount("会员卡号") == int(expected.size()),
                    QString("listed %1 of %2").arg(u.lineCount("会员卡号")).arg(expected.size()));
            for (int line = 1; line <= 3; ++line) firstCodes << u.cell("会员卡号", line);
        });
        // In the lists' order once complete.
        QCOMPARE(firstCodes, (QStringList{expected[0].clientCode, expected[1].clientCode, expected[2].clientCode}));
    }

    // "数据清理" held after its first tables were emptied: "取消" rolls the whole of it back.
    void clearingBillsCancelledLeavesEveryBill()
    {
        DemoShop::loginAs("admin");
        Database& db = shop->db();
        const int sales = db.scalar("SELECT COUNT(*) FROM S_SellMain").toInt();
        const int lines = db.scalar("SELECT COUNT(*) FROM S_SellList").toInt();
        const double stock = db.scalar("SELECT SUM(FAmount) FROM C_StockMain").toDouble();
        QVERIFY(sales > 0);
        g_hold = true;
        g_holdStep = 6;
        // The typed confirmation (Chinese, which the driver's keys cannot type).
        AdminHooks::askText() = [](QWidget*, const QString&, const QString&) { return QStringLiteral("数据清理"); };
        auto w = openWindow("TfrmSystemInit");
        auto* work = w->findChild<LongWork*>();
        auto* bar = w->findChild<LongWorkBar*>();
        QARVO_STORY([&](User& u) {
            u.click("数据清理");
            u.expectMessage("是否要进行数据清理?", "是");
            u.waitUntil("the strip with 取消", [&] { return bar->isVisible(); });
            u.check(!u.canClick("初始化"), "the other emptying waits");
            u.click("取消");
            u.expectMessage("操作已取消，数据未作任何改动。");
            u.check(u.canClick("数据清理"), "the buttons back after 取消");
        });
        QVERIFY(!work->isRunning());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM S_SellMain").toInt(), sales);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM S_SellList").toInt(), lines);
        QCOMPARE(db.scalar("SELECT SUM(FAmount) FROM C_StockMain").toDouble(), stock);
    }

    // "输出" of a list: the rows are written off the window's thread; "取消" leaves no file.
    void exportCancelledLeavesNoFile()
    {
        DemoShop::loginAs("店长");
        auto w = openWindow("TfrmSellClientCollect");
        auto* q = static_cast<TQueryWindow*>(w.get());
        QVERIFY(q->longWork()->wait(30000));
        QString opened;
        openExportedWorkbook = [&opened](const QString& path) {
            opened = path;
            return true;
        };
        g_hold = true; // the export's writing is held from its start
        QARVO_STORY([&](User& u) {
            u.click("输出");
            u.waitUntil("the export's progress", [&] {
                auto* d = QApplication::activeModalWidget();
                return d && d->objectName() == "LongWorkDialog" && d->isVisible();
            });
            u.click("取消");
            u.waitUntil("the export ended", [] { return waitForExports(0); });
        });
        QVERIFY(opened.isEmpty());
        g_hold = false;
        q->act_Export->trigger(); // not held: written and opened
        QVERIFY(waitForExports());
        QVERIFY(QFileInfo::exists(opened));
        QFile::remove(opened);
        openExportedWorkbook = nullptr;
    }

    // "数据备份" held once the copy is written, before it is checked: "取消" leaves no file. Then
    // "数据恢复" of that backup, held while it replaces the data (SQLite: between slices of
    // pages in its one write transaction; PostgreSQL: before pg_restore): "取消" leaves the
    // account set as it was, a bill made after the backup still there.
    void backupAndRestoreCancelled()
    {
        DemoShop::loginAs("admin");
        Database& db = shop->db();
        QTemporaryDir dir;
        const QString file = dir.filePath("demo.cxbak");
        AdminHooks::chooseBackupFile() = [file](QWidget*, bool) { return file; };
        {
            g_hold = true;
            g_holdStep = 2;
            auto w = openWindow("TfrmDataBackUp");
            auto* bar = w->findChild<LongWorkBar*>();
            QARVO_STORY([&](User& u) {
                u.click("...");
                u.click("备份");
                u.waitUntil("the strip with 取消", [&] { return bar->isVisible(); });
                u.check(!u.canClick("备份"), "备份 waits while the backup runs");
                u.waitUntil("the copy written", [&] { return QFileInfo::exists(file + ".part"); });
                u.click("取消");
                u.expectMessage("备份已取消，没有写入备份文件。");
                u.check(u.canClick("备份"), "备份 is back after 取消");
            });
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(!QFileInfo::exists(file + ".part"));
            g_hold = false;
            QARVO_STORY([&](User& u) {
                u.click("备份");
                u.expectMessageStarting("备份成功！", "确定");
            });
            QVERIFY(QFileInfo::exists(file));
        }
        // A unit made after the backup: a restore would take it away.
        db.exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('977','备份后')");
        const qint64 stamp = BackupRestore::restoreStamp(db);
        g_hold = true;
        g_holdStep = TestAccountSet::onPostgres() ? 3 : 5;
        auto w = openWindow("TfrmDataRestore");
        auto* bar = w->findChild<LongWorkBar*>();
        bool restarted = false;
        const auto restart = AdminHooks::restartProgram();
        AdminHooks::restartProgram() = [&] { restarted = true; };
        QARVO_STORY([&](User& u) {
            u.click("...");
            u.click("恢复");
            u.expectMessage("恢复数据，将导致现有数据被覆盖。是否恢复数据?", "是");
            u.waitUntil("the strip with 取消", [&] { return bar->isVisible(); });
            u.click("取消");
            u.expectMessage("恢复已取消，帐套保持原样。");
        });
        QVERIFY(!restarted);
        QCOMPARE(db.scalar("SELECT FChUnitName FROM Bs_Unit WHERE FUnitID='977'").toString(), QString("备份后"));
        QCOMPARE(BackupRestore::restoreStamp(db), stamp);
        db.exec("DELETE FROM Bs_Unit WHERE FUnitID='977'");
        AdminHooks::restartProgram() = restart;
    }

    // A modem that does not answer: the text window stays answering and closes at once.
    void silentModemCostsNoStall()
    {
        DemoShop::loginAs("admin");
        FakeModem modem;
        modem.silent = true;
        shop->db().exec("UPDATE Sys_Company SET FCOM=?", {modem.portName()});
        auto w = openWindow("TfrmSendMessage");
        QARVO_STORY([&](User& u) {
            u.waitUntil("connecting", [] { return Messages::modem().isBusy(); });
            u.fill("手机号码", "13800138000");
            u.check(u.valueBeside("手机号码") == "13800138000", "typed while the modem was asked");
            u.click("退出");
            u.waitUntil("the window closed", [&] { return !w->isVisible(); }, 2000);
        });
        QVERIFY(Messages::modem().waitIdle(30000));
    }
};

QTEST_MAIN(TestLongWorkStories)
#include "tst_longworkstories.moc"
