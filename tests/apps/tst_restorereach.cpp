#include "admin/AdminHooks.h"
#include "admin/SetupCommands.h"
#include "admin/TBackupWindow.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "core/SystemIni.h"
#include "database/AccountSetUsers.h"
#include "database/BackupRestore.h"
#include "frameworks/RestoreWatch.h"
#include "tests/support/TestAccountSet.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <cstdio>
#include <unistd.h>

// A restore reaches every program on the account set: the restoring window names the other
// programs, and another program (a second process) learns of the restore at its next key
// press. On PostgreSQL the restore refuses while other programs are connected unless their
// sessions may be ended, and the tools' wait is bounded.

namespace {

// ---- The other program: opens the account set as Qarvo and pos do, shows a box, and on each
// line of its input ("key") presses a key in it and reports what happened on its output.
class ReportingPrompt : public Prompt {
public:
    Answer show(const QString&, const QString& text, Icon, Buttons) override
    {
        std::printf("message: %s\n", qPrintable(text));
        std::fflush(stdout);
        return Ok;
    }
};

int otherProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    ReportingPrompt prompt;
    Prompt::install(&prompt);
    if (TDM::create() != TDM::ConnectResult::Connected) return 3;
    AccountSetUsers::join(DM->AdoConn().settings());
    RestoreWatch::start();
    RestoreWatch::restart() = [] {
        std::printf("restart\n");
        std::fflush(stdout);
    };
    QLineEdit box;
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        if (::read(STDIN_FILENO, line, sizeof line - 1) <= 0 || qstrncmp(line, "quit", 4) == 0) {
            app.quit();
            return;
        }
        QTest::keyClick(&box, Qt::Key_A);
        std::printf("text: %s\n", qPrintable(box.text()));
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestRestoreReach : public QObject {
    Q_OBJECT

    std::unique_ptr<TestAccountSet> m_set;
    QString m_ini, m_backup;
    QProcess m_other;

    Database& db() { return m_set->db(); }

    QString readLine(int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!m_other.canReadLine() && t.elapsed() < timeoutMs) m_other.waitForReadyRead(200);
        return QString::fromUtf8(m_other.readLine()).trimmed();
    }

    // Presses a key in the other program; returns what it reported, up to the box's text.
    QStringList pressKeyThere()
    {
        m_other.write("key\n");
        QStringList out;
        for (QString l = readLine(); !l.isEmpty(); l = readLine()) {
            out << l;
            if (l.startsWith("text:")) break;
        }
        return out;
    }

