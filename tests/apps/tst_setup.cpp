/*
 * Tests the command-line setup commands: parsing, init with demo data, check, rebuild, upgrade,
 * copying a SQLite account set to a PostgreSQL server, and a check on a missing account set.
 * target aims Options at either a SQLite file in a temporary folder or, when the test run uses
 * PostgreSQL, a database named after this process; run executes a command with captured streams
 * and returns its exit code. init sets that database name before each test and cleanup drops it,
 * so each test meets no leftover database.
 */
#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "core/SystemIni.h"
#include "database/AccountSet.h"
#include "database/Schema.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// QarvoSetup's commands: an account set created from the command line opens in the programs.
class TestSetup : public QObject {
    Q_OBJECT

    QString m_pgName;

    // On PostgreSQL the test run's connection string loses any dbname= part and gains the
    // per-process name; for example "host=db dbname=test user=u" becomes "host=db  user=u
    // dbname=qarvo_setup_4321".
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
        // The command writes to both streams; flushing makes the strings hold all of it before
        // they are read.
        const int rc = SetupCommands::run(o, so, se);
        so.flush();
        se.flush();
        // Standard output comes first, then errors, and only when the caller asked for them.
        if (output) *output = out + err;
        return rc;
    }

private slots:
    void init() { m_pgName = QStringLiteral("qarvo_setup_%1").arg(QCoreApplication::applicationPid()); }
    void cleanup()
    {
        // A SQLite account set lives in a QTemporaryDir removed with it, so only the server
        // database needs dropping.
        if (!TestAccountSet::onPostgres()) return;
        ConnectionSettings s = ConnectionSettings::fromConninfo(qEnvironmentVariable("QARVO_TEST_PG"));
        Database server(s);
        if (server.open()) server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
    }

    void parseRefusesBadInput()
    {
        SetupCommands::Options o;
        QString error;
        // Refused in turn: no target, --sqlite without its file, two targets at once, an unknown
        // verb.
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
        // A conninfo with a password yields settings with no database and a non-empty error.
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
        // Exit code 0 means success, 1 a refusal.
        QCOMPARE(run(o, &output), 0);

        // A second init on the same account set is refused.
        QCOMPARE(run(o, &output), 1);

        SetupCommands::Options check = target("check", dir);
        QCOMPARE(run(check, &output), 0);
        {
            // Every registered window starts with a template to print with.
            auto db = SetupCommands::openTarget(check, false, &output);
            QVERIFY(db);
            // Both the unit window and the receipt window of the sales screen must have templates
            // after init.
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
        // The settings written by init hold no line mentioning a password.
        QVERIFY(!f.readAll().contains("Password"));
        // The scripted prompt answers the messages raised during login; each expect is set before
        // the call that raises it.
        ScriptedPrompt prompt;
        QCOMPARE(TDM::create(o.iniPath), TDM::ConnectResult::Connected);
        QCOMPARE(DM->CheckLogin("admin", "s3cret"), TDM::LoginResult::Ok);
        QVERIFY(DM->QueryValue("SELECT COUNT(*) FROM Bs_GoodsInfo").toInt() > 10);
        // A wrong password for this user brings the expected prompt, while the administrator
        // password given to init also logs it in.
        prompt.expect("不存在此用户!");
        QCOMPARE(DM->CheckLogin("收银员", "wrong"), TDM::LoginResult::Failed);
        QCOMPARE(DM->CheckLogin("收银员", "s3cret"), TDM::LoginResult::Ok);
        // Releases the global data module so later tests start without it.
        TDM::destroy();
    }

    // A shop moving to a server: its SQLite account set copied into an empty PostgreSQL
    // database, every table equal row by row, the copy checked; a database with tables refused.
    void copySqliteAccountSetToServer()
    {
        if (!TestAccountSet::onPostgres()) QSKIP("needs the PostgreSQL server of the test run");
        QTemporaryDir dir;
        SetupCommands::Options init;
        init.verb = "init";
        init.sqliteFile = dir.filePath("shop.db");
        init.adminPassword = "pw";
        init.adminPasswordGiven = true;
        init.demo = true;
        QString output;
        QCOMPARE(run(init, &output), 0);

        SetupCommands::Options copy;
        QString error;
        // Built the same way as in target, so the copy and the later checks reach the same
        // database.
        const QString pg = qEnvironmentVariable("QARVO_TEST_PG").replace(QRegularExpression("dbname=\\S+"), "") + " dbname=" + m_pgName;
        QVERIFY(SetupCommands::parse({"copy", "--sqlite", init.sqliteFile, "--pg", pg, "--ini", dir.filePath("system.ini")}, copy, &error));
        // On failure the command's output is printed.
        QVERIFY2(run(copy, &output) == 0, qPrintable(output));

        auto from = SetupCommands::openTarget(init, false, &error);
        SetupCommands::Options target;
        target.pgConninfo = pg;
        auto to = SetupCommands::openTarget(target, false, &error);
        QVERIFY(from && to);
        // An empty list from AccountSet::check means the copy passed every check.
        QVERIFY(AccountSet::check(*to).isEmpty());
        for (const TableDef& t : Schema::instance().tables()) {
            QStringList cols;
            for (const ColumnDef& c : t.columns) cols << c.name;
            // Each row becomes one text line: NULL is marked, reals keep 15 significant digits and
            // integer-like columns pass through toLongLong, so the two drivers' different value
            // types print alike. The rows are sorted because the SELECT has no ORDER BY.
            auto dump = [&](Database& db) {
                QStringList rows;
                for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(','), t.name))) {
                    QStringList v;
                    for (int i = 0; i < r.count(); ++i) {
                        const QVariant x = r.value(i);
                        const ColType type = t.columns.at(i).type;
                        v << (x.isNull() ? QStringLiteral("<null>")
                              : type == ColType::Real ? QString::number(x.toDouble(), 'g', 15)
                              : type == ColType::Int || type == ColType::Flag || type == ColType::Identity ? QString::number(x.toLongLong())
                                                                                                          : x.toString());
                    }
                    rows << v.join('|');
                }
                rows.sort();
                return rows;
            };
            // The failing table's name is printed.
            QVERIFY2(dump(*from) == dump(*to), qPrintable(t.name));
        }
        // The identity counters go on after the copied keys.
        QVERIFY(to->scalar("SELECT COUNT(*) FROM Sys_ReportInfo").toInt() > 0);
        // An insert without a key works only if the identity counter is past the copied keys;
        // otherwise it would collide with a copied row.
        to->exec("INSERT INTO Sys_ReportInfo(FFormName,FDisplayName) VALUES('frmTest','新模板')");
        QCOMPARE(SystemIni::read(dir.filePath("system.ini")).driver, QString("PostgreSQL"));

        // Copying again over the filled database is refused and changes nothing.
        const qint64 sales = to->scalar("SELECT COUNT(*) FROM S_SellMain").toLongLong();
        // The second copy meets tables already there and exits with 1.
        QCOMPARE(run(copy, &output), 1);
        QVERIFY2(output.contains("目标数据库不是空的"), qPrintable(output));
        QCOMPARE(to->scalar("SELECT COUNT(*) FROM S_SellMain").toLongLong(), sales);
    }

    void commandsOnAMissingAccountSet()
    {
        QTemporaryDir dir;
        QString output;
        SetupCommands::Options check = target("check", dir);
        // Any non-zero exit is accepted; the exact code is not checked.
        QVERIFY(run(check, &output) != 0);
    }
};

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
