// Opens every registered window and the main window's six pages offscreen on a demo shop,
// and writes a picture of each to <build>/screens/.
#include "core/DataModule.h"
#include "admin/SetupCommands.h"
#include "admin/TfrmSetup.h"
#include "frameworks/MessageBoxPrompt.h"
#include "frameworks/TfrmLogin.h"
#include "frameworks/TfrmShow.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "core/BillSession.h"
#include "frameworks/TfrmChargeMoney.h"
#include "frontcounter/TfrmPosMain.h"
#include "frontcounter/TfrmPosSellMain.h"
#include "members/TfrmClientExchangeCard.h"
#include "members/TfrmClientMoney.h"
#include "members/TfrmClientPass.h"
#include "members/TfrmClientTime.h"
#include "members/TfrmSellTime.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportData.h"
#include "printing/TfrmPreview.h"
#include "printing/TfrmReport.h"
#include "printing/TfrmReportDesigner.h"
#include "printing/TfrmReportSet.h"
#include "frameworks/WindowRegistry.h"
#include "mainwindow/TfrmMain.h"
#include "repair/TfrmServiceSend.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <memory>

namespace {
// Warnings and errors logged while a window opens; platform noise of the offscreen plugin aside.
QStringList g_logged;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    const bool platform = QByteArray(ctx.category ? ctx.category : "").startsWith("qt.qpa")
        || msg.startsWith(QLatin1String("This plugin does not support"));
    if (type != QtDebugMsg && type != QtInfoMsg && !platform) g_logged << msg;
    g_previous(type, ctx, msg);
}
} // namespace

// Screenshot test whose slots Qt runs in declaration order. mainWindowPages creates m_main, which
// the window rows and listData later use as a parent, so those rows run with a null parent if it
// failed. Every row clears g_logged, opens one window, saves its picture and then requires that
// nothing was logged.
class TestScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;
    // Created in mainWindowPages and kept alive until cleanupTestCase, so windows opened in later
    // rows can be parented to it.
    std::unique_ptr<TfrmMain> m_main;
    QDir m_out{QStringLiteral(QARVO_SCREENS_DIR)};

    // Grabs the widget as currently rendered and writes name.png into m_out. A QVERIFY failure
    // here returns only from save, so the calling row continues but is already marked failed, with
    // the name as the message.
    void save(QWidget* w, const QString& name)
    {
        const QPixmap shot = w->grab();
        QVERIFY2(!shot.isNull(), qPrintable(name));
        QVERIFY2(shot.save(m_out.filePath(name + QStringLiteral(".png"))), qPrintable(name));
    }

