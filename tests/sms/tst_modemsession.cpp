/*
 * Checks ModemSession against a FakeModem on a pseudo-terminal. Opening runs the handshake and
 * reads the maker and model. Sending goes through AT+CMGS, and the PDUs the modem recorded are
 * compared. Refusals and silence become lastError texts within the timeout, and receiving lists
 * and deletes stored messages. Each test builds its own modem and session and sets the script
 * fields before the calls that meet them.
 */
#include "sms/ModemSession.h"
#include "tests/sms/FakeModem.h"

#include <QElapsedTimer>
#include <QTest>

// The AT session over a real serial port: a pseudo-terminal with a scripted modem behind it.
class TestModemSession : public QObject {
    Q_OBJECT
private slots:
    void connectsSendsAndSkipsUnsolicitedLines()
    {
        FakeModem modem;
        QVERIFY(!modem.portName().isEmpty());
        // Unsolicited lines come before every reply, so the session must skip them while waiting
        // for answers.
        modem.unsolicited = {"+CMTI: \"SM\",3", "RING"};
        ModemSession session;
        QString chip;
        QVERIFY2(session.open(modem.portName(), 9600, &chip), qPrintable(session.lastError()));
        // The chip text joins maker and model, with the model's doubled blanks collapsed to one.
        QCOMPARE(chip, QString("WAVECOM MODEM MULTIBAND 900E 1800"));
        // Only the first three commands are checked, for the handshake order.
        QCOMPARE(modem.commands.mid(0, 3), QStringList({"AT", "ATE0", "AT+CMGF=0"}));

        QVERIFY2(session.send("13800138000", "Hi"), qPrintable(session.lastError()));
        // AT+CMGS carries the TPDU length: 18 here, the same as the national row in the PDU tests.
        QCOMPARE(modem.commands.last(), QString("AT+CMGS=18"));
        QCOMPARE(modem.sentPdus, QStringList{"0011000B813108108300F00008AA0400480069"});

        // A long text: one AT+CMGS per part.
        QVERIFY(session.send("13800138000", QString(100, u'好')));
        QCOMPARE(modem.sentPdus.size(), 3);
        QVERIFY(modem.sentPdus.at(1).startsWith("0051"));
    }

    void refusalsAndSilence()
    {
        FakeModem modem;
        ModemSession session;
        // A short timeout keeps the silent case quick; the elapsed check below bounds it at 3 s.
        session.setTimeout(300);
        QVERIFY(session.open(modem.portName()));
        modem.sendError = "+CMS ERROR: 500";
        QVERIFY(!session.send("13800138000", "Hi"));
        QVERIFY(session.lastError().contains("+CMS ERROR: 500"));
        // The session is still usable after a refusal.
        modem.sendError.clear();
        // After the refusal, the same session sends again with no reopening.
        QVERIFY(session.send("13800138000", "Hi"));

        // The silent modem records but never answers, so the send must time out with the no-reply
        // message.
        modem.silent = true;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!session.send("13800138000", "Hi"));
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(session.lastError(), QString("设备无应答"));
    }

    void aSilentPortDoesNotConnect()
    {
        FakeModem modem;
        modem.silent = true;
        ModemSession session;
        session.setTimeout(200);
        // A port that never answers the handshake is not left open.
        QVERIFY(!session.open(modem.portName()));
        QVERIFY(!session.isOpen());
        QVERIFY(!session.open("/dev/no-such-port"));
        QVERIFY(session.lastError().startsWith("无法打开端口"));
        // An empty port name fails as well, and send on the unopened session fails.
        QVERIFY(!session.open(""));
        QVERIFY(!session.send("13800138000", "Hi"));
    }

    void receivesAndDeletes()
    {
        FakeModem modem;
        // Two stored messages, at indexes 1 and 4 with statuses 1 and 0; listing with 4 returns
        // both.
        modem.inbox << FakeModem::Stored{1, 1, "00040B813108108300F0000862211341150023044F60597D"}
                    << FakeModem::Stored{4, 0, "000409D0D1B0DCFE0600006221134115000A02C834"};
        modem.unsolicited = {"+CREG: 1"};
        ModemSession session;
        QVERIFY(session.open(modem.portName()));
        QList<ModemSession::Received> got;
        QVERIFY(session.receive(4, &got));
        QCOMPARE(modem.commands.last(), QString("AT+CMGL=4"));
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0).index, 1);
        QCOMPARE(got.at(0).message.text, QString("你好"));
        QCOMPARE(got.at(1).index, 4);
        QCOMPARE(got.at(1).message.sender, QString("Qarvo"));
        const QString shown = ModemSession::describe(got);
        // describe() puts each message's index, sender and time on one line and its text on the
        // next.
        QVERIFY(shown.contains("索引号:1  发送方:13800138000  时间:2026-12-31 14:51:00\n你好"));

        QVERIFY(session.remove(4));
        QCOMPARE(modem.deleted, QList<int>{4});
        // Index 9 is not stored, so the fake answers with an error and remove fails.
        QVERIFY(!session.remove(9));
        QVERIFY(session.receive(4, &got));
        // After 4 is deleted, only index 1 is listed.
        QCOMPARE(got.size(), 1);
    }

    void portsAreListed()
    {
        // The list comes from the system; it only has to be sorted names.
        const QStringList ports = ModemSession::portNames();
        QStringList sorted = ports;
        sorted.sort();
        // Only the order is checked, since the port names depend on the machine.
        QCOMPARE(ports, sorted);
    }
};

QTEST_GUILESS_MAIN(TestModemSession)
#include "tst_modemsession.moc"
