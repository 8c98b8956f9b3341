/*
 * Exercises backup and restore, clearing the bills and full initialisation on one demo account set
 * built once in initTestCase. The private slots run in declaration order on that shared set. The
 * round trip and the damaged-file cases need the demo bills, clearing needs the master data still
 * in place, and initialising comes last because it empties nearly every table. snapshot turns each
 * declared table into sorted text rows, so two states compare by content whatever the row order.
 * count and AccountSet::check supply the remaining checks.
 */
#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "database/BackupRestore.h"
#include "database/Passwords.h"
#include "database/Schema.h"
#include "database/SystemMaintenance.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QFile>
#include <QTest>
#include <memory>

// Backup and restore, clearing the bills and initialising, on one demo shop in this order.
class TestMaintenance : public QObject {
    Q_OBJECT

    std::unique_ptr<TestAccountSet> m_set;

    // Every helper reads through the shared set, which is valid only between initTestCase and
    // cleanupTestCase.
    Database& db() { return m_set->db(); }

    // Every row of every declared table as text, sorted; change counters left out.
    QHash<QString, QStringList> snapshot()
    {
        QHash<QString, QStringList> out;
        for (const TableDef& t : Schema::instance().tables()) {
            // Sys_TableVersion holds change counters that move with each write, so including it
            // would make equal states differ.
            if (t.name == "Sys_TableVersion") continue;
            QStringList cols;
            for (const ColumnDef& c : t.columns) cols << c.name;
            QStringList rows;
            // Columns come from the schema rather than SELECT *, so each row lists the declared
            // columns in a fixed order.
            for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(','), t.name))) {
                QStringList v;
                // NULL gets its own marker so it never compares equal to an empty string.
                for (int i = 0; i < r.count(); ++i) v << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
                rows << v.join('|');
            }
            // Sorting removes any dependence on the order the database returns rows.
            rows.sort();
            out.insert(t.name, rows);
        }
        return out;
    }

    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

    void compareSnapshots(const QHash<QString, QStringList>& a, const QHash<QString, QStringList>& b)
    {
        // Only the tables of a are checked. A table missing from b reads as an empty list and
        // fails unless a's list is empty too. The table name becomes the failure message.
        for (auto it = a.begin(); it != a.end(); ++it)
            QVERIFY2(b.value(it.key()) == it.value(), qPrintable(it.key()));
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<TestAccountSet>();
        // Demo data supplies bills and master rows to back up, clear and restore. The checks below
        // confirm there are sales and that check reports no problem before any slot runs.
        SetupCommands::fillDemo(db(), TestAccountSet::kAdminPassword);
        QVERIFY(count("S_SellMain") > 0);
        QVERIFY(AccountSet::check(db()).isEmpty());
    }
    void cleanupTestCase() { m_set.reset(); }

    void backupThenRestoreRoundTrip()
    {
        const QString file = m_set->dir() + "/shop.cxbak";
        QString error;
        QVERIFY2(BackupRestore::backup(db(), file, &error), qPrintable(error));
        // The file kind follows the backend: a PostgreSQL archive or an SQLite file.
        QCOMPARE(BackupRestore::kindOf(file),
                 TestAccountSet::onPostgres() ? BackupRestore::FileKind::PgArchive : BackupRestore::FileKind::SQLite);
        // The snapshot is taken after the backup and before the edits, so it is the state the
        // restore must bring back.
        const QHash<QString, QStringList> before = snapshot();

        // After the backup: a sale goes, a unit comes, a member's balance moves.
        const QString bill = db().scalar("SELECT FBillID FROM S_SellMain ORDER BY FBillID LIMIT 1").toString();
        {
            Database::Transaction tx(db());
            // Lines go before their bill, and all three changes commit together.
            db().exec("DELETE FROM S_SellList WHERE FBillID=?", {bill});
            db().exec("DELETE FROM S_SellMain WHERE FBillID=?", {bill});
            db().exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('900','箱')");
            tx.commit();
        }
        // This proves the edits changed something, so equal snapshots after the restore mean the
        // restore undid them.
        QVERIFY(snapshot() != before);

        QVERIFY2(BackupRestore::restore(db(), file, &error), qPrintable(error));
        compareSnapshots(before, snapshot());
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM S_SellMain WHERE FBillID=?", {bill}).toInt(), 1);
        QVERIFY(AccountSet::check(db()).isEmpty());

        // Backing up onto an existing file replaces it with a sound one.
        QVERIFY2(BackupRestore::backup(db(), file, &error), qPrintable(error));
        // verify checks the second backup, written over the first file, on its own without
        // restoring it.
        QVERIFY(BackupRestore::verify(db().settings(), file, &error));
    }

    void unsoundBackupRefusedDataUntouched()
    {
        const QString good = m_set->dir() + "/good.cxbak";
        QString error;
        QVERIFY2(BackupRestore::backup(db(), good, &error), qPrintable(error));
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const QHash<QString, QStringList> before = snapshot();

        struct Case { const char* name; QByteArray content; };
        QByteArray flipped = bytes;
        // Inverts up to 4096 bytes starting a third of the way in; for a 30000-byte file that is
        // bytes 10000 to 14095. The loop also stops at the end of a shorter file.
        for (int i = bytes.size() / 3; i < bytes.size() / 3 + 4096 && i < bytes.size(); ++i) flipped[i] = char(~flipped[i]);
        const QList<Case> cases = {{"text", "this is not a backup"},
                                   {"truncated", bytes.left(bytes.size() / 2)},
                                   {"damaged", flipped},
                                   {"empty", QByteArray()}};
        // Each bad file must be refused with a message. The data are compared once after all
        // attempts, so no refused attempt may have changed anything.
        for (const Case& c : cases) {
            const QString file = m_set->dir() + "/" + c.name + ".cxbak";
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(c.content);
            out.close();
            error.clear();
            QVERIFY2(!BackupRestore::restore(db(), file, &error), c.name);
            QVERIFY2(!error.isEmpty(), c.name);
        }
        // A missing file is refused with its own fixed message.
        QVERIFY(!BackupRestore::restore(db(), m_set->dir() + "/missing.cxbak", &error));
        QCOMPARE(error, QString("找不到要恢复文件，请重新选择！"));
        compareSnapshots(before, snapshot());
        QVERIFY(AccountSet::check(db()).isEmpty());
    }

    void clearingBillsKeepsMasterDataUsersAndSettings()
    {
        // The kept tables are the master tables plus every Sys_ table except the version counters
        // and Sys_UnStockAmount.
        QStringList kept = SystemMaintenance::masterTables();
        for (const TableDef& t : Schema::instance().tables())
            if (t.name.startsWith("Sys_") && t.name != "Sys_TableVersion" && t.name != "Sys_UnStockAmount") kept << t.name;
        QHash<QString, int> before;
        for (const QString& t : kept) before.insert(t, count(t));
        // Guards against passing on an empty shop: there must be goods, more than one user and
        // some grants.
        QVERIFY(before.value("Bs_GoodsInfo") > 0 && before.value("Sys_UserInfo") > 1 && before.value("Sys_Right") > 0);
        // C_StockMain counts as a bill table while Sys_Column does not, which is why the clearing
        // loop treats C_StockMain apart.
        QVERIFY(SystemMaintenance::billTables().contains("C_StockMain"));
        QVERIFY(!SystemMaintenance::billTables().contains("Sys_Column"));

        SystemMaintenance::clearBills(db());
        // The current stock is kept, not entered: with no bills left it holds nothing.
        for (const QString& t : SystemMaintenance::billTables())
            if (t != "C_StockMain") QVERIFY2(count(t) == 0, qPrintable(t));
        // C_StockMain keeps its rows, but every amount must be zero once the bills are gone.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM C_StockMain WHERE FAmount<>0").toInt(), 0);
        // Each kept table has exactly as many rows as before.
        for (const QString& t : kept) QVERIFY2(count(t) == before.value(t), qPrintable(t));
        // Kept values (balances, stock, cost prices) follow the empty bill tables.
        QVERIFY(AccountSet::check(db()).isEmpty());
    }

    void initialisingLeavesTheBuiltInRows()
    {
        // The admin hash is read first to show that initialising leaves it as it was.
        const QString adminHash = db().scalar("SELECT FPassWord FROM Sys_UserInfo WHERE FUserID='1'").toString();
        SystemMaintenance::initialiseAll(db());
        for (const QString& t : SystemMaintenance::billTables()) QVERIFY2(count(t) == 0, qPrintable(t));
        QCOMPARE(count("Sys_Right"), 0);
        QCOMPARE(count("Sys_Column"), 0);
        // Only built-in rows remain: role 1, user 1, client type 1, client 0. Bank 001 is also
        // kept, goods are gone and the module list is still filled.
        QCOMPARE(db().scalar("SELECT FRoleID FROM Sys_RoleInfo").toString(), QString("1"));
        QCOMPARE(count("Sys_RoleInfo"), 1);
        QCOMPARE(count("Sys_UserInfo"), 1);
        QCOMPARE(db().scalar("SELECT FPassWord FROM Sys_UserInfo WHERE FUserID='1'").toString(), adminHash);
        QCOMPARE(db().scalar("SELECT FTypeName FROM Bs_ClientType WHERE FTypeID='1'").toString(), QString("零售"));
        QCOMPARE(count("Bs_ClientType"), 1);
        QCOMPARE(db().scalar("SELECT FClientCode FROM Bs_ClientInfo WHERE FClientID='0'").toString(), QString("0000"));
        QCOMPARE(count("Bs_ClientInfo"), 1);
        QCOMPARE(db().scalar("SELECT FBankName FROM Bs_BankInfo WHERE FBankID='001'").toString(), QString("现金"));
        QCOMPARE(count("Bs_BankInfo"), 1);
        QCOMPARE(count("Bs_GoodsInfo"), 0);
        QVERIFY(count("Sys_ModuleList") > 0);
        QVERIFY(AccountSet::check(db()).isEmpty());
        // The administrator still logs in.
        ScriptedPrompt prompt;
        // Logging in on the initialised set shows the stored hash still verifies.
        QCOMPARE(DM->CheckLogin("admin", TestAccountSet::kAdminPassword), TDM::LoginResult::Ok);
    }

    // backup with --file fills Options.file, and restore without --file is refused.
    void setupVerbsBackUpAndRestore()
    {
        SetupCommands::Options o;
        QString error;
        QVERIFY(SetupCommands::parse({"backup", "--sqlite", "a.db", "--file", "b.cxbak"}, o, &error));
        QCOMPARE(o.file, QString("b.cxbak"));
        SetupCommands::Options missing;
        QVERIFY(!SetupCommands::parse({"restore", "--sqlite", "a.db"}, missing, &error));
        QVERIFY(SetupCommands::usage().contains("restore"));
    }
};

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