private slots:
    // The demo data goes into the account set's database before DM loads the company from it. The
    // handler is installed last, so messages logged during seeding are not collected.
    void initTestCase()
    {
        // mkpath(".") creates m_out itself with any missing parents, and it also succeeds when the
        // directory already exists.
        QVERIFY(m_out.mkpath(QStringLiteral(".")));
        m_set = std::make_unique<TestAccountSet>();
        SetupCommands::seedTemplates(m_set->db());
        SetupCommands::fillDemo(m_set->db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
        DM->CurDatabaseName = QStringLiteral("演示帐套");
        g_previous = qInstallMessageHandler(collect);
    }

    // The original handler is restored before any window is torn down. The main window is
    // destroyed before the account set whose database it was opened on.
    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previous);
        if (m_main) m_main->hide();
        m_main.reset();
        m_set.reset();
    }

    // The prompt stays in scope for the whole page loop, and any prompt recorded in prompt.shown
    // fails the test at the end.
    void mainWindowPages()
    {
        ScriptedPrompt prompt;
        m_main = std::make_unique<TfrmMain>();
        m_main->show();
        m_main->Timer1()->stop(); // no start-up reminder in the pictures
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        // Takes one picture per stacked page, named frmMain-page0, frmMain-page1 and so on.
        // processEvents lets the newly shown page lay out and paint before it is grabbed.
        for (int page = 0; page < m_main->pcMain->count(); ++page) {
            m_main->showPage(page);
            QCoreApplication::processEvents();
            save(m_main.get(), QStringLiteral("frmMain-page%1").arg(page));
        }
        QVERIFY(prompt.shown.isEmpty());
    }

    // Adds one data row per registry entry, tagged with the entry's class name.
    void window_data()
    {
        QTest::addColumn<QString>("className");
        for (const WindowEntry& e : WindowRegistry::all()) QTest::newRow(qPrintable(e.className)) << e.className;
    }

    // Creates the window through its registry factory, shows it, waits briefly, saves its picture
    // and fails on anything logged in between.
    void window()
    {
        QFETCH(QString, className);
        const WindowEntry* entry = WindowRegistry::find(className);
        QVERIFY(entry);
        ScriptedPrompt prompt;
        // The payables detail opens asking for its provider.
        if (className == QLatin1String("TfrmAccountPayList")) prompt.expect(QStringLiteral("查询之前,请先选择供应商!"));
        g_logged.clear();
        // The QPointer becomes null if the window deletes itself, so the visibility check reports
        // this instead of touching a dangling pointer.
        QPointer<QWidget> w;
        try {
            // QFAIL inside the catch returns from the row, so a throwing factory cannot reach the
            // later checks.
            w = entry->create(m_main.get());
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("%1 failed to open: %2").arg(className, QString::fromUtf8(e.what()))));
        }
        QVERIFY(w);
        // A widget created as a child of m_main would be drawn inside the main window; marking it
        // a window lets it be shown, exposed and grabbed on its own.
        if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The 50 ms wait lets work queued by show run, so a window that closes itself in that time
        // is caught by the next check.
        QTest::qWait(50);
        QVERIFY2(w && w->isVisible(), qPrintable(className + QStringLiteral(" closed itself")));
        // Uses the entry's windowKey as the picture name when it is set, otherwise the class name.
        save(w, entry->windowKey.isEmpty() ? className : entry->windowKey);
        // The negative-stock detail shows all its columns without scrolling.
        if (className == QLatin1String("TfrmUnStockAmount"))
            for (auto* grid : w->findChildren<DataGrid*>()) QCOMPARE(grid->view()->horizontalScrollBar()->maximum(), 0);
        // Fails with every collected warning joined one per line.
        QVERIFY2(g_logged.isEmpty(), qPrintable(g_logged.join('\n')));
        w->hide();
        // w is known to be non-null here because the visibility check above passed.
        delete w.data();
    }

    // Windows that are opened with arguments rather than by class name.
    void windowsOpenedWithArguments_data()
    {
        QTest::addColumn<QString>("name");
        // Each name serves both as the row tag and as the picture's file name.
        for (const char* n : {"frmSetup", "frmLogin", "frmShow", "frmPosMain", "frmPosSellMain", "frmChargeMoney",
                              "frmClientMoney", "frmClientTime", "frmSellTime", "frmClientPass", "frmClientExchangeCard",
                              "frmReport", "frmReportSet", "frmPreview", "frmReportDesigner", "frmServiceSend"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void windowsOpenedWithArguments()
    {
        QFETCH(QString, name);
        ScriptedPrompt prompt;
        g_logged.clear();
        // Takes the lowest client ID whose FPassWork is non-empty. If there is none, the
        // frmClientPass row fails, while frmClientExchangeCard still receives the empty ID.
        const QString member = DM->QueryValue(
            QStringLiteral("SELECT MIN(FClientID) FROM Bs_ClientInfo WHERE FPassWork IS NOT NULL AND FPassWork<>''"));
        // Owns the window for this row, so it is deleted when the row ends, including on an early
        // QVERIFY return.
        std::unique_ptr<QWidget> w;
        // Opens the goods window, builds report data named after its DBGridEh1 grid view, and
        // deletes the window once the data has been built. Each call opens a fresh window.
        auto listData = [this] {
            auto* goods = WindowRegistry::find(QStringLiteral("TfrmGoodsInfo"))->create(m_main.get());
            goods->show();
            auto* grid = goods->findChild<DataGrid*>(QStringLiteral("DBGridEh1"));
            ReportData data(ReportDataset::fromView(QStringLiteral("qryMain"), *grid->view()), QStringLiteral("商品管理"));
            delete goods;
            return data;
        };
        // The front desk on demo members: the one with the most visits, one with uses left.
        const QString regular = DM->QueryValue(QStringLiteral(
            "SELECT FClientID FROM S_PosMain WHERE FClientID<>'0' GROUP BY FClientID ORDER BY count(*) DESC, FClientID LIMIT 1"));
        // Picks the lowest client holding any time-list line with uses left, with null amounts
        // counted as 0. A line with amount 10 and a null used amount counts (10 > 0); a line with
        // 10 used out of 10 does not.
        const QString counted = DM->QueryValue(QStringLiteral(
            "SELECT MIN(B.FClientID) FROM S_TimeList A JOIN S_TimeMain B ON A.FBillID=B.FBillID"
            " WHERE coalesce(A.FAmount,0)-coalesce(A.FUseAmount,0)>0"));
        if (name == QLatin1String("frmPosMain")) {
            QVERIFY(!regular.isEmpty());
            auto* d = new TfrmPosMain;
            d->loadMember(regular);
            QVERIFY(d->qryMain->rowCount() > 0);
            w.reset(d);
        } else if (name == QLatin1String("frmPosSellMain")) {
            auto* d = new TfrmPosSellMain;
            QVERIFY(d->setClientID(regular));
            // Two goods the default warehouse holds and a service.
            const QStringList codes = {
                DM->QueryValue(QStringLiteral("SELECT MIN(G.FGoodsCode) FROM Bs_GoodsInfo G JOIN C_StockMain S ON S.FGoodsID=G.FGoodsID"
                                              " WHERE G.FProperty=1 AND S.FAmount>0")),
                DM->QueryValue(QStringLiteral("SELECT MAX(G.FGoodsCode) FROM Bs_GoodsInfo G JOIN C_StockMain S ON S.FGoodsID=G.FGoodsID"
                                              " WHERE G.FProperty=1 AND S.FAmount>0")),
                DM->QueryValue(QStringLiteral("SELECT MIN(FGoodsCode) FROM Bs_GoodsInfo WHERE coalesce(FProperty,0)=0"))};
            // lineCount() - 1 is recomputed for every code, so each entry targets whatever line is
            // last at that moment.
            for (const QString& code : codes) QVERIFY(d->session().enterCode(d->session().lines().lineCount() - 1, QStringLiteral("商品编号"), code));
            w.reset(d);
        } else if (name == QLatin1String("frmChargeMoney")) {
            auto* d = new TfrmChargeMoney;
            d->setAmounts(180, 100);
            w.reset(d);
        } else if (name == QLatin1String("frmClientMoney")) {
            auto* d = new TfrmClientMoney;
            d->setClientID(regular);
            w.reset(d);
        } else if (name == QLatin1String("frmClientTime")) {
            QVERIFY(!counted.isEmpty());
            auto* d = new TfrmClientTime;
            d->setClientID(counted);
            w.reset(d);
        } else if (name == QLatin1String("frmSellTime")) {
            auto* d = new TfrmSellTime;
            QVERIFY(d->setClientID(counted));
            QVERIFY(d->session().lines().lineCount() > 0);
            w.reset(d);
        } else if (name == QLatin1String("frmSetup")) w = std::make_unique<TfrmSetup>(m_out.filePath(QStringLiteral("system.ini")));
        else if (name == QLatin1String("frmLogin")) w = std::make_unique<TfrmLogin>(QStringLiteral("澄序汽车美容维修管理系统"));
        else if (name == QLatin1String("frmShow")) w = std::make_unique<TfrmShow>(QStringLiteral("澄序汽车美容维修管理系统"));
        else if (name == QLatin1String("frmClientPass")) {
            QVERIFY(!member.isEmpty());
            auto* d = new TfrmClientPass;
            d->setClientID(member);
            w.reset(d);
        } else if (name == QLatin1String("frmClientExchangeCard")) {
            auto* d = new TfrmClientExchangeCard;
            d->setClientID(member);
            w.reset(d);
        } else if (name == QLatin1String("frmReport")) {
            auto* d = new TfrmReport;
            d->setWindow(QStringLiteral("frmBuyMain"), {});
            w.reset(d);
        } else if (name == QLatin1String("frmReportSet")) w = std::make_unique<TfrmReportSet>(QStringLiteral("frmPosSellMain"));
        else if (name == QLatin1String("frmPreview"))
            w = std::make_unique<TfrmPreview>(DefaultTemplates::listTemplate(), listData(), DefaultTemplates::kListName);
        else if (name == QLatin1String("frmServiceSend")) {
            // A dispatched demo order (its picture replaces the empty one taken by class name).
            const QString order = DM->QueryValue(QStringLiteral("SELECT MIN(FWXBillID) FROM WX_SendList"));
            QVERIFY(!order.isEmpty());
            auto* d = new TfrmServiceSend;
            d->openBill(order);
            w.reset(d);
        } else if (name == QLatin1String("frmReportDesigner"))
            w = std::make_unique<TfrmReportDesigner>(DefaultTemplates::listTemplate(), listData(), DefaultTemplates::kListName);
        // w is still empty if the name matched no branch, so a newly listed name without a branch
        // fails here.
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::qWait(50);
        QVERIFY2(w->isVisible(), qPrintable(name + QStringLiteral(" closed itself")));
        save(w.get(), name);
        QVERIFY2(g_logged.isEmpty(), qPrintable(g_logged.join('\n')));
        // Only hides the window; the unique_ptr deletes it as the row returns.
        w->hide();
    }

    // A multi-line message as the production message box shows it.
    void messageBox()
    {
        // MessageBoxPrompt::show blocks in the box's modal loop, so this timer fires inside that
        // loop. It grabs the active modal box and clicks its default button, which ends the show
        // call and lets the row finish.
        QTimer::singleShot(100, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            save(box, QStringLiteral("msgPriceRise"));
            box->defaultButton()->click();
        });
        MessageBoxPrompt().show(QStringLiteral("系统信息"),
                                QStringLiteral("以下商品进货价比上次高：\r\r全合成机油 上次进货价：100.00 元   本次进货价：120.00 元\r"
                                               "刹车片 上次进货价：80.00 元   本次进货价：95.00 元\r\r是否保存？"),
                                Prompt::Question, Prompt::YesNoButtons);
    }
};

// Creates the QApplication and runs the private slots of TestScreens in order, with each _data
// slot feeding its matching test.
QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
