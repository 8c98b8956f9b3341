/*
 * Drives the member-texting routines against a fake modem and a test account set, checking what
 * each call sends, logs and returns. Each test seeds the company row and members through shop()
 * and member(), opens a ModemSession, calls a Messages routine with the fixed today and a chosen
 * time of day, then reads the fake modem's sent PDUs and the rows of Bs_MessageLog. A second
 * connection from the same account set plays another workstation, changing the shared rows between
 * calls. The timer test instead swaps MainHooks' timer callbacks for recording lambdas and must
 * set them back to null at the end.
 */
#include "core/DataModule.h"
#include "frameworks/MainHooks.h"
#include "reminders/messages/MessageRules.h"
#include "reminders/messages/SharedModem.h"
#include "sms/ModemSession.h"
#include "sms/ModemWorker.h"
#include "tests/sms/FakeModem.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Texting members: the automatic pass with its claim per reminder, the time of day, failures
// and the log; the window's sending; templates; the timer around a pass.
class TestMessages : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 30};

    // Inserts a member whose id is "C" plus the code, whose car number is built from the code and
    // whose mobile defaults to "139" plus the code, then sets one date column. The column name is
    // spliced into the SQL text, so callers must pass a real column of Bs_ClientInfo.
    static void member(Database& db, const QString& code, const QString& name, const QString& column, const QString& day,
                       const QString& mobile = {})
    {
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FMobile) VALUES(?,?,?,?,?)",
                {"C" + code, code, name, "粤B" + code, mobile.isEmpty() ? "139" + code : mobile});
        db.exec(QString("UPDATE Bs_ClientInfo SET %1=? WHERE FClientCode=?").arg(column), {day, code});
    }

    static void shop(Database& db, const QString& port)
    {
        // Sending is on from 18:00 on the fake modem's port. Of the three templates only the
        // inspection one has text, so member 101 is the only one the automatic pass is expected to
        // text; the 2027-01-01 dates are two days after today, inside the leads of 3.
        db.exec("UPDATE Sys_Company SET FCompanyName='澄序汽修', FSend=1, FSendTime='18:00:00', FCOM=?, FYear=3, FSafeTy=3,"
                " FYearText='@提醒$：车牌#的年审于*到期', FSafeText='', FBackText=NULL",
                {port});
        // The blanks around the mobile are kept here; the log is expected to hold the number
        // trimmed.
        member(db, "101", "王五", "FNSDate", "2027-01-01", " 13800138000 "); // inspection: texted
        member(db, "102", "赵六", "FBXDate", "2027-01-01");                  // compulsory insurance: empty template
        member(db, "103", "孙七", "FSRDate", "1990-12-31");                  // birthday: never texted
        // An event for member 103 due today; the automatic pass below still sends exactly one
        // text.
        db.exec("INSERT INTO S_Event(FBillID,FBillCode,FBillDate,FClientID,FHintDate,FRemark) VALUES('E1','E1','2026-12-01','C103','2026-12-30','来店')");
    }

    static int logRows(Database& db, const QString& where = "1=1")
    {
        // The condition is concatenated into the SQL as written, so it must come from the test
        // itself.
        return db.scalar("SELECT COUNT(*) FROM Bs_MessageLog WHERE " + where).toInt();
    }

