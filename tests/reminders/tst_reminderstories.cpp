/*
 * Drives the whole texting flow through the real main window, with the shop manager logged in. The
 * reminder list, the text-message window and the message log are driven by a user driver, and a
 * fake modem sits at the company's serial port. The user-side steps collect the reminder's owner
 * and mobile and the typed number's member. Afterwards the test checks the modem's sent PDUs and
 * the message-log rows directly in the database.
 */
#include "core/DataModule.h"
#include "mainwindow/TfrmMain.h"
#include "reminders/messages/MessageRules.h"
#include "tests/sms/FakeModem.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The shop manager texts members from the reminder list through the modem (a fake one at the
// serial port), and the message log lists each text with the member's name.
class TestReminderStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;

    // Whether the active window shows a label starting with `start`; on the window thread.
    static bool showsLabel(const QString& start)
    {
        // A modal dialog takes precedence over the active window; with neither, the empty list
        // makes the result false.
        QWidget* w = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        for (QLabel* l : w ? w->findChildren<QLabel*>() : QList<QLabel*>())
            if (l->isVisible() && l->text().startsWith(start)) return true;
        return false;
    }

    // Reminder types whose kind has a non-empty template column, which are the kinds the sending
    // window can text.
    static QStringList texted()
    {
        QStringList kinds;
        for (const Messages::TextedKind& k : Messages::textedKinds())
            if (!k.templateColumn.isEmpty()) kinds << k.type;
        return kinds;
    }

private slots:
    void initTestCase() { m_shop = std::make_unique<DemoShop>(); }
    void cleanupTestCase() { m_shop.reset(); }

    void managerTextsFromTheReminderList()
    {
        FakeModem modem;
        m_shop->db().exec("UPDATE Sys_Company SET FCOM=?, FSend=0", {modem.portName()});
        DemoShop::loginAs("店长");
        TfrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QString owner, mobile, typedOwner;
        // Picks the mobile of the member with the highest client code whose trimmed number no
        // other member shares. The log lookup by number can then only name one member.
        const QString typed = m_shop->db().scalar("SELECT TRIM(FMobile) FROM Bs_ClientInfo WHERE TRIM(FMobile)<>''"
                                                  " AND TRIM(FMobile) NOT IN (SELECT TRIM(FMobile) FROM Bs_ClientInfo GROUP BY TRIM(FMobile)"
                                                  " HAVING COUNT(*)>1) ORDER BY FClientCode DESC LIMIT 1").toString();
        // The lambda runs as a user story; the captured strings carry what the user saw out to the
        // database checks below.
        QARVO_STORY([&](User& u) {
            // The day's reminders open by themselves one second after the main window.
            u.waitForWindow("事件提醒");
            u.check(u.canClick("发短信"), "发短信 is enabled for the shop manager");
            u.click("发短信");
            u.waitForWindow("发送短信");
            const int lines = u.lineCount("提醒类型");
            int line = 0;
            // Lines are numbered from 1, and the loop stops at the first texted-kind line with a
            // mobile, because line is then non-zero.
            for (int l = 1; l <= lines && !line; ++l)
                if (texted().contains(u.cell("提醒类型", l)) && !u.cell("手机号码", l).trimmed().isEmpty()) line = l;
            u.check(line > 0, "a reminder of a texted kind is listed");
            owner = u.cell("姓名", line);
            mobile = u.cell("手机号码", line).trimmed();
            u.click("选择"); // every line ticked
            // A member's number typed in as well, with a text of its own.
            u.fill("手机号码", typed);
            u.focus("发送内容:(发送内容最长60个字。)");
            u.type("本周末店庆，洗车八折。");
            u.click("连接");
            // The connect and send steps finish asynchronously, so the story polls for the status
            // label rather than reading it at once.
            u.waitUntil("the modem to answer", [] { return showsLabel("连接成功"); });
            u.click("发送");
            // Sending may take several modem round trips, hence the 30000 ms limit instead of the
            // default wait.
            u.waitUntil("the texts to go", [] { return showsLabel("发送完毕"); }, 30000);
            u.click("退出");
            u.waitForWindow("事件提醒");
            u.closeWindow();

            u.menu({"提醒管理", "短信群发日志"});
            u.waitForWindow("短信群发日志");
            // findLine returns 0 when no line has that number, which the check relies on.
            const int ownerLine = u.findLine("手机号码", mobile);
            u.check(ownerLine > 0, "the log lists the reminder's text");
            u.check(u.cell("车主姓名", ownerLine) == owner, "the reminder's text names " + owner);
            u.check(u.cell("发送标志", ownerLine) == Messages::kSent, "the reminder's text went");
            const int typedLine = u.findLine("手机号码", typed);
            u.check(typedLine > 0, "the log lists the typed number");
            typedOwner = u.cell("车主姓名", typedLine);
            u.check(!typedOwner.isEmpty(), "the typed number's text names its member");
            u.check(u.cell("发送内容", typedLine) == "本周末店庆，洗车八折。", "the typed text is logged");
            u.closeWindow();
        });
        // At least the reminder's text and the typed number's text went out; other ticked lines
        // may add more.
        QCOMPARE(modem.sentPdus.size() >= 2, true);
        Database& db = m_shop->db();
        // Rows with FFlag 0 are the typed numbers. The member joined by FClientID must be the name
        // the log window showed.
        QCOMPARE(db.scalar("SELECT C.FClientName FROM Bs_MessageLog L JOIN Bs_ClientInfo C ON C.FClientID=L.FClientID"
                           " WHERE L.FFlag=0 AND L.FMobile=?", {typed}).toString(), typedOwner);
        // Reminder rows carry FFlag above 0; exactly one such row for that mobile names the owner
        // and is marked sent.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Bs_MessageLog L JOIN Bs_ClientInfo C ON C.FClientID=L.FClientID"
                           " WHERE L.FFlag>0 AND L.FMobile=? AND C.FClientName=? AND L.FRemark=?",
                           {mobile, owner, Messages::kSent}).toInt(), 1);
    }
};

QTEST_MAIN(TestReminderStories)
#include "tst_reminderstories.moc"
