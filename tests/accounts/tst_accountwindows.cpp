/*
 * Checks the account statistic windows and the other income and expense windows against a demo
 * shop database that initTestCase builds once and every slot then shares. Windows are created by
 * class name through WindowRegistry. A slot sets their dates and partners, runs the query with
 * btnQueryClick and waits on longWork before it reads qryMain or the grid. Balances are checked
 * against the account stored procedures and the open lists from UnPay. ScriptedPrompt records and
 * answers each message box. ModalScript hands each modal window, in the order they open, to the
 * next queued callback.
 */
#include "accounts/AccountWindows.h"
#include "accounts/TOtherMoneyWindow.h"
#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "database/UnPay.h"
#include "database/accounts/AccountProcedures.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/TListEditDialog.h"
#include "frameworks/statistics/PartnerBox.h"
#include "frameworks/statistics/TStatWindow.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <cmath>

// The accounts windows on the demo shop: every declaration opens and shows rows, the
// balances agree with the payment pickers, the filters pass what they say, the detail
// windows want their partner, the drill-down follows the entry right; other income and
// expense with their dialog and opening amount.
class TestAccountWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;

    // All dates in these tests come from the database server's date as an ISO string, so the
    // periods follow the database clock and not the test machine's.
    static QString today() { return DM->GetServerDate(); }
    // QDate::addMonths clamps to the last valid day, so a 31st moved back into a 30-day month
    // becomes the 30th.
    static QString monthsAgo(int n) { return QDate::fromString(today(), Qt::ISODate).addMonths(-n).toString(Qt::ISODate); }

    template <class W = TStatWindow>
    static std::unique_ptr<W> open(const QString& cls)
    {
        // An unknown class name, or a window that qobject_cast cannot turn into W, gives an empty
        // pointer, which the callers then check with QVERIFY.
        const WindowEntry* e = WindowRegistry::find(cls);
        if (!e) return {};
        return std::unique_ptr<W>(qobject_cast<W*>(e->create(nullptr)));
    }

    // Gives the first value that DM->QueryValue returns for the SQL; callers check for an empty
    // result themselves.
    static QString firstWith(const QString& sql) { return DM->QueryValue(sql); }
    // Rounds to two decimals, for example 3.14159 → 314.159 → 314 → 3.14; adding 0.0 turns a
    // rounded -0.0 into +0.0.
    static double cents(double v) { return std::round(v * 100.0) / 100.0 + 0.0; }

