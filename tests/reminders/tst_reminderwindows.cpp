/*
 * Tests the reminder windows on a test account set, without a main window. The event checks are
 * covered as data rows, and the event, due and summary lists with their filters, date prompts and
 * print templates. The start-up reminder is opened modally and drives the sending window through
 * nested zero-delay timers. The sending window is exercised alone: prompts, ticking, sending and
 * disconnecting. Each window is built on the database filled by TestAccountSet or
 * SetupCommands::fillDemo. ScriptedPrompt must exist before the window so its message boxes are
 * answered, and modal steps run from timers queued before the blocking call.
 */
#include "core/DataModule.h"
#include "admin/SetupCommands.h"
#include "frameworks/MainHooks.h"
#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportData.h"
#include "printing/ReportEngine.h"
#include "reminders/ReminderTemplates.h"
#include "reminders/TfrmQrySendMess.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "reminders/EventRules.h"
#include "reminders/ReminderListWindow.h"
#include "reminders/TfrmEvent.h"
#include "reminders/messages/SharedModem.h"
#include "reminders/messages/TfrmSendMessage.h"
#include "sms/ModemWorker.h"
#include "tests/sms/FakeModem.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QMap>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// The event checks in their order, the reminder windows' filters and date checks, and the
// text-message window sending to ticked members and typed numbers through a fake modem.
class TestReminderWindows : public QObject {
    Q_OBJECT

    static void member(Database& db, const QString& code, const QString& name, const QString& column, const QString& day)
    {
        // Test member: code "101" gives client id "C101", a plate with the code appended and a
        // mobile "139" followed by the code.
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FMobile) VALUES(?,?,?,?,?)",
                {"C" + code, code, name, "粤B" + code, "139" + code});
        // The column name is spliced into the SQL, so only the fixed date-column names the tests
        // pass belong here.
        db.exec(QString("UPDATE Bs_ClientInfo SET %1=? WHERE FClientCode=?").arg(column), {day, code});
    }

    // A picture for the screenshot folder.
    static void screen(QWidget* w, const QString& name)
    {
        // A failing QVERIFY here only leaves this helper; the calling test continues.
        QDir out(QStringLiteral(QARVO_SCREENS_DIR));
        QVERIFY(out.mkpath("."));
        QVERIFY(w->grab().save(out.filePath(name + ".png")));
    }

