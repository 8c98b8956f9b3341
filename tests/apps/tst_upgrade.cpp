#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "core/SystemIni.h"
#include "database/AccountSet.h"
#include "database/AccountSetUpgrade.h"
#include "database/BackupRestore.h"
#include "database/Effects.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"
#include "frameworks/AppStart.h"
#include "frameworks/TfrmLogin.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A newer program on an older account set: a backup first, said where, then the upgrade; a
// failed upgrade leaves the account set as it was; an account set of a newer program is refused.
class TestUpgrade : public QObject {
    Q_OBJECT

    const int kOlder = Schema::kVersion - 1;
    // The tables the latest version added, so that the account set below is one of the version before.
    const QStringList kNewTables = {"B_ProviderTotal", "S_ClientTotal"};

    // An account set with the demo shop as the previous program left it: without the newest
    // tables (nor their triggers) and with the previous version recorded.
    void makeOlder(Database& db)
    {
        QList<Effect> kept;
        for (const Effect& e : Effects::all())
            if (!kNewTables.contains(e.target, Qt::CaseInsensitive)) kept << e;
        Database::Transaction tx(db);
        Effects::installTriggers(db, kept);
        for (const QString& t : kNewTables) db.exec(QStringLiteral("DROP TABLE %1").arg(t));
        db.exec("DELETE FROM Sys_DbInfo");
        db.exec("INSERT INTO Sys_DbInfo(FVersion) VALUES(?)", {kOlder});
        tx.commit();
    }

    qint64 rows(Database& db, const QString& table) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(); }

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // The user's folders: backups land in the data folder, the settings in the config folder.
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    }

    void firstStartBacksUpThenUpgrades()
    {
        TestAccountSet set(false);
        SetupCommands::fillDemo(set.db(), TestAccountSet::kAdminPassword);
        makeOlder(set.db());
        const qint64 sales = rows(set.db(), "S_SellMain");
        QVERIFY(sales > 0);
        const QString ini = set.dir() + "/system.ini";
        QString error;
        QVERIFY(SetupCommands::writeIni(ini, set.settings(), &error));
        qputenv("QARVO_INI", ini.toUtf8());

        // The program's start: the upgrade message names the backup, then the login shows.
        ScriptedPrompt prompt;
        prompt.expectStart(QStringLiteral("帐套已升级到本程序的版本（数据库版本 %1 → %2）。\n升级前的帐套已备份到：\n")
                               .arg(kOlder)
                               .arg(Schema::kVersion));
        bool loginShown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TfrmLogin*>(w); d && d->isVisible()) {
                    loginShown = true;
                    d->reject();
                }
        });
        watch.start(50);
        AppStart::runSetup = [] { return false; };
        QVERIFY(!AppStart::connectAndLogin(QStringLiteral("测试"))); // cancelled at the login
        QVERIFY(loginShown);
        QVERIFY(prompt.allAnswered());
        qunsetenv("QARVO_INI");

        const QString backup = prompt.shown.first().text.section('\n', 2).trimmed();
        QVERIFY2(backup.startsWith(QDir(SystemIni::dataFolder()).filePath("backups/")), qPrintable(backup));
        QVERIFY(QFileInfo::exists(backup));
        // The backup is the account set as it was: of the older version, every sale in it.
        QVERIFY2(BackupRestore::verify(set.settings(), backup, &error), qPrintable(error));
        if (!TestAccountSet::onPostgres()) {
            Database old(ConnectionSettings::sqlite(backup));
            QVERIFY(old.open());
            QCOMPARE(SchemaManager(old).storedVersion(), kOlder);
            QCOMPARE(rows(old, "S_SellMain"), sales);
        }
        // Upgraded: the new tables hold their values from the bills, nothing lost.
        auto db = set.connect();
        QCOMPARE(SchemaManager(*db).storedVersion(), Schema::kVersion);
        QCOMPARE(rows(*db, "S_SellMain"), sales);
        QVERIFY(rows(*db, "S_ClientTotal") > 0);
        const QStringList problems = AccountSet::check(*db);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void failedUpgradeLeavesTheAccountSetAsItWas()
    {
        TestAccountSet set(false);
        set.db().exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('77','桶')");
        makeOlder(set.db());
        // Something in the way of the upgrade: a view where a new table belongs.
        set.db().exec("CREATE VIEW S_ClientTotal AS SELECT FUnitID AS FClientID FROM Bs_Unit");
        const AccountSetUpgrade::Result r = AccountSetUpgrade::upgradeWithBackup(set.db(), m_home.filePath("failed"));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith("帐套升级失败") && r.error.contains(r.backupFile), qPrintable(r.error));
        QVERIFY(QFileInfo::exists(r.backupFile));
        QCOMPARE(SchemaManager(set.db()).storedVersion(), kOlder);
        QVERIFY(SchemaManager(set.db()).missing().contains("B_ProviderTotal"));
        QCOMPARE(set.db().scalar("SELECT FChUnitName FROM Bs_Unit WHERE FUnitID='77'").toString(), QString("桶"));
    }

    void refusedWithoutChange_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("start");
        QTest::newRow("newer program's") << Schema::kVersion + 1 << QStringLiteral("此帐套已被更新版本的程序使用过");
        QTest::newRow("current") << Schema::kVersion << QString();
    }

    void refusedWithoutChange()
    {
        QFETCH(int, version);
        QFETCH(QString, start);
        TestAccountSet set(false);
        set.db().exec("DELETE FROM Sys_DbInfo");
        set.db().exec("INSERT INTO Sys_DbInfo(FVersion) VALUES(?)", {version});
        const QString folder = m_home.filePath(QStringLiteral("refused-%1").arg(version));
        const AccountSetUpgrade::Result r = AccountSetUpgrade::upgradeWithBackup(set.db(), folder);
        QCOMPARE(r.ok, start.isEmpty());
        QVERIFY2(r.error.startsWith(start), qPrintable(r.error));
        QVERIFY(r.backupFile.isEmpty());
        QVERIFY(!QFileInfo::exists(folder)); // no backup written for nothing
        QCOMPARE(SchemaManager(set.db()).storedVersion(), version);
    }
};

QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
