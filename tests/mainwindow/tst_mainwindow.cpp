// The back-office main window: its actions and their rights, the menus and pages, OpenBill,
// the closing question, the timers and their hooks, help and the about window.
#include "admin/TfrmAbout.h"
#include "core/BillKinds.h"
#include "core/DataModule.h"
#include "frameworks/BillOpener.h"
#include "frameworks/MainHooks.h"
#include "frameworks/WindowRegistry.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/TfrmMain.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// What a stand-in window saw when it was displayed.
struct Opened {
    // Name the window reports: the registered class name for ProbeDialog, and always "TfrmPosMain"
    // for ProbeMainWindow, since only that registration builds it.
    QString className;
    // Bill handed over through setOpenBill before the showing; empty when none was set, and always
    // empty for ProbeMainWindow.
    QString billID;
    // parentWidget() at the moment of showing. The tests compare it with the main window, or with
    // nullptr when OpenBill runs without one.
    QWidget* owner;
    // isModal() for a dialog; for the main-window probe, true only when its modality is
    // Qt::ApplicationModal.
    bool modal;
};
// Each showing is appended in order, so its index matches the order the buttons were clicked. init
// clears it before every test.
QList<Opened> g_opened;
// Number of probe windows now constructed. cleanup requires it back at zero, so every window an
// action opened must also have been destroyed.
int g_alive = 0;

// A bill or function dialog that records its showing and closes itself at once.
class ProbeDialog : public QDialog, public OpensBill {
public:
    // Counts itself alive and keeps the class name it was built under, so g_opened says which
    // registration produced it.
    ProbeDialog(const QString& cls, QWidget* owner) : QDialog(owner), m_cls(cls) { ++g_alive; }
    // Pairs with the constructor's increment; a window left undeleted keeps g_alive above zero and
    // fails cleanup.
    ~ProbeDialog() override { --g_alive; }
    // Only stores the id. showEvent copies m_bill into the record, which shows whether the id
    // arrived before or after the window was shown.
    void setOpenBill(const QString& billID) override { m_bill = billID; }

protected:
    // Records the showing, then queues its own acceptance, so an opener blocked in exec() gets
    // control back without the test touching the dialog.
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        g_opened.append({m_cls, m_bill, parentWidget(), isModal()});
        // A zero-delay single shot runs after the current event has been handled, so the showing
        // completes and is recorded before accept() ends the dialog.
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    QString m_cls, m_bill;
};

