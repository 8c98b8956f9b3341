#include "core/DataModule.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "reminders/EventRules.h"
#include "reminders/ReminderListWindow.h"
#include "reminders/TfrmEvent.h"
#include "reminders/messages/TfrmSendMessage.h"
#include "tests/sms/FakeModem.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// The event checks in their order, the reminder windows' filters and date checks, and the
// text-message window sending to ticked members and typed numbers through a fake modem.
class TestReminderWindows : public QObject {
    Q_OBJECT

    static void member(Database& db, const QString& code, const QString& name, const QString& column, const QString& day)
    {
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FMobile) VALUES(?,?,?,?,?)",
                {"C" + code, code, name, "粤B" + code, "139" + code});
        db.exec(QString("UPDATE Bs_ClientInfo SET %1=? WHERE FClientCode=?").arg(column), {day, code});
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
        QTest::newRow("no number") << " " << "" << "" << "" << "" << "单号不能为空！" << "cxBillCode";
        QTest::newRow("another event's number") << "SJ-B" << "" << "" << "" << "" << "单号不能重复，请重新输入！" << "cxBillCode";
        QTest::newRow("own number, no entry day") << "SJ-A" << "" << "" << "" << "" << "开单日期不能为空！" << "cxBillDate";
        QTest::newRow("no member") << "SJ-A" << "2026-12-01" << "" << "" << "" << "客户卡号不能为空！" << "cxClientCode";
        QTest::newRow("no reminder day") << "SJ-A" << "2026-12-01" << "C1" << "" << "" << "提醒日期不能为空！" << "cxHintDate";
        QTest::newRow("entered after the reminder day") << "SJ-A" << "2026-12-02" << "C1" << "2026-12-01" << "x"
                                                        << "开单日期不能比提醒日期大！" << "cxBillDate";
        QTest::newRow("no text") << "SJ-A" << "2026-12-01" << "C1" << "2026-12-01" << " " << "提醒内容不能为空!" << "cxRemark";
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
        const EventRules::Refusal r = EventRules::check(set.db(), {"A", code, billDate, client, hintDate, remark});
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        QCOMPARE(r.info, message.contains("重复"));
    }

    void eventListFiltersAndNumbers()
    {
        TestAccountSet set;
        member(set.db(), "101", "O'Brien", "FSRDate", "1990-01-01");
        const QString month = DM->GetServerDate().left(8);
        set.db().exec("INSERT INTO S_Event(FBillID,FBillCode,FBillDate,FClientID,FHintDate,FRemark) VALUES"
                      "('A','SJ-A',?,'C101',?,'一'),('B','SJ-B','2000-01-01','C101','2000-01-02','二')",
                      {month + "01", month + "20"});
        ScriptedPrompt prompt;
        TfrmEvent w;
        w.show();
        QCOMPARE(w.qryMain->rowCount(), 1); // this month's entries
        w.TxtClientName->setText("o'b");
        w.btnQueryClick();
        QCOMPARE(w.qryMain->rowCount(), 1);
        w.TxtClientName->setText("o'x");
        w.btnQueryClick();
        QCOMPARE(w.qryMain->rowCount(), 0);
        prompt.expect("日期段不能为空!");
        w.dtBillFrom->setText({});
        w.btnQueryClick();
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
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        member(set.db(), "101", "王五", "FNSDate", today.addDays(1).toString(Qt::ISODate));
        member(set.db(), "102", "O'Brien", "FBXDate", today.addDays(2).toString(Qt::ISODate));
        member(set.db(), "103", "远期", "FBXDate", today.addDays(60).toString(Qt::ISODate));
        ScriptedPrompt prompt;
        TfrmHint hint;
        hint.show();
        QCOMPARE(hint.qryMain->rowCount(), 2);
        hint.TxtClientName->setText("o'b");
        hint.btnQueryClick();
        QCOMPARE(hint.qryMain->rowCount(), 1);
        QCOMPARE(hint.qryMain->value(0, "FClientCode").toString(), QString("102"));

        TfrmQryHint summary;
        summary.show();
        QCOMPARE(summary.qryMain->rowCount(), 3);
        prompt.expect("请选择查询日期段!");
        summary.dtTo->setText(today.toString(Qt::ISODate));
        summary.btnQueryClick();
        QVERIFY(prompt.allAnswered());
        summary.dtFrom->setText(today.addDays(2).toString(Qt::ISODate));
        summary.dtTo->setText(today.addDays(60).toString(Qt::ISODate));
        summary.cbType->setCurrentText("交强险提醒");
        summary.btnQueryClick();
        QCOMPARE(summary.qryMain->rowCount(), 2);
    }

    void sendMessageWindow()
    {
        TestAccountSet set;
        FakeModem modem;
        Database& db = set.db();
        db.exec("UPDATE Sys_Company SET FCompanyName='澄序汽修', FCOM=?, FYearText='@:$ # *'", {modem.portName()});
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        member(db, "101", "王五", "FNSDate", today.addDays(1).toString(Qt::ISODate));
        member(db, "102", "赵六", "FNSDate", today.addDays(2).toString(Qt::ISODate));
        ScriptedPrompt prompt;
        TfrmSendMessage w;
        w.takeReminderRows(sp_Sys_Hint(db, {}, today));
        QCOMPARE(w.DBGridEh1->rowCount(), 2);
        w.btnConnectClick();
        QCOMPARE(w.lblConnect->text(), QString("连接成功,芯片为:WAVECOM MODEM MULTIBAND 900E 1800!"));

        prompt.expect("请输入手机号码或选择车主!");
        w.btnSendClick();
        w.edtMobile->setText("13800138000, 13900139000");
        prompt.expect("请输入发送内容!");
        w.btnSendClick();
        QVERIFY(prompt.allAnswered());

        w.memText->setPlainText("周末洗车半价");
        w.chkAll->setChecked(true);
        w.setTicked(1, false);
        w.btnSendClick();
        QCOMPARE(w.lblStatus->text(), QString("发送完毕!"));
        QCOMPARE(modem.sentPdus.size(), 3);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Bs_MessageLog WHERE FFlag=0").toInt(), 2);
        QCOMPARE(db.scalar("SELECT FText FROM Bs_MessageLog WHERE FFlag=1").toString(),
                 QString("澄序汽修:王五 粤B101 %1").arg(today.addDays(1).toString(Qt::ISODate)));

        w.btnDisconnectClick();
        QCOMPARE(w.lblConnect->text(), QString("已断开!"));
    }
};

QTEST_MAIN(TestReminderWindows)
#include "tst_reminderwindows.moc"