private slots:
    void automaticPassTextsEachReminderOnce()
    {
        TestAccountSet set;
        FakeModem modem;
        Database& db = set.db();
        shop(db, modem.portName());
        ModemSession session;

        // Before the time of day nothing is sent.
        Messages::PassResult r = Messages::automaticPass(db, session, today, QTime(17, 58));
        // 17:58 is before FSendTime, so the pass reports reminders due but too early and claims
        // nothing.
        QVERIFY(r.due && r.tooEarly);
        QCOMPARE(logRows(db), 0);

        r = Messages::automaticPass(db, session, today, QTime(18, 1));
        QVERIFY(r.connected);
        QCOMPARE(r.sent, 1);
        QCOMPARE(modem.sentPdus.size(), 1);
        const QList<QSqlRecord> log = db.rows("SELECT * FROM Bs_MessageLog");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().value("FFlag").toInt(), 1);
        QCOMPARE(log.first().value("FTheDate").toString(), QString("2027-01-01"));
        QCOMPARE(log.first().value("FClientID").toString(), QString("C101"));
        QCOMPARE(log.first().value("FMobile").toString(), QString("13800138000"));
        // The template's placeholders are filled in turn: @ becomes the company name, $ the owner,
        // # the car number and * the reminder day, giving this text.
        QCOMPARE(log.first().value("FText").toString(), QString("澄序汽修提醒王五：车牌粤B101的年审于2027-01-01到期"));
        QCOMPARE(log.first().value("FRemark").toString(), Messages::kSent);

        // Later the same day, and from a second workstation: the log holds it.
        QCOMPARE(Messages::automaticPass(db, session, today, QTime(23, 59)).sent, 0);
        std::unique_ptr<Database> other = set.connect();
        ModemSession otherSession;
        QCOMPARE(Messages::automaticPass(*other, otherSession, today, QTime(23, 59)).sent, 0);
        QCOMPARE(modem.sentPdus.size(), 1);
        QCOMPARE(logRows(db), 1);
    }

    void claimOfAnotherWorkstationWins()
    {
        TestAccountSet set;
        FakeModem modem;
        Database& db = set.db();
        shop(db, modem.portName());
        // Another workstation claimed the reminder between our look and our claim: only its
        // unique key is there yet.
        std::unique_ptr<Database> other = set.connect();
        // The key joins client id, reminder day and flag with bars, matching the reminder this
        // pass would claim for 101; finding it already present, the pass must send nothing and add
        // no row.
        other->exec("INSERT INTO Bs_MessageLog(FFlag,FMobile,FText,FRemark,FAutoKey) VALUES(1,'x','x','发送中','C101|2027-01-01|1')");
        ModemSession session;
        const Messages::PassResult r = Messages::automaticPass(db, session, today, QTime(19, 0));
        QCOMPARE(r.sent, 0);
        QVERIFY(modem.sentPdus.isEmpty());
        QCOMPARE(logRows(db), 1);
    }

    void failuresAreLoggedAndNotRetried()
    {
        TestAccountSet set;
        FakeModem modem;
        Database& db = set.db();
        shop(db, modem.portName());
        modem.sendError = "+CMS ERROR: 500";
        ModemSession session;
        // A short timeout keeps the failing send from holding the test up.
        session.setTimeout(300);
        Messages::PassResult r = Messages::automaticPass(db, session, today, QTime(19, 0));
        QCOMPARE(r.failed, 1);
        QCOMPARE(logRows(db, "FRemark='发送失败'"), 1);
        modem.sendError.clear();
        // The failed reminder already has its log row, so with the error cleared the next pass
        // neither sends nor retries it.
        r = Messages::automaticPass(db, session, today, QTime(19, 5));
        QCOMPARE(r.sent + r.failed, 0);
        QCOMPARE(logRows(db), 1);

        // A modem that does not answer: nothing is claimed.
        db.exec("DELETE FROM Bs_MessageLog");
        // A silent modem never answers, so the pass sees reminders due but cannot connect, and no
        // reminder is claimed; an empty port gives the same result.
        modem.silent = true;
        r = Messages::automaticPass(db, session, today, QTime(19, 10));
        QVERIFY(r.due && !r.connected);
        QCOMPARE(logRows(db), 0);
        db.exec("UPDATE Sys_Company SET FCOM=''");
        QVERIFY(!Messages::automaticPass(db, session, today, QTime(19, 10)).connected);
    }

    // Switched off on another workstation: this one's next pass sends nothing and leaves its
    // timer stopped.
    void sendingSwitchedOffElsewhereStopsThePass()
    {
        TestAccountSet set;
        FakeModem modem;
        Database& db = set.db();
        shop(db, modem.portName());
        std::unique_ptr<Database> other = set.connect();
        other->exec("UPDATE Sys_Company SET FSend=0");
        ModemSession session;
        // The pass rereads FSend from the shared company row, so the other connection's switch-off
        // is seen here without restarting anything.
        const Messages::PassResult r = Messages::automaticPass(db, session, today, QTime(19, 0));
        QVERIFY(!r.sendOn);
        QCOMPARE(r.sent + r.failed, 0);
        QVERIFY(modem.sentPdus.isEmpty());
        QCOMPARE(logRows(db), 0);
        other->exec("UPDATE Sys_Company SET FSend=1");
        QCOMPARE(Messages::automaticPass(db, session, today, QTime(19, 5)).sent, 1);
    }

    void timerRestartsAfterEveryPass()
    {
        TestAccountSet set;
        set.db().exec("UPDATE Sys_Company SET FSend=1");
        QList<bool> timer;
        // Records every on/off request so the order of timer calls can be compared afterwards.
        MainHooks::sendTimerControl() = [&timer](bool on) { timer << on; };
        MainHooks::sendTimerState() = [&timer] { return !timer.isEmpty() && timer.last(); };
        QVERIFY(MainHooks::sendReminderMessages());
        // The hook takes no date, so nothing is due yet with only the company row; it still stops
        // the timer and restarts it, giving false then true.
        MainHooks::sendReminderMessages()(); // nothing due
        // The pass runs through the shared modem, so the test waits for it to go idle before
        // reading the recorded calls.
        QVERIFY(Messages::modem().waitIdle());
        QCOMPARE(timer, QList<bool>({false, true}));
        set.db().exec("UPDATE Sys_Company SET FCOM='/dev/no-such-modem'");
        // The member's day is set from the real current date, since the hook uses no fixed today;
        // a port that cannot open still ends with the timer restarted.
        member(set.db(), "101", "王五", "FNSDate", QDate::currentDate().addDays(1).toString(Qt::ISODate));
        MainHooks::sendReminderMessages()(); // due, no modem
        QVERIFY(Messages::modem().waitIdle());
        QCOMPARE(timer, QList<bool>({false, true, false, true}));
        set.connect()->exec("UPDATE Sys_Company SET FSend=0"); // another workstation
        MainHooks::sendReminderMessages()();
        QVERIFY(Messages::modem().waitIdle());
        // With sending switched off elsewhere the timer is stopped and stopped again, never
        // restarted.
        QCOMPARE(timer, QList<bool>({false, true, false, true, false, false}));
        MainHooks::sendTimerControl() = nullptr;
        MainHooks::sendTimerState() = nullptr;
    }

    void sendingByHand()
    {
        TestAccountSet set;
        FakeModem modem;
        Database& db = set.db();
        shop(db, modem.portName());
        ModemSession session;
        QVERIFY(session.open(modem.portName()));
        QList<Messages::WorkRow> rows = {
            {"年审提醒", QDate(2027, 1, 1), "C101", "王五", "粤B101", " 13800138000 ", true},
            {"事件提醒", QDate(2026, 12, 30), "C103", "孙七", "粤B103", "139103", true},
            {"年审提醒", QDate(2027, 1, 1), "C104", "不选", "粤B104", "139104", false}};
        // Typed numbers are split on commas with blanks and empty parts dropped, leaving two; with
        // two of the three rows ticked, three texts go out, and the log keeps two typed rows (flag
        // 0) and one inspection row (flag 1), none with flag 6.
        QCOMPARE(Messages::sendByHand(db, session, "13800138000, ,13900139000,", "店庆优惠", rows), 3);
        QCOMPARE(modem.sentPdus.size(), 3);
        QCOMPARE(logRows(db, "FFlag=0"), 2);
        QCOMPARE(db.scalar("SELECT FMobile FROM Bs_MessageLog WHERE FFlag=0 ORDER BY FID DESC").toString(), QString("13900139000"));
        // A typed number that is a member's (stored with blanks) is logged with the member;
        // one nobody has, or two members share, with none.
        QCOMPARE(logRows(db, "FFlag=0 AND FMobile='13800138000' AND FClientID='C101'"), 1);
        QCOMPARE(logRows(db, "FFlag=0 AND FMobile='13900139000' AND FClientID IS NULL"), 1);
        // Member 102's default mobile is also "139102", so this typed number belongs to two
        // members and is logged without a client.
        member(db, "105", "钱八", "FNSDate", "2030-01-01", "139102");
        QCOMPARE(Messages::sendByHand(db, session, "139102", "店庆优惠", {}), 1);
        QCOMPARE(logRows(db, "FFlag=0 AND FMobile='139102' AND FClientID IS NULL"), 1);
        QCOMPARE(logRows(db, "FFlag=1 AND FClientID='C101' AND FMobile='13800138000'"), 1);
        QCOMPARE(logRows(db, "FFlag=6"), 0);
        // By hand there is no check against the log.
        QCOMPARE(Messages::sendByHand(db, session, "", "", rows), 1);
        QCOMPARE(logRows(db, "FFlag=1"), 2);
    }

    void manualRefusals_data()
    {
        // Each row gives the typed numbers, the text, whether the one work row is ticked, and the
        // refusal expected; an empty message means the send is allowed.
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << "" << "x" << false << "请输入手机号码或选择车主!";
        QTest::newRow("only commas") << " , ," << "x" << false << "请输入手机号码或选择车主!";
        QTest::newRow("numbers without text") << "139" << " " << true << "请输入发送内容!";
        QTest::newRow("ticked rows need no text") << "" << "" << true << "";
        QTest::newRow("numbers and text") << "139" << "x" << false << "";
    }
    void manualRefusals()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, text);
        QFETCH(bool, ticked);
        QFETCH(QString, message);
        QCOMPARE(Messages::manualRefusal(numbers, text, {{"年审提醒", {}, "C1", "", "", "", ticked}}), message);
    }

    void templates_data()
    {
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("filled");
        // Every occurrence of each placeholder is replaced, not just the first.
        QTest::newRow("each twice") << "@@$$##**" << "王五" << "澄序澄序王五王五粤B1粤B12027-01-012027-01-01";
        // Placeholder characters inside a substituted value stay literal; they are not filled a
        // second time.
        QTest::newRow("a name with a placeholder") << "$的车#" << "A#B@*" << "A#B@*的车粤B1";
        QTest::newRow("empty") << "" << "王五" << "";
    }
    void templates()
    {
        QFETCH(QString, tpl);
        QFETCH(QString, owner);
        QFETCH(QString, filled);
        QCOMPARE(Messages::fillTemplate(tpl, "澄序", owner, "粤B1", "2027-01-01"), filled);
    }

    void kindsAndTimes()
    {
        // Kinds without a flag of their own, such as the general insurance and birthday kinds
        // here, give 0.
        QCOMPARE(Messages::flagOf("交强险提醒"), 2);
        QCOMPARE(Messages::flagOf("保险提醒"), 0);
        QCOMPARE(Messages::flagOf("生日提醒"), 0);
        QCOMPARE(Messages::flagOf("商业险提醒"), 8);
        // An empty send time always counts as reached; a time without seconds is accepted too.
        QVERIFY(Messages::sendTimeReached("", QTime(0, 0)));
        QVERIFY(!Messages::sendTimeReached("18:00:00", QTime(17, 59, 59)));
        QVERIFY(Messages::sendTimeReached("18:00:00", QTime(18, 0)));
        QVERIFY(Messages::sendTimeReached("18:00", QTime(23, 59)));
        QCOMPARE(Messages::splitNumbers(" 139 ,,138, "), QStringList({"139", "138"}));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
