/*
 * Tests the first start of the programs: where the settings file and data folder are found, how
 * raw server error texts become the shop's messages, and the setup window worked through by a
 * scripted user. initTestCase points the configuration, data and password-file locations into one
 * temporary folder, so every test reads and writes there and shares its system.ini. Each window
 * test queues the dialog's exec on a zero-delay timer rather than calling it directly, since exec
 * would block here before QARVO_STORY runs.
 */
#include "admin/TfrmSetup.h"
#include "core/SystemIni.h"
#include "database/Passwords.h"
#include "database/PgServer.h"
#include "database/SchemaManager.h"
#include "frameworks/AppStart.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The first start: where the settings live, the setup window's choices worked as a person
// does, and the server's failures told in the shop's words.
namespace {
// A label of an open window showing text that starts with `start` (read on the window thread).
std::function<bool()> labelShown(const QString& start)
{
    // The predicate captures `start` by value so it outlives the call. It looks through every
    // visible top-level window and each visible label inside it, and is true at the first label
    // whose text begins with `start`.
    return [start] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (l->isVisible() && l->text().startsWith(start)) return true;
        return false;
    };
}
} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    // Read afresh on each call, so it follows the XDG variables set in initTestCase.
    QString iniPath() { return SystemIni::userPath(); }

    // Connects with the test run's own server settings and does nothing when that fails. IF EXISTS
    // makes it harmless when the database is absent, and FORCE ends any sessions still on it. The
    // name goes in unquoted, so it must be a plain identifier such as qarvo_first_<pid>.
    void dropDatabase(const QString& name)
    {
        ConnectionSettings s = ConnectionSettings::fromConninfo(qEnvironmentVariable("QARVO_TEST_PG"));
        Database server(s);
        if (server.open()) server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }

private slots:
    void initTestCase()
    {
        // The user's settings are expected at config/Qarvo/system.ini under this folder, as
        // settingsFollowThePlatform checks.
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        // Keeps the server password written by newShopOnTheServer inside the temporary folder.
        qputenv("PGPASSFILE", m_home.filePath("pgpass").toUtf8());
        // An inherited QARVO_INI would override defaultPath and send every test to another file.
        qunsetenv("QARVO_INI");
    }

    void settingsFollowThePlatform()
    {
        // No system.ini beside the test program: the user's own, in the configuration folder.
        QVERIFY(!QFile::exists(SystemIni::besideProgram()));
        QCOMPARE(SystemIni::defaultPath(), m_home.filePath("config/Qarvo/system.ini"));
        QCOMPARE(SystemIni::dataFolder(), m_home.filePath("data/Qarvo"));
        // The variable wins over the platform folder, and unsetting it restores the folder.
        qputenv("QARVO_INI", "/somewhere/system.ini");
        QCOMPARE(SystemIni::defaultPath(), QString("/somewhere/system.ini"));
        qunsetenv("QARVO_INI");
        // Without an account set the programs run the setup first, and end when it set nothing up.
        int setups = 0;
        // The stub stands in for the setup window and reports that nothing was set up, so
        // connectAndLogin must give up after exactly one setup.
        AppStart::runSetup = [&] { ++setups; return false; };
        QVERIFY(!AppStart::connectAndLogin("测试"));
        QCOMPARE(setups, 1);
    }

    void serverFailuresInTheShopsWords_data()
    {
        // Each row pairs a raw server message with the start of the expected explanation; only the
        // start is compared, so the advice that follows may change freely.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("start");
        QTest::newRow("no server") << "connection to server at \"10.0.0.9\", port 5432 failed: Connection refused"
                                   << "连接不上数据库服务器 10.0.0.9（端口 5432）。请确认服务器已开机";
        QTest::newRow("unknown host") << "could not translate host name \"srv\" to address: Name or service not known"
                                      << "找不到服务器“10.0.0.9”";
        QTest::newRow("bad login") << "FATAL:  password authentication failed for user \"shop\""
                                   << "服务器拒绝了登录：登录名“shop”或密码不对";
        QTest::newRow("not allowed") << "FATAL:  no pg_hba.conf entry for host \"10.0.0.5\", user \"shop\", database \"qarvo\""
                                     << "服务器不允许这台电脑以“shop”连接数据库“qarvo”";
        QTest::newRow("no database") << "FATAL:  database \"qarvo\" does not exist" << "服务器上还没有数据库“qarvo”";
        QTest::newRow("no role") << "FATAL:  role \"shop\" does not exist" << "服务器上没有登录名“shop”";
        // An unrecognised message is quoted after a general lead-in.
        QTest::newRow("other") << "something odd" << "连接数据库服务器失败：something odd\n请检查";
    }

    void serverFailuresInTheShopsWords()
    {
        QFETCH(QString, server);
        QFETCH(QString, start);
        ConnectionSettings s = ConnectionSettings::fromConninfo("host=10.0.0.9 dbname=qarvo user=shop");
        // On failure the whole explanation is printed.
        QVERIFY2(PgServer::explain(server, s).startsWith(start), qPrintable(PgServer::explain(server, s)));
    }

    // A new shop on this computer: the passwords must agree; the account set is made in the
    // chosen file with the shop's name, and the user's system.ini names it.
    void newShopOnThisComputer()
    {
        const QString file = m_home.filePath("data/Qarvo/本店.db");
        TfrmSetup window(iniPath());
        QTimer::singleShot(0, &window, [&window] { window.exec(); });
        QARVO_STORY([file](User& u) {
            u.waitForWindow("帐套设置");
            u.click("在本机新建店铺帐套");
            u.fill("店铺名称", "顺达汽车美容");
            u.fill("帐套文件", file);
            u.fill("管理员密码", "shop-1");
            // A mismatched confirmation first must be refused; the corrected one then completes
            // the setup.
            u.fill("确认密码", "shop-2");
            u.click("完成");
            u.expectMessage("两次输入的密码不一致！");
            u.fill("确认密码", "shop-1");
            u.click("完成");
            u.expectMessage("帐套设置完成。请以 admin 登录。");
        });
        // The user's system.ini now names the chosen file as the database.
        const SystemIni ini = SystemIni::read(iniPath());
        QCOMPARE(ini.connection().database, file);
        Database db(ConnectionSettings::sqlite(file));
        QVERIFY(db.open());
        QCOMPARE(db.scalar("SELECT FCompanyName FROM Sys_Company").toString(), QString("顺达汽车美容"));
        // The stored value is checked with Passwords::verify rather than compared with the typed
        // password as text.
        QVERIFY(Passwords::verify(db.scalar("SELECT FPassWord FROM Sys_UserInfo WHERE FUserName='admin'").toString(), "shop-1"));
    }

    // A server that does not answer: "测试连接" says so in the shop's words and nothing is written.
    void unreachableServer()
    {
        // Removed first so the check at the end proves this test wrote nothing.
        QFile::remove(iniPath());
        TfrmSetup window(iniPath());
        QTimer::singleShot(0, &window, [&window] { window.exec(); });
        QARVO_STORY([](User& u) {
            u.waitForWindow("帐套设置");
            u.click("连接店铺的数据库服务器");
            u.fill("服务器", "127.0.0.1");
            u.fill("端口", "1");
            u.fill("登录名", "shop");
            u.click("测试连接");
            u.waitUntil("the connection's result", labelShown("连接不上数据库服务器"));
            u.check(u.labelStarting("连接不上数据库服务器") == "连接不上数据库服务器 127.0.0.1（端口 1）。请确认服务器已开机、数据库服务已启动，并且这台电脑能访问它（网络、防火墙）。",
                    "the sentence");
            // Pressing finish after a failed test repeats the same explanation in a message box.
            u.click("完成");
            u.expectMessageStarting("连接不上数据库服务器 127.0.0.1（端口 1）");
        });
        QVERIFY(!QFile::exists(iniPath()));
    }

    // The shop's server: the database is made when missing, the account set in it; the password
    // goes to the password file, never into system.ini.
    void newShopOnTheServer()
    {
        if (!TestAccountSet::onPostgres()) QSKIP("needs the PostgreSQL server of the test run");
        const ConnectionSettings server = ConnectionSettings::fromConninfo(qEnvironmentVariable("QARVO_TEST_PG"));
        // The process id keeps concurrent runs apart; the database is dropped before and after the
        // test.
        const QString name = QStringLiteral("qarvo_first_%1").arg(QCoreApplication::applicationPid());
        dropDatabase(name);
        TfrmSetup window(iniPath());
        QTimer::singleShot(0, &window, [&window] { window.exec(); });
        QARVO_STORY([&](User& u) {
            u.waitForWindow("帐套设置");
            u.click("连接店铺的数据库服务器");
            u.fill("服务器", server.host);
            u.fill("端口", QString::number(server.port));
            u.fill("数据库", name);
            u.fill("登录名", server.user);
            u.fill("密码", "server-secret");
            u.click("测试连接");
            u.waitUntil("the connection's result", labelShown("服务器上还没有数据库"));
            u.click("完成");
            // The missing database is no obstacle, but finishing without an administrator password
            // is refused.
            u.expectMessage("请设置管理员密码！");
            u.fill("管理员密码", "boss-pw");
            u.fill("确认密码", "boss-pw");
            u.click("完成");
            u.expectMessage("帐套设置完成。请以 admin 登录。");
        });
        const SystemIni ini = SystemIni::read(iniPath());
        QCOMPARE(ini.driver, QString("PostgreSQL"));
        QCOMPARE(ini.databaseName, name);
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("server-secret"));
        QFile pass(PgServer::passwordFile());
        QVERIFY(pass.open(QIODevice::ReadOnly));
        // Password-file lines read host:port:database:user:password, so the suffix ties the secret
        // to this database and login.
        QVERIFY(pass.readAll().contains(":" + name.toUtf8() + ":" + server.user.toUtf8() + ":server-secret"));
        // libpq ignores a password file that group or others can read.
        QCOMPARE(pass.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        {
            Database db(ini.connection());
            QVERIFY(db.open());
            // A stored version above zero shows the schema was created in the new database.
            QVERIFY(SchemaManager(db).storedVersion() > 0);
        }
        dropDatabase(name);
    }
};

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
