#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "core/SystemIni.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// QarvoSetup's commands: an account set created from the command line opens in the programs.
class TestSetup : public QObject {
    Q_OBJECT

    QString m_pgName;

    SetupCommands::Options target(const QString& verb, const QTemporaryDir& dir)
    {
        SetupCommands::Options o;
        o.verb = verb;
        if (TestAccountSet::onPostgres()) {
            o.pgConninfo = qEnvironmentVariable("QARVO_TEST_PG").replace(QRegularExpression("dbname=\\S+"), "") + " dbname=" + m_pgName;
        } else {
            o.sqliteFile = dir.filePath("data/shop.db");
        }
        return o;
    }

    int run(const SetupCommands::Options& o, QString* output = nullptr)
    {
        QString out, err;
        QTextStream so(&out), se(&err);
        const int rc = SetupCommands::run(o, so, se);
        so.flush();
        se.flush();
        if (output) *output = out + err;
        return rc;
    }

private slots:
    void init() { m_pgName = QStringLiteral("qarvo_setup_%1").arg(QCoreApplication::applicationPid()); }
    void cleanup()
    {
        if (!TestAccountSet::onPostgres()) return;
        ConnectionSettings s = ConnectionSettings::fromConninfo(qEnvironmentVariable("QARVO_TEST_PG"));
        Database server(s);
        if (server.open()) server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
    }

    void parseRefusesBadInput()
    {
        SetupCommands::Options o;
        QString error;
        QVERIFY(!SetupCommands::parse({"init"}, o, &error));
        QVERIFY(!SetupCommands::parse({"init", "--sqlite"}, o, &error));
        QVERIFY(!SetupCommands::parse({"init", "--sqlite", "a.db", "--pg", "dbname=x"}, o, &error));
        QVERIFY(!SetupCommands::parse({"frobnicate"}, o, &error));
        SetupCommands::Options ok;
        QVERIFY(SetupCommands::parse({"init", "--sqlite", "a.db", "--admin-password", "pw", "--demo", "--ini", "s.ini"}, ok, &error));
        QVERIFY(ok.demo && ok.adminPasswordGiven);
        QVERIFY(SetupCommands::usage().contains("rebuild"));
        // A password in the connection string is refused: it belongs in ~/.pgpass.
        QString pgError;
        QVERIFY(ConnectionSettings::fromConninfo("host=x dbname=y password=secret", &pgError).database.isEmpty());
        QVERIFY(!pgError.isEmpty());
    }

    void initDemoCheckAndOpen()
    {
        QTemporaryDir dir;
        SetupCommands::Options o = target("init", dir);
        o.adminPassword = "s3cret";
        o.adminPasswordGiven = true;
        o.demo = true;
        o.iniPath = dir.filePath("system.ini");
        QString output;
        QCOMPARE(run(o, &output), 0);

        // A second init on the same account set is refused.
        QCOMPARE(run(o, &output), 1);

        SetupCommands::Options check = target("check", dir);
        QCOMPARE(run(check, &output), 0);
        {
            // Every registered window starts with a template to print with.
            auto db = SetupCommands::openTarget(check, false, &output);
            QVERIFY(db);
            QVERIFY(db->scalar("SELECT COUNT(*) FROM Sys_ReportInfo WHERE FFormName='frmUnitInfo'").toInt() >= 1);
            QVERIFY(db->exists("SELECT 1 FROM Sys_ReportInfo WHERE FFormName='frmPosSellMain' AND FDisplayName LIKE '%小票%'"));
        }
        SetupCommands::Options rebuild = target("rebuild", dir);
        QCOMPARE(run(rebuild, &output), 0);
        SetupCommands::Options upgrade = target("upgrade", dir);
        QCOMPARE(run(upgrade, &output), 0);

        // system.ini opens the account set; no database password is written.
        const SystemIni ini = SystemIni::read(o.iniPath);
        QVERIFY(!ini.databaseName.isEmpty());
        QFile f(o.iniPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("Password"));
        ScriptedPrompt prompt;
        QCOMPARE(TDM::create(o.iniPath), TDM::ConnectResult::Connected);
        QCOMPARE(DM->CheckLogin("admin", "s3cret"), TDM::LoginResult::Ok);
        QVERIFY(DM->QueryValue("SELECT COUNT(*) FROM Bs_GoodsInfo").toInt() > 10);
        prompt.expect("不存在此用户!");
        QCOMPARE(DM->CheckLogin("收银员", "wrong"), TDM::LoginResult::Failed);
        QCOMPARE(DM->CheckLogin("收银员", "s3cret"), TDM::LoginResult::Ok);
        TDM::destroy();
    }

    void commandsOnAMissingAccountSet()
    {
        QTemporaryDir dir;
        QString output;
        SetupCommands::Options check = target("check", dir);
        QVERIFY(run(check, &output) != 0);
    }
};

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