// A function window that is not a dialog (the front counter is a main window).
class ProbeMainWindow : public QMainWindow {
public:
    // Counts itself alive like ProbeDialog; it has no setOpenBill, so its record's bill stays
    // empty.
    explicit ProbeMainWindow(QWidget* owner) : QMainWindow(owner) { ++g_alive; }
    ~ProbeMainWindow() override { --g_alive; }

protected:
    void showEvent(QShowEvent* e) override
    {
        QMainWindow::showEvent(e);
        // There is no exec() here, so modality is read from windowModality(): only
        // application-modal counts, which is what buttonsOpenTheirWindowsModally expects of the
        // front counter.
        g_opened.append({QStringLiteral("TfrmPosMain"), {}, parentWidget(), windowModality() == Qt::ApplicationModal});
        // Closing is deferred like the dialog's accept. That test expects g_alive back at zero
        // once the click returns, so the opener must free the window after it closes.
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

// Points the window classes used by actions and bill kinds at probe factories, so triggering them
// creates probes that record themselves instead of real windows.
void registerProbes()
{
    // The five dialog classes the tests open: purchase, sale, settlement, password change and
    // stocktaking.
    for (const char* cls : {"TfrmBuyMain", "TfrmSellMain", "TfrmFootMain", "TfrmPassEdit", "TfrmStockCheckMain"}) {
        const QString name = QString::fromLatin1(cls);
        // The second field is the class name without its leading character, e.g. "TfrmBuyMain"
        // gives "frmBuyMain". The lambda captures name by value, so each factory reports its own
        // class.
        WindowRegistry::add({name, name.mid(1), [name](QWidget* owner) -> QWidget* { return new ProbeDialog(name, owner); }});
    }
    // The front counter is registered separately because it is a main window, not a dialog.
    WindowRegistry::add({QStringLiteral("TfrmPosMain"), QStringLiteral("frmPosMain"),
                         [](QWidget* owner) -> QWidget* { return new ProbeMainWindow(owner); }});
    // Settled bills open from their query, so the query's right governs.
    if (!BillKinds::byOpenKind(QStringLiteral("结算单")))
        BillKinds::add([] {
            BillKind k;
            k.openBillKind = QStringLiteral("结算单");
            // Module of the bill itself. The openBill rows show that holding only this right is
            // refused.
            k.moduleID = QStringLiteral("WX013");
            // Module whose right governs opening; a role holding only WX014 gets the settlement
            // window.
            k.openModuleID = QStringLiteral("WX014");
            k.className = QStringLiteral("TfrmFootMain");
            return k;
        });
}

// A role holding every function of the given modules; the user is switched to it.
void useRole(const QString& roleID, const QStringList& modules)
{
    // Inserts the role, then one Sys_Right row per function list entry of each module, all marked
    // selected. With an empty list the role has no rights at all.
    Database& db = DM->AdoConn();
    db.exec(QStringLiteral("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,?,'')"),
            {roleID, QStringLiteral("测试角色") + roleID});
    for (const QString& m : modules)
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FListID FROM Sys_ModuleList WHERE FModuleID=?"), {m}))
            db.exec(QStringLiteral("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect,FRemark) VALUES(?,?,?,1,'')"),
                    {roleID, m, r.value(0)});
    // Set last, after the rights exist; rights checks made afterwards use this role.
    DM->CurRoleID = roleID;
}

// Runs `act` on the next modal window once it is up; returns its class name through `seen`.
void onModal(QString* seen, const std::function<void(QWidget*)>& act)
{
    // Polls every 10 ms because the window under test opens through a blocking call. The timer
    // still fires inside that call's nested event loop.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, seen, act] {
        QWidget* w = QApplication::activeModalWidget();
        // Keeps polling until a modal window is both present and visible, so act never runs on one
        // still being set up.
        if (!w || !w->isVisible()) return;
        poll->stop();
        // The timer stops and is freed at the first match, so act runs once, for the first modal
        // window only.
        poll->deleteLater();
        *seen = QString::fromLatin1(w->metaObject()->className());
        // act runs after the poll has stopped; if it closes the window, a later modal is not
        // caught by this poll.
        act(w);
    });
    poll->start();
}

// Expected menu bar; "~" marks an item present but hidden.
const QList<QPair<QString, QString>> kMenus = {
    {"系统维护", "act_Sys007 act_Sys001 - act_Sys005 act_Sys006 - act_Sys002 act_Sys010 act_Sys011 - mnuExit"},
    {"基本资料", "act_Base005 act_Base004 act_Base007 - act_Base001 act_Base006 act_Base008"},
    {"会员管理", "act_Base002 act_Base003 - act_Sell001"},
    {"维修管理", "act_WX011 act_WX001 act_WX013 act_WX002 act_WX003 - act_WX012 act_WX004 act_WX014 - act_WX005 "
                 "act_WX006 act_WX007 act_WX008 act_WX009 act_WX010"},
    {"销售管理", "act_Sell002 act_Sell003 act_Sell004 - act_Sell005 act_Sell006 - act_Sell007 act_Sell011 act_Sell008 - "
                 "act_Sell009 act_Sell012 act_Sell010"},
    {"采购管理", "act_Buy001 act_Buy002 act_Buy003 - act_Buy004 act_Buy005"},
    {"仓库管理", "act_Stock003 act_Stock001 act_Stock002 act_Stock004 act_Stock006 act_Stock007 - act_Stock008 "
                 "act_Stock009 act_Stock010 act_Stock011"},
    {"帐务管理", "act_Buy003 act_Sell004 act_finance001 act_finance002 act_finance003 - act_Buy005 act_Sell006"},
    {"提醒管理", "act_Sys003 act_Sys004 act_Sys008 act_Sys009"},
    {"统计报表", "act_Tj001 act_Tj002 act_Tj003 act_Tj004 - act_Tj005 act_Tj006 act_Tj007 act_Tj008 act_Tj009 - "
                 "act_Tj010 act_Tj011 act_Tj022 act_Tj023 - act_Tj012 act_Tj013 - act_Tj014 act_Tj015 act_Tj016 act_Tj021"},
    {"帮助", "mnuHelp mnuAbout"},
};