private slots:
    void eventChecksInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("billDate");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("hintDate");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A blank code counts as empty, so whitespace alone is refused like no number.
        QTest::newRow("no number") << " " << "" << "" << "" << "" << "单号不能为空！" << "cxBillCode";
        // Event A is given event B's number, which is a duplicate; this is the only row where info
        // is expected true.
        QTest::newRow("another event's number") << "SJ-B" << "" << "" << "" << "" << "单号不能重复，请重新输入！" << "cxBillCode";
        // Event A keeping its own number passes the duplicate check, and the next check in order,
        // the entry day, refuses.
        QTest::newRow("own number, no entry day") << "SJ-A" << "" << "" << "" << "" << "开单日期不能为空！" << "cxBillDate";
        QTest::newRow("no member") << "SJ-A" << "2026-12-01" << "" << "" << "" << "客户卡号不能为空！" << "cxClientCode";
        QTest::newRow("no reminder day") << "SJ-A" << "2026-12-01" << "C1" << "" << "" << "提醒日期不能为空！" << "cxHintDate";
        // The entry day one day after the reminder day is refused, and focus goes back to the
        // entry day.
        QTest::newRow("entered after the reminder day") << "SJ-A" << "2026-12-02" << "C1" << "2026-12-01" << "x"
                                                        << "开单日期不能比提醒日期大！" << "cxBillDate";
        QTest::newRow("no text") << "SJ-A" << "2026-12-01" << "C1" << "2026-12-01" << " " << "提醒内容不能为空!" << "cxRemark";
        // Equal entry and reminder days pass, and an empty message and focus mean no refusal.
        QTest::newRow("same day accepted") << "SJ-A" << "2026-12-01" << "C1" << "2026-12-01" << "x" << "" << "";
    }
    void eventChecksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, billDate);
        QFETCH(QString, client);
        QFETCH(QString, hintDate);
        QFETCH(QString, remark);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestAccountSet set(false);
        set.db().exec("INSERT INTO S_Event(FBillID,FBillCode) VALUES('A','SJ-A'),('B','SJ-B')");
        // The bill id "A" matches the row inserted above, so the duplicate check can exclude the
        // event's own row.
        const EventRules::Refusal r = EventRules::check(set.db(), {"A", code, billDate, client, hintDate, remark});
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        // Only duplicate-number refusals are flagged as information rather than errors.
        QCOMPARE(r.info, message.contains("重复"));
    }

    void eventListFiltersAndNumbers()
    {
        TestAccountSet set;
        member(set.db(), "101", "O'Brien", "FSRDate", "1990-01-01");
        // The first eight characters of an ISO date are year, month and dash, so month + "01" is
        // the first of this month.
        const QString month = DM->GetServerDate().left(8);
        set.db().exec("INSERT INTO S_Event(FBillID,FBillCode,FBillDate,FClientID,FHintDate,FRemark) VALUES"
                      "('A','SJ-A',?,'C101',?,'一'),('B','SJ-B','2000-01-01','C101','2000-01-02','二')",
                      {month + "01", month + "20"});
        ScriptedPrompt prompt;
        TfrmEvent w;
        w.show();
        // The window opens filtered to the current month's entries, so the past event B is not
        // listed.
        QCOMPARE(w.qryMain->rowCount(), 1); // this month's entries
        // A lower-case part of a name containing an apostrophe must still match,
        // case-insensitively and without breaking the query.
        w.TxtClientName->setText("o'b");
        w.btnQueryClick();
        w.longWork()->wait();
        QCOMPARE(w.qryMain->rowCount(), 1);
        w.TxtClientName->setText("o'x");
        w.btnQueryClick();
        w.longWork()->wait();
        QCOMPARE(w.qryMain->rowCount(), 0);
        // Clearing the start date makes the query refuse with a prompt, which the scripted prompt
        // must have answered.
        prompt.expect("日期段不能为空!");
        w.dtBillFrom->setText({});
        w.btnQueryClick();
        w.longWork()->wait();
        QVERIFY(prompt.allAnswered());
        // New events are numbered as bills, the number equal to the key.
        const int row = w.table().beginAdd();
        QVERIFY(row >= 0);
        QVERIFY(w.qryMain->value(row, "FBillCode").toString().startsWith("SJ"));
        QCOMPARE(w.qryMain->value(row, "FBillCode"), w.qryMain->value(row, "FBillID"));
        QCOMPARE(w.qryMain->value(row, "FBillDate").toString(), DM->GetServerDate());
        w.table().cancel();
    }

    void reminderWindows()
    {
        TestAccountSet set;
        // Members fall one, two and sixty days ahead, so a near-term list and a wide summary range
        // split them differently.
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        member(set.db(), "101", "王五", "FNSDate", today.addDays(1).toString(Qt::ISODate));
        member(set.db(), "102", "O'Brien", "FBXDate", today.addDays(2).toString(Qt::ISODate));
        member(set.db(), "103", "远期", "FBXDate", today.addDays(60).toString(Qt::ISODate));
        ScriptedPrompt prompt;
        TfrmHint hint;
        hint.show();
        // Only the two near members are due; the sixty-day one lies outside the due window.
        QCOMPARE(hint.qryMain->rowCount(), 2);
        hint.TxtClientName->setText("o'b");
        hint.btnQueryClick();
        hint.longWork()->wait();
        QCOMPARE(hint.qryMain->rowCount(), 1);
        QCOMPARE(hint.qryMain->value(0, "FClientCode").toString(), QString("102"));

        TfrmQryHint summary;
        summary.show();
        QCOMPARE(summary.qryMain->rowCount(), 3);
        // Changing only the end date to today makes the summary refuse with the date-range prompt.
        prompt.expect("请选择查询日期段!");
        summary.dtTo->setText(today.toString(Qt::ISODate));
        summary.btnQueryClick();
        summary.longWork()->wait();
        QVERIFY(prompt.allAnswered());
        // The range from day +2 to day +60 includes both of its ends and covers both FBXDate
        // members. The type filter keeps them, giving 2 rows.
        summary.dtFrom->setText(today.addDays(2).toString(Qt::ISODate));
        summary.dtTo->setText(today.addDays(60).toString(Qt::ISODate));
        summary.cbType->setCurrentText("交强险提醒");
        summary.btnQueryClick();
        summary.longWork()->wait();
        QCOMPARE(summary.qryMain->rowCount(), 2);
    }

    // Each window prints its own template beside the standard list; in the demo shop every
    // field the template names is one of the window's columns and every row is printed.
    void ownPrintTemplates_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("keyField");
        QTest::newRow("events") << "TfrmEvent" << ReminderTemplates::kEventsName << "事件数：" << "FBillCode";
        QTest::newRow("due") << "TfrmHint" << ReminderTemplates::kCallSheetName << "提醒数：" << "FClientCode";
        QTest::newRow("summary") << "TfrmQryHint" << ReminderTemplates::kSummaryName << "提醒数：" << "FClientCode";
        QTest::newRow("log") << "TfrmQrySendMess" << ReminderTemplates::kLogName << "短信数：" << "FMobile";
    }

    void ownPrintTemplates()
    {
        QFETCH(QString, className);
        QFETCH(QString, templateName);
        QFETCH(QString, countText);
        QFETCH(QString, keyField);
        TestAccountSet set;
        SetupCommands::fillDemo(set.db(), "demo-pw");
        const WindowEntry* entry = WindowRegistry::find(className);
        QVERIFY(entry);
        QStringList names;
        ReportTemplate own;
        // forWindow yields name/template pairs; the window's own template is kept for printing.
        for (const auto& [name, tpl] : DefaultTemplates::forWindow(entry->windowKey)) {
            names << name;
            if (name == templateName) own = tpl;
        }
        // The own template comes first and the standard list second, and there are no others.
        QCOMPARE(names, QStringList({templateName, DefaultTemplates::kListName}));

        ScriptedPrompt prompt;
        std::unique_ptr<QWidget> w(entry->create(nullptr));
        w->show();
        auto* grid = w->findChild<DataGrid*>("DBGridEh1");
        QVERIFY(grid);
        // The report's master dataset is taken from the grid's view, so it holds the rows as
        // shown.
        ReportData data(ReportDataset::fromView("qryMain", *grid->view()), w->windowTitle());
        const ReportDataset& shown = data.master;
        const int rows = shown.rowCount();
        QVERIFY2(rows > 0, "the demo shop shows rows in every reminder window");
        // The events report also needs title values, such as the date range, taken from the
        // window.
        if (auto* events = qobject_cast<TfrmEvent*>(w.get()))
            for (const auto& [name, value] : TfrmEvent::definition().printTitle(events)) data.setTitleValue(name, value);
        QString error;
        const auto report = ReportEngine::prepare(own, data, &error);
        QVERIFY2(report, qPrintable(error));
        QStringList texts;
        for (const auto& page : report->pages) texts << page.texts();
        // No page text may carry an error or unknown-field marker, so every field the template
        // names resolved.
        for (const QString& t : texts) QVERIFY2(!t.contains("#错误") && !t.contains("未知字段"), qPrintable(t));
        // The count line must equal the prefix plus the shown row count; for example, 5 rows gives
        // the prefix followed by "5".
        QVERIFY2(texts.contains(countText + QString::number(rows)), qPrintable(texts.filter(countText).join('|')));
        const int key = shown.fieldIndex(keyField);
        // The first and last rows' key values must both be printed; with one row both indexes are
        // 0.
        for (int r : {0, rows - 1}) QVERIFY2(texts.contains(shown.value(r, key).toString()), qPrintable(keyField));
        if (auto* events = qobject_cast<TfrmEvent*>(w.get()))
            QVERIFY(texts.contains(QString("开单日期：%1 至 %2").arg(events->dtBillFrom->text(), events->dtBillTo->text())));
        // The summary groups by day, so a heading starting with the first row's date must appear.
        if (className == "TfrmQryHint") // grouped by day
            QVERIFY(!texts.filter(QString("日期：%1（").arg(shown.value(0, shown.fieldIndex("FDate")).toString())).isEmpty());
        QVERIFY(prompt.shown.isEmpty());
    }

    // A new user of the demo shop: the reminder list pops up after logging in with the due
    // inspections, events and birthdays; "发短信" takes its rows, connects to the modem and
    // texts two ticked members and a typed number; the log lists the three texts.
    void demoShopAsNewUser()
    {
        TestAccountSet set;
        SetupCommands::fillDemo(set.db(), "demo-pw");
        FakeModem modem;
        set.db().exec("UPDATE Sys_Company SET FCOM=?", {modem.portName()});
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        // The due list for today, computed directly, is the reference for what the start-up window
        // should list.
        const QList<Reminders::Row> due = sp_Sys_Hint(set.db(), {}, today);
        QStringList kinds;
        for (const auto& r : due) kinds << r.type;
        QVERIFY2(kinds.contains("年审提醒") && kinds.contains("事件提醒"), qPrintable(kinds.join(',')));
        // Every member whose birthday falls in the next days is listed.
        int birthdays = 0;
        // Only the month and day of each birthday count. An unparseable date has month 0 and never
        // matches.
        for (const QSqlRecord& m : set.db().rows("SELECT FSRDate FROM Bs_ClientInfo WHERE FSRDate IS NOT NULL AND FSRDate<>''")) {
            const QDate born = QDate::fromString(m.value(0).toString().left(10), Qt::ISODate);
            // The loop runs from 0 to kFixedLeadDays inclusive. A birthday is counted once per
            // matching day in that range.
            for (int ahead = 0; ahead <= Reminders::kFixedLeadDays; ++ahead) {
                const QDate d = today.addDays(ahead);
                if (born.month() == d.month() && born.day() == d.day()) ++birthdays;
            }
        }
        QCOMPARE(int(kinds.count("生日提醒")), birthdays);
        // The demo's repair orders and sales feed the maintenance and return-call reminders.
        QMap<QString, int> all;
        // The full summary list counts rows per reminder type.
        for (const auto& r : sp_Sys_QryHint(set.db(), {}, today)) ++all[r.type];
        QVERIFY(all.value("保养提醒") > 0 && all.value("回访提醒") > 0);

        // The start-up hook opens the reminder window modally.
        QVERIFY(MainHooks::startupReminder());
        ScriptedPrompt prompt;
        QPointer<TfrmHint> shown;
        int listed = -1, sent = 0, logged = 0;
        QString connected;
        // The hook below blocks in a modal loop, so this zero-delay timer runs inside it once the
        // reminder window is up.
        QTimer::singleShot(0, [&] {
            shown = qobject_cast<TfrmHint*>(QApplication::activeModalWidget());
            if (!shown) return;
            listed = shown->qryMain->rowCount();
            screen(shown, "frmHint-startup");
            QVERIFY(shown->act_SendMessage->isEnabled());
            // Waits for the text-message window to have connected, then sends.
            auto onSendWindow = std::make_shared<std::function<void(int)>>();
            *onSendWindow = [&, onSendWindow](int tries) {
                auto* send = qobject_cast<TfrmSendMessage*>(QApplication::activeModalWidget());
                // The function keeps retrying every 20 ms until the sending window is modal, its
                // connect label is set and the modem is idle. Once the tries run out it carries on
                // regardless. The shared pointer keeps the function alive across the queued
                // retries.
                if ((!send || send->lblConnect->text().isEmpty() || Messages::modem().isBusy()) && tries > 0) {
                    QTimer::singleShot(20, [onSendWindow, tries] { (*onSendWindow)(tries - 1); });
                    return;
                }
                if (send) {
                    connected = send->lblConnect->text();
                    const QList<Messages::WorkRow> work = send->workRows();
                    QCOMPARE(int(work.size()), listed);
                    // Two members of texted kinds, and a typed number.
                    int ticked = 0;
                    // The first two rows of the inspection or insurance kinds are ticked; other
                    // kinds are left out.
                    for (int r = 0; r < work.size() && ticked < 2; ++r) {
                        const QString kind = work.at(r).type;
                        if (kind == "年审提醒" || kind == "交强险提醒" || kind == "商业险提醒") {
                            send->setTicked(r, true);
                            ++ticked;
                        }
                    }
                    send->edtMobile->setText("13800138000");
                    send->memText->setPlainText("本周六店庆，洗车免费");
                    send->btnSendClick();
                    // Sending runs on the modem worker, so the count is read only after it goes
                    // idle.
                    QVERIFY(Messages::modem().waitIdle());
                    sent = int(modem.sentPdus.size());
                    screen(send, "frmSendMessage-sent");
                    send->close();
                }
                TfrmQrySendMess log;
                log.show();
                logged = log.qryMain->rowCount();
                screen(&log, "frmQrySendMess-today");
                shown->close();
            };
            // This is queued before the trigger because triggering opens the sending window
            // modally and does not return until it closes.
            QTimer::singleShot(0, [onSendWindow] { (*onSendWindow)(250); });
            // Opens the sending window, which takes the reminder rows and starts the connect step.
            shown->act_SendMessage->trigger();
        });
        // Runs the start-up reminder modally; everything above happens inside this call.
        MainHooks::startupReminder()(nullptr);
        QCOMPARE(listed, int(due.size()));
        QCOMPARE(connected, QString("连接成功,芯片为:WAVECOM MODEM MULTIBAND 900E 1800!"));
        // Three PDUs: two ticked members and one typed number.
        QCOMPARE(sent, 3);
        // Every successful log row from today is shown in the log window, and there are at least
        // the three just sent.
        QCOMPARE(set.db().scalar("SELECT COUNT(*) FROM Bs_MessageLog WHERE FRemark='发送成功' AND FDate>=?", {today.toString(Qt::ISODate)})
                     .toInt(),
                 logged);
        QVERIFY(logged >= 3);
    }

    // The edit dialog on a demo event, as "修改" opens it.
    void eventDialogOnDemoEvent()
    {
        TestAccountSet set;
        SetupCommands::fillDemo(set.db(), "demo-pw");
        ScriptedPrompt prompt;
        TfrmEvent w;
        w.show();
        QVERIFY(w.qryMain->rowCount() > 0);
        w.DBGridEh1->setCurrentRow(0);
        QString remark;
        // The edit dialog is modal, so it is inspected from a timer that fires inside its loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            // A short wait lets the dialog finish filling its fields before they are read.
            QTest::qWait(20);
            for (auto* box : d->findChildren<QPlainTextEdit*>()) remark = box->toPlainText();
            screen(d, "frmEventEdit-demo");
            d->reject();
        });
        w.act_EditExecute();
        // The grid may be sorted, so the current row is mapped to its source row before reading
        // FRemark.
        QCOMPARE(remark, w.qryMain->value(w.DBGridEh1->currentSourceRow(), "FRemark").toString());
    }

    void sendMessageWindow()
    {
        TestAccountSet set;
        FakeModem modem;
        Database& db = set.db();
        // The company template set here is what builds the reminder text logged for a ticked
        // member below.
        db.exec("UPDATE Sys_Company SET FCompanyName='澄序汽修', FCOM=?, FYearText='@:$ # *'", {modem.portName()});
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        member(db, "101", "王五", "FNSDate", today.addDays(1).toString(Qt::ISODate));
        member(db, "102", "赵六", "FNSDate", today.addDays(2).toString(Qt::ISODate));
        ScriptedPrompt prompt;
        TfrmSendMessage w;
        // Only the two members due tomorrow and the day after are passed in, giving 2 grid rows.
        w.takeReminderRows(sp_Sys_Hint(db, {}, today));
        QCOMPARE(w.DBGridEh1->rowCount(), 2);
        w.btnConnectClick();
        QVERIFY(Messages::modem().waitIdle());
        QCOMPARE(w.lblConnect->text(), QString("连接成功,芯片为:WAVECOM MODEM MULTIBAND 900E 1800!"));

        // With no number typed and nothing ticked, sending is refused before the text is checked.
        prompt.expect("请输入手机号码或选择车主!");
        w.btnSendClick();
        // Two numbers separated by a comma and a space count as two recipients.
        w.edtMobile->setText("13800138000, 13900139000");
        prompt.expect("请输入发送内容!");
        w.btnSendClick();
        QVERIFY(prompt.allAnswered());

        w.memText->setPlainText("周末洗车半价");
        // Ticking all and then unticking row 1 leaves only the first member ticked.
        w.chkAll->setChecked(true);
        w.setTicked(1, false);
        w.btnSendClick();
        QVERIFY(Messages::modem().waitIdle());
        QCOMPARE(w.lblStatus->text(), QString("发送完毕!"));
        // Three PDUs: the two typed numbers plus the one ticked member.
        QCOMPARE(modem.sentPdus.size(), 3);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Bs_MessageLog WHERE FFlag=0").toInt(), 2);
        // The ticked member's row holds the template-built text, not the typed message.
        QCOMPARE(db.scalar("SELECT FText FROM Bs_MessageLog WHERE FFlag=1").toString(),
                 QString("澄序汽修:王五 粤B101 %1").arg(today.addDays(1).toString(Qt::ISODate)));

        // Disconnecting replaces the connect label with the disconnected status.
        w.btnDisconnectClick();
        QCOMPARE(w.lblConnect->text(), QString("已断开!"));
    }
};

QTEST_MAIN(TestReminderWindows)
#include "tst_reminderwindows.moc"