    int units() { return db().scalar("SELECT COUNT(*) FROM Bs_Unit").toInt(); }

private slots:
    void init()
    {
        m_set = std::make_unique<TestAccountSet>();
        m_ini = m_set->dir() + "/system.ini";
        QString error;
        QVERIFY(SetupCommands::writeIni(m_ini, m_set->settings(), &error));
        m_backup = m_set->dir() + "/shop.cxbak";
        QVERIFY2(BackupRestore::backup(db(), m_backup, &error), qPrintable(error));
        // Since the backup: a unit more.
        db().exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('901','桶')");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QARVO_TEST_OTHER_PROGRAM", "1");
        env.insert("QARVO_INI", m_ini);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_other.setProcessEnvironment(env);
        m_other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_other.start(QCoreApplication::applicationFilePath(), {});
        QCOMPARE(readLine(), QString("ready"));
    }

    void cleanup()
    {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.write("quit\n");
            if (!m_other.waitForFinished(5000)) m_other.kill();
            m_other.waitForFinished();
        }
        m_set.reset();
    }

    // The restore window names the other program; after the restore that program drops its
    // next key press and asks for a new login.
    void otherProgramLearnsOfTheRestore()
    {
        // Before: keys reach the other program's box.
        QCOMPARE(pressKeyThere(), QStringList{"text: a"});
        QCOMPARE(AccountSetUsers::others(db()).size(), 1);

        bool restarted = false;
        AdminHooks::restartProgram() = [&] { restarted = true; };
        AdminHooks::chooseBackupFile() = [this](QWidget*, bool) { return m_backup; };
        TfrmDataRestore window;
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        QApplication::setActiveWindow(&window);
        const bool pg = TestAccountSet::onPostgres();
        QARVO_STORY([pg](User& u) {
            u.click("...");
            u.click("恢复");
            const QString question = u.messageText();
            u.check(question.startsWith("另有 1 个程序正在使用此帐套：\n"), "the question names the other program: " + question);
            u.check(question.contains(pg ? "恢复前将结束它们的连接" : "恢复后它们会提示“帐套已恢复，请重新登录。”"), question);
            u.check(question.endsWith("恢复数据，将导致现有数据被覆盖。是否恢复数据?"), question);
            u.answer("是");
            u.expectMessage("数据恢复成功！请重启软件！");
        });
        QVERIFY(restarted);
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Bs_Unit WHERE FUnitID='901'").toInt(), 0);

        // The other program: its next key press is not typed (the box keeps its "a"); it says
        // so and starts again.
        QCOMPARE(pressKeyThere(), (QStringList{"message: 帐套已恢复，请重新登录。", "restart", "text: a"}));
    }

    // The command line restores too; on PostgreSQL only with the other sessions ended.
    void setupCommandWithAnotherProgramOpen()
    {
        SetupCommands::Options o;
        QString error;
        const QStringList target = TestAccountSet::onPostgres()
            ? QStringList{"--pg", m_set->settings().conninfo()}
            : QStringList{"--sqlite", m_set->settings().database};
        QVERIFY(SetupCommands::parse(QStringList{"restore", "--file", m_backup} + target, o, &error));
        QString out, err;
        QTextStream so(&out), se(&err);
        const int before = units();
        if (TestAccountSet::onPostgres()) {
            QCOMPARE(SetupCommands::run(o, so, se), 1);
            se.flush();
            QVERIFY2(err.contains("另有 1 个程序正在使用此帐套"), qPrintable(err));
            QCOMPARE(units(), before); // refused, nothing changed
            QCOMPARE(pressKeyThere(), QStringList{"text: a"});
            o.endOthers = true;
        }
        QCOMPARE(SetupCommands::run(o, so, se), 0);
        so.flush();
        QCOMPARE(units(), before - 1);
        if (!TestAccountSet::onPostgres()) QVERIFY2(out.contains("另有 1 个程序正在使用此帐套"), qPrintable(out));
        // The box keeps what it had: the key after the restore is not typed.
        const QString kept = TestAccountSet::onPostgres() ? "text: a" : "text:";
        QCOMPARE(pressKeyThere(), (QStringList{"message: 帐套已恢复，请重新登录。", "restart", kept}));
    }

    // A PostgreSQL restore that cannot finish (another session holds a table) is stopped at
    // its time limit and changes nothing.
    void boundedWaitOnPostgres()
    {
        if (!TestAccountSet::onPostgres()) QSKIP("PostgreSQL's tools only");
        // A session of another program, busy in a transaction on a table the restore replaces.
        auto other = m_set->connect();
        other->begin();
        other->exec("SELECT COUNT(*) FROM Bs_Unit");
        BackupRestore::RestoreOptions options;
        options.toolTimeoutMs = 3000;
        options.endOtherSessions = true;
        QString error;
        QElapsedTimer t;
        t.start();
        QVERIFY(!BackupRestore::restore(db(), m_backup, &error, options));
        QVERIFY(t.elapsed() < 60000);
        QVERIFY2(error.contains("没有完成") && error.contains("已停止") && error.contains("帐套保持原样"), qPrintable(error));
        other->rollback();
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Bs_Unit WHERE FUnitID='901'").toInt(), 1);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QARVO_TEST_OTHER_PROGRAM")) return otherProgram(argc, argv);
    QApplication app(argc, argv);
    TestRestoreReach t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_restorereach.moc"