// One token per menu entry: "-" for a separator, otherwise the action's objectName, with "~" in
// front when hidden. A hidden act_X followed by a separator gives "~act_X -". Tokens are joined by
// single blanks to match kMenus exactly.
QString describe(QMenu* menu)
{
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isVisible() ? QString() : QStringLiteral("~")) + (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return items.join(' ');
}

} // namespace

// Checks the back-office main window against MainActions' tables and rights, and against the hooks
// in MainHooks. Probe windows and ScriptedPrompt answers stand in for user interaction, and each
// test gets a fresh TestAccountSet.
class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;
    // Holds the about window's ini file and the help files; it lives for the whole test case.
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        // Must run before any TfrmMain is built, so actions whose class now has a factory are
        // enabled.
        registerProbes();
        // Redirects the about window's settings into the temporary dir; init deletes the file, so
        // each test starts without one.
        TfrmAbout::iniPathOverride = m_tmp.filePath(QStringLiteral("abount.ini"));
        // No external program is launched; returning true reports the URL as handled.
        TfrmMain::openUrl = [](const QUrl&) { return true; };
    }
    void init()
    {
        // Fresh account set per test; rows inserted by useRole go away with it in cleanup.
        m_set = std::make_unique<TestAccountSet>();
        g_opened.clear();
        QFile::remove(TfrmAbout::iniPathOverride);
        // Cleared so the shipped manual path applies unless a test sets its own.
        TfrmMain::helpFileOverride.clear();
    }
    void cleanup()
    {
        // Hooks are reset because tests assign lambdas that capture their own locals, which are
        // gone once the test returns.
        MainHooks::startupReminder() = nullptr;
        MainHooks::sendReminderMessages() = nullptr;
        m_set.reset();
        QCOMPARE(g_alive, 0); // every function window was freed
    }

    void actionTable()
    {
        const QList<ActionDef>& actions = MainActions::all();
        // Exact count of the action table; adding or removing an action must update it.
        QCOMPARE(actions.size(), 86);
        QSet<QString> names;
        for (const ActionDef& a : actions) {
            names.insert(a.name);
            // The module id is the action name after "act_": act_Buy001 gives Buy001. act_Sys007,
            // changing the own password, has no module, which is why it needs no right.
            QCOMPARE(a.moduleID, a.name == QLatin1String("act_Sys007") ? QString() : a.name.mid(4));
            QVERIFY(!a.category.isEmpty() && !a.caption.isEmpty() && a.className.startsWith(QLatin1String("Tfrm")));
        }
        // Equal sizes mean no two actions share a name.
        QCOMPARE(names.size(), actions.size());

        // Everything is offered somewhere; the payables summary and detail from the accounts
        // page's links that name them.
        QSet<QString> placed(MainActions::quickButtons().begin(), MainActions::quickButtons().end());
        // Collects every place an action can be reached: quick buttons, menu items, page buttons
        // and page links.
        for (const MenuDef& m : MainActions::menus()) placed.unite(QSet<QString>(m.items.begin(), m.items.end()));
        for (const PageDef& p : MainActions::pages()) {
            for (const PageButtonDef& b : p.buttons) placed.insert(b.action);
            for (const PageLinkDef& l : p.links) placed.insert(l.action);
        }
        // QVERIFY2 names the action that is offered nowhere.
        for (const ActionDef& a : actions) QVERIFY2(placed.contains(a.name), qPrintable(a.name));
        for (const PageDef& p : MainActions::pages())
            for (const PageLinkDef& l : p.links) {
                if (l.caption == QLatin1String("·应付款汇总")) QCOMPARE(l.action, QString("act_Tj017"));
                if (l.caption == QLatin1String("·应付款明细")) QCOMPARE(l.action, QString("act_Tj018"));
            }

        ScriptedPrompt prompt;
        TfrmMain main;
        // Menu bar entries are compared in order, caption first, then the describe() string of
        // their items.
        const QList<QAction*> menus = main.menuBar()->actions();
        QCOMPARE(menus.size(), kMenus.size());
        for (int i = 0; i < kMenus.size(); ++i) {
            QCOMPARE(menus.at(i)->text(), kMenus.at(i).first);
            QCOMPARE(describe(menus.at(i)->menu()), kMenus.at(i).second);
        }
        QCOMPARE(main.action("act_Sys009")->text(), QStringLiteral("短信群发日志"));
        // Each action carries its category as a dynamic property.
        QCOMPARE(main.action("act_Sell003")->property("category").toString(), QStringLiteral("销售管理"));

        // Page 3 shows the purchase and sales bills as goods in and out.
        auto* in = main.pcMain->widget(3)->findChild<QToolButton*>("btn_act_Buy001");
        auto* out = main.pcMain->widget(3)->findChild<QToolButton*>("btn_act_Sell002");
        QVERIFY(in && out);
        // Page buttons have their own captions, not the action's text.
        QCOMPARE(in->text(), QStringLiteral("入库开单"));
        QCOMPARE(out->text(), QStringLiteral("出库开单"));
        QCOMPARE(main.pcMain->widget(0)->findChild<QLabel*>("header")->text(), QStringLiteral("功能选项>>维修管理"));
        QCOMPARE(main.pcMain->widget(5)->findChild<QLabel*>("lnk_act_Sys009")->property("caption").toString(),
                 QStringLiteral("·短信发送日志"));

        // A window not built yet leaves its action, buttons and links disabled.
        QVERIFY(!WindowRegistry::find("TfrmGoodsInfo") || main.action("act_Base005")->isEnabled());
        // Each check depends on whether the window is registered, so it holds both before and
        // after that window exists.
        if (!WindowRegistry::find("TfrmGoodsInfo")) {
            QVERIFY(!main.findChild<QToolButton*>("btn_act_Base005")->isEnabled());
        }
        if (!WindowRegistry::find("TfrmSellBusiness")) {
            QVERIFY(!main.pcMain->widget(0)->findChild<QLabel*>("lnk_act_Tj009")->isEnabled());
        }
        // Enabled because registerProbes registered TfrmBuyMain.
        QVERIFY(main.action("act_Buy001")->isEnabled());
        QVERIFY(in->isEnabled());
    }

    void noRightsRefusedEverywhere()
    {
        // Role "9" has no modules, hence no right at all.
        useRole(QStringLiteral("9"), {});
        TfrmMain::helpFileOverride = m_tmp.filePath(QStringLiteral("manual.html"));
        // Opening for writing creates an empty file, enough for the help file to count as
        // existing.
        QFile(TfrmMain::helpFileOverride).open(QIODevice::WriteOnly);
        QList<QUrl> opened;
        // Kept so the shared hook can be restored at the end.
        const auto keepOpenUrl = TfrmMain::openUrl;
        TfrmMain::openUrl = [&opened](const QUrl& url) { opened << url; return true; };

        ScriptedPrompt prompt;
        TfrmMain main;
        // The whole menu is there, whatever the role.
        // (A hidden action is disabled with it: the promotion entries are present but hidden.)
        for (const ActionDef& a : MainActions::all())
            if (main.action(a.name)->isVisible()) QCOMPARE(main.action(a.name)->isEnabled(), MainActions::available(a));

        int refused = 0;
        for (const ActionDef& a : MainActions::all()) {
            // Skipped because changing the own password needs no right; it is checked below.
            if (a.name == QLatin1String("act_Sys007")) continue;
            // Expected before running: the refusal prompt appears during runAction and takes the
            // next scripted answer.
            prompt.expect(QStringLiteral("您没有该窗口的进入权限！"));
            main.runAction(a.name);
            ++refused;
        }
        // The picture buttons go the same way.
        prompt.expect(QStringLiteral("您没有该窗口的进入权限！"));
        // A page button goes through the same rights check as its action.
        main.pcMain->widget(3)->findChild<QToolButton*>("btn_act_Buy001")->click();
        ++refused;
        QVERIFY(g_opened.isEmpty());
        QVERIFY(prompt.allAnswered());
        // Exactly one refusal per action tried plus the button, and nothing else was shown.
        QCOMPARE(prompt.shown.size(), refused);
        for (const ScriptedPrompt::Shown& s : prompt.shown) {
            QCOMPARE(s.caption, QStringLiteral("系统信息"));
            QCOMPARE(s.icon, Prompt::Warning);
        }

        // Changing the own password, the manual and the about window need no right.
        main.action("act_Sys007")->trigger();
        // The password dialog opened, owned by the main window.
        QCOMPARE(g_opened.size(), 1);
        QCOMPARE(g_opened.first().className, QStringLiteral("TfrmPassEdit"));
        QCOMPARE(g_opened.first().owner, &main);
        main.action("mnuHelp")->trigger();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(TfrmMain::helpFileOverride)});
        // Without a program for it the manual opens inside.
        auto desktop = TfrmMain::openUrl;
        // Returning false means no program handled the file, so the main window falls back to its
        // own viewer.
        TfrmMain::openUrl = [](const QUrl&) { return false; };
        QString viewer;
        // Registered before triggering because the viewer opens modally and the trigger blocks
        // until it closes.
        onModal(&viewer, [](QWidget* w) {
            QVERIFY(w->findChild<QTextBrowser*>(QStringLiteral("txtHelp")));
            w->close();
        });
        main.action("mnuHelp")->trigger();
        QCOMPARE(viewer, QStringLiteral("QDialog"));
        TfrmMain::openUrl = desktop;
        QString about;
        // A double click closes the about window, as aboutWindow shows.
        onModal(&about, [](QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); });
        main.action("mnuAbout")->trigger();
        QCOMPARE(about, QStringLiteral("TfrmAbout"));
        // None of the three no-right functions added a prompt.
        QCOMPARE(prompt.shown.size(), refused);
        TfrmMain::openUrl = keepOpenUrl;
    }

    void buttonsOpenTheirWindowsModally()
    {
        ScriptedPrompt prompt;
        TfrmMain main;
        main.show();
        // Stopped so its timeout cannot run during the clicks.
        main.Timer1()->stop();
        // Page 3 holds the purchase and sale buttons.
        main.showPage(3);
        main.pcMain->widget(3)->findChild<QToolButton*>("btn_act_Buy001")->click();
        main.pcMain->widget(3)->findChild<QToolButton*>("btn_act_Sell002")->click();
        // A quick button opening a window that is not a dialog: modal, freed when closed.
        main.findChild<QWidget*>("topBand")->findChild<QToolButton*>("btn_act_Sell001")->click();
        // Each click returns only after its probe closed, so all three showings are recorded by
        // now.
        QCOMPARE(g_opened.size(), 3);
        const QStringList expected = {"TfrmBuyMain", "TfrmSellMain", "TfrmPosMain"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g_opened.at(i).className, expected.at(i));
            QCOMPARE(g_opened.at(i).owner, &main);
            QVERIFY(g_opened.at(i).modal);
        }
        // Every window opened by the three clicks has already been freed.
        QCOMPARE(g_alive, 0);
        QVERIFY(prompt.shown.isEmpty());
        main.hide();
    }

    void openBill_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("billID");
        QTest::addColumn<QStringList>("modules"); // rights of the role; "*" = administrator
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("window");
        const QStringList admin = {"*"};
        // Empty kind: nothing opens and nothing is asked.
        QTest::newRow("empty kind") << "" << "B-1" << admin << false << "";
        QTest::newRow("empty bill") << "结算单" << "" << admin << false << "";
        QTest::newRow("unknown kind") << "结帐单" << "B-1" << admin << false << "";
        // The kind is matched exactly, so a trailing blank finds no bill kind.
        QTest::newRow("kind differs by a blank") << "结算单 " << "B-1" << admin << false << "";
        QTest::newRow("purchase bill") << "采购进货" << "CG-7" << admin << false << "TfrmBuyMain";
        // Holding only WX013, the bill's own module, is refused, because opening checks
        // openModuleID WX014.
        QTest::newRow("settlement needs its query's right") << "结算单" << "JS-1" << QStringList{"WX013"} << true << "";
        QTest::newRow("settlement with the query's right") << "结算单" << "JS-1" << QStringList{"WX014"} << false << "TfrmFootMain";
        QTest::newRow("stocktaking bill") << "仓库盘点" << "PD-1" << admin << false << "TfrmStockCheckMain";
    }

    void openBill()
    {
        QFETCH(QString, kind);
        QFETCH(QString, billID);
        QFETCH(QStringList, modules);
        QFETCH(bool, refused);
        QFETCH(QString, window);
        // Administrator rows keep the default user; the others switch to role "7" with just the
        // listed modules.
        if (modules != QStringList{"*"}) useRole(QStringLiteral("7"), modules);
        if (WindowRegistry::find("TfrmStockCheckMain") && window.isEmpty() && kind == QStringLiteral("仓库盘点"))
            QSKIP("the stock-check window exists now");
        ScriptedPrompt prompt;
        if (refused) prompt.expect(QStringLiteral("您没有该窗口的进入权限！"));
        OpenBill(kind, billID); // no main window, as at the front counter
        QVERIFY(prompt.allAnswered());
        if (window.isEmpty()) {
            QVERIFY(g_opened.isEmpty());
            return;
        }
        QCOMPARE(g_opened.size(), 1);
        QCOMPARE(g_opened.first().className, window);
        QCOMPARE(g_opened.first().billID, billID); // handed over before the window was shown
        // No owner, since OpenBill is called without a main window.
        QCOMPARE(g_opened.first().owner, nullptr);
        QVERIFY(g_opened.first().modal);
    }

    void closingQuestion_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("yes");
        // Three ways to close, each answered No and then Yes: six rows.
        for (const char* way : {"title bar", "exit button", "menu"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, No").arg(way))) << QString::fromUtf8(way) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, Yes").arg(way))) << QString::fromUtf8(way) << true;
        }
    }

    void closingQuestion()
    {
        QFETCH(QString, way);
        QFETCH(bool, yes);
        ScriptedPrompt prompt;
        TfrmMain main;
        main.show();
        main.Timer1()->stop();
        // The scripted answer decides whether the window may close.
        prompt.expect(QStringLiteral("是否退出本系统?"), yes ? Prompt::Yes : Prompt::No);
        if (way == QLatin1String("title bar")) main.close();
        else if (way == QLatin1String("exit button")) main.findChild<QToolButton*>("btnExit")->click();
        else main.action("mnuExit")->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.first().caption, QStringLiteral("系统提示"));
        QCOMPARE(prompt.shown.first().buttons, Prompt::YesNoButtons);
        // No keeps the window open; Yes lets it close.
        QCOMPARE(main.isVisible(), !yes);
        main.hide();
    }

    void layoutAndStatusBar()
    {
        // Shown in the status bar's account-set field below.
        DM->CurDatabaseName = QStringLiteral("总店");
        ScriptedPrompt prompt;
        TfrmMain main;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Full screen width, with 30 pixels of height left free.
        QCOMPARE(main.size(), QSize(screen.width(), screen.height() - 30));
        main.show();
        main.Timer1()->stop();
        QCOMPARE(main.windowTitle(), QStringLiteral("澄序汽车美容维修管理系统"));
        QCOMPARE(main.currentPage(), 0);
        main.findChild<QToolButton*>("btnDay")->click();
        // btnDay switches to page 5.
        QCOMPARE(main.currentPage(), 5);
        for (auto [name, text] : {std::pair{"stbWelcome", "欢迎使用澄序软件！"}, {"stbDatabase", "帐套名称：总店"},
                                  {"stbUser", "登录用户名：admin"}})
            QCOMPARE(main.findChild<QLabel*>(name)->text(), QString::fromUtf8(text));
        QVERIFY(QRegularExpression("^登录时间：\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")
                    .match(main.findChild<QLabel*>("stbLoginTime")->text()).hasMatch());
        auto* clock = main.findChild<QLabel*>("stbClock");
        const QRegularExpression clockText("^系统时间：\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
        QVERIFY(clockText.match(clock->text()).hasMatch());
        const QString before = clock->text();
        // The clock keeps ticking with Timer1 stopped, so it is driven by something else. Its text
        // must change within 2.5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(clock->text() != before, 2500);
        QVERIFY(clockText.match(clock->text()).hasMatch());
        const QList<QToolButton*> quick = main.findChild<QWidget*>("topBand")->findChildren<QToolButton*>();
        QCOMPARE(quick.size(), 8); // seven functions and the exit
        for (QToolButton* b : quick) {
            QCOMPARE(b->size(), QSize(65, 50));
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        }
        QVERIFY(prompt.shown.isEmpty());
        main.hide();
    }

    void startupReminder_data()
    {
        QTest::addColumn<QStringList>("modules");
        // How often the startup reminder hook should run for the role.
        QTest::addColumn<int>("calls");
        QTest::newRow("administrator") << QStringList{"*"} << 1;
        QTest::newRow("holds the reminder right") << QStringList{"Sys004"} << 1;
        QTest::newRow("without the reminder right") << QStringList{"Sys003", "Base002"} << 0;
    }

    void startupReminder()
    {
        QFETCH(QStringList, modules);
        QFETCH(int, calls);
        if (modules != QStringList{"*"}) useRole(QStringLiteral("6"), modules);
        int called = 0;
        QWidget* owner = nullptr;
        // The hook counts its calls and remembers the window passed to it.
        MainHooks::startupReminder() = [&](QWidget* w) { ++called; owner = w; };
        ScriptedPrompt prompt;
        TfrmMain main;
        QTest::qWait(1200); // nothing before the window is shown
        QCOMPARE(called, 0);
        main.show();
        QTest::qWait(600);
        QCOMPARE(called, 0);
        // 2.4 seconds after showing, the hook has run once, or not at all without the right.
        QTest::qWait(1800); // once, about a second after showing
        QCOMPARE(called, calls);
        if (calls) QCOMPARE(owner, &main);
        main.hide();
        // Showing the same window again does not call it a second time.
        main.show();
        QTest::qWait(1200);
        QCOMPARE(called, calls);
        main.hide();
    }

    void sendTimer()
    {
        ScriptedPrompt prompt;
        QVERIFY(!MainHooks::sendTimerRunning());
        MainHooks::setSendTimer(true); // no main window: nothing to start
        // With FSend=0 the window does not start its send timer.
        DM->ExecSQL(QStringLiteral("UPDATE Sys_Company SET FSend=0"));
        {
            TfrmMain main;
            main.show();
            main.Timer1()->stop();
            QVERIFY(!main.Send()->isActive());
            main.hide();
        }
        DM->ExecSQL(QStringLiteral("UPDATE Sys_Company SET FSend=1"));
        {
            int passes = 0;
            MainHooks::sendReminderMessages() = [&] { ++passes; };
            TfrmMain main;
            main.show();
            main.Timer1()->stop();
            QVERIFY(main.Send()->isActive());
            // 300000 ms: sends every five minutes.
            QCOMPARE(main.Send()->interval(), 300000);
            QVERIFY(MainHooks::sendTimerRunning());
            MainHooks::setSendTimer(false); // the settings window unticking automatic sending
            QVERIFY(!main.Send()->isActive());
            // Shortened before restarting so passes build up quickly. Two passes show the timer
            // repeats and calls the hook each time.
            main.Send()->setInterval(20);
            MainHooks::setSendTimer(true);
            QTRY_VERIFY(passes >= 2);
            main.hide();
        }
        // The window that owned the timer is gone, so nothing is reported running.
        QVERIFY(!MainHooks::sendTimerRunning());
        // With no company row at all, the send timer stays off too.
        DM->ExecSQL(QStringLiteral("DELETE FROM Sys_Company"));
        {
            TfrmMain main;
            main.show();
            main.Timer1()->stop();
            QVERIFY(!main.Send()->isActive());
            main.hide();
        }
    }

    void help()
    {
        // The build ships the manual next to the programs.
        QVERIFY2(QFile::exists(TfrmMain::helpFile()), qPrintable(TfrmMain::helpFile()));
        ScriptedPrompt prompt;
        TfrmMain main;
        int opened = 0;
        const auto keepOpenUrl = TfrmMain::openUrl;
        TfrmMain::openUrl = [&opened](const QUrl&) { ++opened; return true; };
        // Points at a file that does not exist in the temporary dir.
        TfrmMain::helpFileOverride = m_tmp.filePath(QStringLiteral("missing/index.html"));
        prompt.expect(QStringLiteral("帮助文件不存在！"));
        main.action("mnuHelp")->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.first().caption, QStringLiteral("系统提示"));
        QCOMPARE(prompt.shown.first().icon, Prompt::Warning);
        // openUrl is never reached when the file is missing.
        QCOMPARE(opened, 0);
        TfrmMain::openUrl = keepOpenUrl;
    }

    void aboutWindow()
    {
        const QString path = TfrmAbout::iniPathOverride;
        {
            TfrmAbout about;
            // Building the about window creates the ini with six empty keys in group "abount".
            QVERIFY(QFile::exists(path));
            QSettings ini(path, QSettings::IniFormat);
            ini.beginGroup("abount");
            QCOMPARE(ini.childKeys().size(), 6);
            for (const char* key : {"Phone", "Fax", "Web", "QQ", "LinkMan", "Mobile"})
                QVERIFY2(ini.contains(key) && ini.value(key).toString().isEmpty(), key);
            QVERIFY(about.QQ->text().isEmpty());
        }
        {
            // Written in its own block so QSettings saves the values when it goes out of scope,
            // before the next TfrmAbout reads them.
            QSettings ini(path, QSettings::IniFormat);
            ini.beginGroup("abount");
            ini.setValue("QQ", "800123456");
            ini.setValue("Web", "www.example.cn");
            ini.setValue("Mobile", "13800000000");
            ini.setValue("LinkMan", "张师傅");
            ini.setValue("Phone", "0571-1234567");
        }
        TfrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("关于"));
        // The version label is fixed, not read from the ini.
        QCOMPARE(about.lblVersion->text(), QStringLiteral("V10"));
        QCOMPARE(about.QQ->text(), QStringLiteral("800123456"));
        QCOMPARE(about.Web->text(), QStringLiteral("www.example.cn"));
        QCOMPARE(about.Mobile->text(), QStringLiteral("13800000000"));
        QCOMPARE(about.LinkMan->text(), QStringLiteral("张师傅"));
        QCOMPARE(about.Phone->text(), QStringLiteral("0571-1234567"));
        about.show();
        // Among these, only QQ shows; Phone stays hidden even with a value, and Fax is empty.
        QVERIFY(about.QQ->isVisible() && !about.Phone->isVisible() && !about.Fax->isVisible());
        // A double click anywhere on the window accepts it.
        QTest::mouseDClick(&about, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

// Builds main(), which creates the application and runs every private slot in order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