private slots:
    void initTestCase()
    {
        // Order matters: the account set must exist before the demo data goes into its database,
        // and the company is loaded only after that data is present.
        m_set = std::make_unique<TestAccountSet>();
        SetupCommands::fillDemo(m_set->db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
        // Every screenshot in this file is saved under this directory, so it has to exist before
        // any grab().save call.
        QDir().mkpath(QStringLiteral(QARVO_SCREENS_DIR));
    }
    void cleanupTestCase() { m_set.reset(); }

    void everyWindowShowsRows()
    {
        // Any message box raised while the windows are queried is recorded here, and the slot
        // fails at its end if even one was shown.
        ScriptedPrompt prompt;
        // The busiest provider and member make the fullest pictures.
        const QString provider = firstWith("SELECT FProviderID FROM B_BuyMain GROUP BY FProviderID ORDER BY COUNT(*) DESC, FProviderID");
        // Member id '0' is left out so that the busiest real member is picked; ties on the count
        // go to the lowest id.
        const QString member = firstWith("SELECT FClientID FROM WX_FootMain WHERE FClientID<>'0' GROUP BY FClientID"
                                         " ORDER BY COUNT(*) DESC, FClientID");
        QVERIFY(!provider.isEmpty() && !member.isEmpty());
        for (const StatWindowDef& def : accountWindows()) {
            auto w = open(def.className);
            QVERIFY2(w, qPrintable(def.className));
            w->resize(1024, 560);
            // Only TfrmAccountPayList gets the provider in cxProvider; every other window with
            // that box is cleared, so it lists all providers.
            if (auto* p = w->partnerBox("cxProvider")) p->setPartner(def.className == "TfrmAccountPayList" ? provider : QString());
            // The TxtProviderName and TxtClientCode partners are filled only on windows whose
            // class name ends in "List", because those detail windows refuse to query without a
            // partner.
            if (auto* p = w->partnerBox("TxtProviderName"); p && def.className.endsWith("List")) p->setPartner(provider);
            if (auto* p = w->partnerBox("TxtClientCode"); p && def.className.endsWith("List")) p->setPartner(member);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->FDate->setText(monthsAgo(6));
            w->EDate->setText(today());
            if (auto* s = w->statusBox("cxStatust")) s->setCurrentIndex(1); // what is still open
            w->btnQueryClick();
            // The query runs in the background, and rowCount would be read too early without this
            // wait.
            w->longWork()->wait();
            QVERIFY2(w->qryMain->rowCount() > 0, qPrintable(def.className));
            // Each column with a Sum footer must show the sum of its field over every row,
            // formatted with that column's own format; other footer kinds are skipped.
            for (int c = 0; c < w->DBGridEh1->columnCount(); ++c) {
                const GridColumn& col = w->DBGridEh1->columns().at(c);
                if (col.footerKind != FooterKind::Sum) continue;
                double sum = 0;
                for (int r = 0; r < w->qryMain->rowCount(); ++r) sum += w->qryMain->value(r, col.field).toDouble();
                QCOMPARE(w->DBGridEh1->footerText(c), DisplayFormat::apply(col.format, sum));
            }
            // Each screenshot is named after the window's key, so every window in accountWindows()
            // gives its own file.
            QVERIFY(w->grab().save(QStringLiteral(QARVO_SCREENS_DIR "/") + def.window.windowKey + QStringLiteral("-rows.png")));
        }
        // The failure message is the text of the first prompt that was shown, or empty when none
        // was.
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.isEmpty() ? QString() : prompt.shown.first().text));
    }

    // What the shop owes each provider today and what each member owes or has in credit are
    // what the payment and receipt pickers list as open.
    void balancesAgreeWithThePickers()
    {
        StatQuery q;
        // The period starts at a fixed early date and ends today, so each FEndMoney is the balance
        // as of today.
        q.from = QDate(2000, 1, 1);
        q.to = QDate::fromString(today(), Qt::ISODate);
        // Adds up FUnPayMoney over every open record of one side for one partner.
        auto openSum = [](UnPay::Side side, const QString& partner) {
            UnPay::Filter f;
            f.partner = partner;
            double sum = 0;
            for (const QSqlRecord& r : UnPay::open(DM->AdoConn(), side, f, true)) sum += r.value("FUnPayMoney").toDouble();
            return sum;
        };
        const ProcedureRows providers = sp_B_AccountCollect(DM->AdoConn(), q);
        // With more than three providers the per-row comparison below is not vacuous.
        QVERIFY(providers.rows.size() > 3);
        int owing = 0;
        for (int r = 0; r < providers.rows.size(); ++r) {
            const double end = providers.value(r, "FEndMoney").toDouble();
            QCOMPARE(end, cents(openSum(UnPay::Side::Purchase, providers.value(r, "FProviderID").toString())));
            // A true comparison adds 1, so owing counts the providers with a positive balance, and
            // at least one is required.
            owing += end > 0;
        }
        QVERIFY(owing > 0);
        const ProcedureRows members = sp_S_AccountCollect(DM->AdoConn(), q);
        for (int r = 0; r < members.rows.size(); ++r) {
            const QString id = members.value(r, "FClientID").toString();
            const double card = DM->QueryValue("SELECT FCardMoney FROM Bs_ClientInfo WHERE FClientID=?", {id}).toDouble();
            // A member's balance is card credit minus open sales, rounded to cents; for example a
            // card of 200 with 50.25 still open gives 149.75.
            QCOMPARE(members.value(r, "FEndMoney").toDouble(), cents(card - openSum(UnPay::Side::Sales, id)));
        }
        // The last row of a member's account is its balance.
        const QString member = firstWith("SELECT MIN(FClientID) FROM WX_FootMain");
        // q keeps the same period; only the partner is narrowed, so the detail lines and the
        // single collect row cover the same span.
        q.partnerID = member;
        const ProcedureRows lines = sp_S_AccountList(DM->AdoConn(), q);
        QCOMPARE(lines.value(lines.rows.size() - 1, "FSumMoney").toDouble(),
                 sp_S_AccountCollect(DM->AdoConn(), q).value(0, "FEndMoney").toDouble());
    }

    void filtersPassWhatTheySay()
    {
        ScriptedPrompt prompt;
        StatQuery q;
        auto bills = open("TfrmBillPay");
        QCOMPARE(bills->statusBox("cxStatust")->currentText(), QString("已付"));
        // TfrmBillPay opens on "已付", which sets q.zero; switching to "未付" clears it.
        QVERIFY(bills->buildQuery(q) && q.zero);
        bills->statusBox("cxStatust")->setCurrentText("未付");
        QVERIFY(bills->buildQuery(q) && !q.zero);
        auto recive = open("TfrmBillRecive");
        QCOMPARE(recive->statusBox("cxStatust")->currentText(), QString("已收"));
        recive->statusBox("cxStatust")->setCurrentText("未收");
        // The car number filter must add exactly one search term, and that term is on C.FCarNum.
        recive->box("cxCarNum")->setText("浙A");
        QVERIFY(recive->buildQuery(q) && !q.zero);
        QCOMPARE(q.search.size(), 1);
        QCOMPARE(q.search.first().name(), QString("C.FCarNum"));

        auto collect = open("TfrmProviderAccountCollect");
        collect->show();
        collect->FDate->setText(monthsAgo(24));
        collect->btnQueryClick();
        collect->longWork()->wait();
        // The row count with nothing hidden is kept so the zero filter can be shown to drop rows.
        const int all = collect->qryMain->rowCount();
        QVERIFY(collect->buildQuery(q) && !q.zero);
        collect->checkBox("TxtZero")->setChecked(true);
        QVERIFY(collect->buildQuery(q) && q.zero);
        collect->btnQueryClick();
        collect->longWork()->wait();
        QVERIFY(collect->qryMain->rowCount() < all); // the demo has providers nothing was bought from

        // The member balances open without the all-zero rows (most members have none).
        auto members = open("TfrmClientAccountCollect");
        QVERIFY(members->checkBox("TxtZero")->isChecked());
        QVERIFY(members->buildQuery(q) && q.zero);
        members->show();
        // Showing this window starts its query, so QTRY_VERIFY polls until rows arrive.
        QTRY_VERIFY(members->qryMain->rowCount() > 0);
        for (int r = 0; r < members->qryMain->rowCount(); ++r) {
            bool moved = false;
            for (const char* f : {"FFirstMoney", "FInCardMoney", "FSellMoney", "FReturnMoney", "FPayMoney", "FDisMoney", "FEndMoney"})
                moved = moved || qAbs(members->qryMain->value(r, f).toDouble()) > 0.004;
            QVERIFY2(moved, qPrintable(members->qryMain->value(r, "FClientCode").toString()));
        }
        QVERIFY(prompt.shown.isEmpty());
    }

    void detailWindowsWantTheirPartner()
    {
        ScriptedPrompt prompt;
        // Opening the payables detail queries at once: the message comes over the shown window.
        auto w = open("TfrmAccountPayList");
        // The expectation is set before show() because showing this window starts the query that
        // raises the message.
        prompt.expect("查询之前,请先选择供应商!");
        w->show();
        // The message comes from the event loop after show() returns, so it is still unanswered
        // here, and QTRY_VERIFY then waits for it.
        QVERIFY(!prompt.allAnswered());
        QTRY_VERIFY(prompt.allAnswered());
        // After the refusal, focus is on the provider box and no rows are loaded.
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->partnerBox("cxProvider")));
        QCOMPARE(w->qryMain->rowCount(), 0);

        for (const auto& c : {std::pair<QString, QString>{"TfrmProviderAccountList", "供应商不能为空!"},
                              {"TfrmClientAccountList", "会员卡号不能为空!"}}) {
            auto d = open(c.first);
            const int told = prompt.shown.size();
            d->show();
            // The short wait gives a query started by show() a chance to raise a message, and the
            // count must stay the same.
            QTest::qWait(20);
            QCOMPARE(prompt.shown.size(), told); // these wait for "查询"
            prompt.expect(c.second);
            d->btnQueryClick();
            d->longWork()->wait();
            QVERIFY(prompt.allAnswered());
            QCOMPARE(prompt.shown.last().text, c.second);
        }

        // A typed card number is taken when it names one member.
        auto d = open("TfrmClientAccountList");
        const QString code = firstWith("SELECT MIN(FClientCode) FROM Bs_ClientInfo WHERE FClientID<>'0'");
        // Only the card code is typed as text; the query must turn it into the matching FClientID
        // in the box's value.
        d->partnerBox("TxtClientCode")->setText(code);
        d->FDate->setText(monthsAgo(6));
        d->btnQueryClick();
        d->longWork()->wait();
        QCOMPARE(d->partnerBox("TxtClientCode")->value(),
                 DM->QueryValue("SELECT FClientID FROM Bs_ClientInfo WHERE FClientCode=?", {code}));
        // With a member chosen, the first line of the detail is the "期初" opening line.
        QCOMPARE(d->qryMain->value(0, "FBillType").toString(), QString("期初"));
    }

    void drillDownFollowsTheEntryRight()
    {
        ScriptedPrompt prompt;
        auto w = open("TfrmProviderAccountCollect");
        w->show();
        w->FDate->setText(monthsAgo(3));
        // Rows with all-zero amounts are hidden, so the first row is a provider that has movement.
        w->checkBox("TxtZero")->setChecked(true);
        w->btnQueryClick();
        w->longWork()->wait();
        QVERIFY(w->qryMain->rowCount() > 0);
        const QString provider = w->qryMain->value(0, "FProviderID").toString();
        const double end = w->qryMain->value(0, "FEndMoney").toDouble();
        bool seen = false;
        {
            ModalScript script;
            // The callback runs while the detail window is modal. It checks that the detail got
            // the same start date and provider, and that its last running sum equals the collect
            // row's FEndMoney, then closes the window so openDetail returns.
            script.then([&](QWidget* m) {
                auto* d = qobject_cast<TStatWindow*>(m);
                QVERIFY(d);
                seen = true;
                QCOMPARE(d->objectName(), QString("frmProviderAccountList"));
                QCOMPARE(d->FDate->text(), w->FDate->text());
                QCOMPARE(d->partnerBox("TxtProviderName")->value(), provider);
                QVERIFY(d->qryMain->rowCount() > 0);
                QCOMPARE(d->qryMain->value(d->qryMain->rowCount() - 1, "FSumMoney").toDouble(), end);
                d->close();
            });
            w->openDetail(0);
            // seen proves that a modal window actually opened; without it the callback's checks
            // would never have run.
            QVERIFY(seen);
        }
        // Without the entry right of the detail nothing opens and nothing is said.
        DM->ExecSQL("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName) VALUES('7','出纳')");
        const QString enter = DM->QueryValue("SELECT FListID FROM Sys_ModuleList WHERE FModuleID='Tj012' AND FListName='进入'");
        // Role '7' gets a single selected right, the "进入" entry of module Tj012, and nothing else;
        // setting CurRoleID makes the windows check rights against this role.
        DM->ExecSQL("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) VALUES('7','Tj012',?,1)", {enter.toInt()});
        DM->CurRoleID = "7";
        seen = false;
        {
            ModalScript script;
            script.then([&](QWidget* m) {
                seen = true;
                m->close();
            });
            w->openDetail(0);
            // The wait gives any modal window time to open before the script is destroyed.
            QTest::qWait(30);
        }
        // The administrator's role is restored before the checks, so a failing QVERIFY does not
        // leave role '7' for later slots.
        DM->CurRoleID = "1";
        QVERIFY(!seen);
        QVERIFY(prompt.shown.isEmpty());
    }

    void otherIncomeAndExpense()
    {
        ScriptedPrompt prompt;
        for (const OtherMoneyKind* kind : {&OtherMoneyKind::income(), &OtherMoneyKind::expense()}) {
            auto w = open<TOtherMoneyWindow>(kind->className);
            QVERIFY(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // Opened on today: the opening amount is every item before today.
            QCOMPARE(w->cxBeginDate->text(), today());
            // coalesce gives 0 when no row is dated before today, and the next check needs a
            // positive total from the demo history.
            const double before = DM->QueryValue(QString("SELECT coalesce(SUM(FItemMoney),0) FROM %1 WHERE FDate<?").arg(kind->table),
                                                 {today()})
                                      .toDouble();
            QVERIFY(before > 0);
            // The opening amount is shown with two decimals, for example 1234.5 as "1234.50".
            QCOMPARE(w->cxInit->text(), QString::number(before, 'f', 2));

            // Add: the item, then the amount are required; "保存新增" saves and adds again.
            const int rows = w->qryMain->rowCount();
            ModalScript script;
            // First dialog: an empty save asks for the item, then for the amount, and each time
            // focus goes to the box that is missing. The third save with "保存新增" stores the row and
            // opens a new add dialog, which the second callback leaves with btnExit.
            script.then([&](QWidget* m) {
                auto* d = qobject_cast<TListEditDialog*>(m);
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), kind->caption + "--增加");
                prompt.expect(QString("请输入%1!").arg(kind->itemCaption));
                d->btnSaveAdd->click();
                QVERIFY(d->isVisible());
                QCOMPARE(d->focusWidget(), d->control("cxItemName"));
                qobject_cast<QLineEdit*>(d->control("cxItemName"))->setText("停车场租金");
                prompt.expect(QString("请输入%1!").arg(kind->moneyCaption));
                d->btnSaveAdd->click();
                QCOMPARE(d->focusWidget(), d->control("cxItemMoney"));
                qobject_cast<QLineEdit*>(d->control("cxItemMoney"))->setText("350.5");
                d->btnSaveAdd->click();
            });
            script.then([&](QWidget* m) {
                QCOMPARE(m->windowTitle(), kind->caption + "--增加");
                qobject_cast<TListEditDialog*>(m)->btnExit->click();
            });
            w->act_AddExecute();
            // done() is true only when every queued callback has run, which proves the second add
            // dialog appeared.
            QVERIFY(script.done());
            QVERIFY(prompt.allAnswered());
            QCOMPARE(w->qryMain->rowCount(), rows + 1);
            QCOMPARE(DM->QueryValue(QString("SELECT FItemMoney FROM %1 WHERE FItemName='停车场租金'").arg(kind->table)).toDouble(),
                     350.5);

            // The last day is whole: an item with a time on it is listed.
            DM->ExecSQL(QString("INSERT INTO %1(%2,FDate,FItemName,FItemMoney) VALUES('x1',?,'夜班补贴',88)")
                            .arg(kind->table, kind->keyField),
                        {today() + " 21:30:00"});
            w->btnQueryClick();
            w->longWork()->wait();
            QCOMPARE(w->qryMain->rowCount(), rows + 2);
            w->cxItemName->setText("夜班");
            w->btnQueryClick();
            w->longWork()->wait();
            // The item name filter "夜班" leaves just the inserted "夜班补贴" row.
            QCOMPARE(w->qryMain->rowCount(), 1);
            // The filter is cleared so that the opening amount below covers every item.
            w->cxItemName->clear();
            // A period starting tomorrow opens with everything up to today.
            w->cxBeginDate->setText(QDate::fromString(today(), Qt::ISODate).addDays(1).toString(Qt::ISODate));
            w->cxEndDate->setText(w->cxBeginDate->text());
            w->btnQueryClick();
            w->longWork()->wait();
            // Everything before the start day counts toward the opening amount; for example, with
            // before at 1000 it shows 1438.50.
            QCOMPARE(w->cxInit->text(), QString::number(before + 350.5 + 88, 'f', 2));
            // No period: told, the focus on the empty date.
            w->cxBeginDate->setText(QString());
            prompt.expect("请选择查询日期段!");
            w->btnQueryClick();
            w->longWork()->wait();
            QVERIFY(prompt.allAnswered());
            // The empty-period message must come with the caption "系统提示", and focus must land on
            // the empty start date.
            QCOMPARE(prompt.shown.last().caption, QString("系统提示"));
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->cxBeginDate));
        }
    }
};

// QTEST_MAIN creates the application and runs the private slots in the order they are declared;
// the moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"
