/*
 * Checks account-set creation and upgrade. A fresh set stores Schema::kVersion, has nothing
 * missing per SchemaManager and passes AccountSet::check. It also carries the administrator role
 * and user, one company row, and Sys_ModuleList entries for each catalog module. createOrUpgrade
 * is run on a damaged version-0 set to show that it restores dropped tables and functions, keeps
 * data and existing function IDs, and changes nothing when repeated. check is also shown to name a
 * dropped column.
 */
#include "database/AccountSet.h"
#include "database/ModuleCatalog.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void freshAccountSetIsComplete()
    {
        TestAccountSet set(false);
        SchemaManager sm(set.db());
        QCOMPARE(sm.storedVersion(), Schema::kVersion);
        QVERIFY2(sm.missing().isEmpty(), qPrintable(sm.missing().join(", ")));
        QVERIFY2(AccountSet::check(set.db()).isEmpty(), qPrintable(AccountSet::check(set.db()).join("\n")));
    }

    void initialRows()
    {
        TestAccountSet set(false);
        Database& db = set.db();
        QCOMPARE(db.scalar("SELECT FRoleName FROM Sys_RoleInfo WHERE FRoleID='1'").toString(), QString("管理员角色"));
        QCOMPARE(db.scalar("SELECT FRoleID FROM Sys_UserInfo WHERE FUserName='admin'").toString(), QString("1"));
        QCOMPARE(db.scalar("SELECT FUserID FROM Sys_UserInfo WHERE FUserName='admin'").toString(), QString("1"));
        // The password is stored as a hash, never in clear.
        const QString stored = db.scalar("SELECT FPassWord FROM Sys_UserInfo WHERE FUserID='1'").toString();
        // The password must be stored as an Argon2id encoded hash and must not contain the plain
        // test password.
        QVERIFY(stored.startsWith("$argon2id$"));
        QVERIFY(!stored.contains(TestAccountSet::kAdminPassword));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Sys_Company").toInt(), 1);
        QCOMPARE(db.scalar("SELECT FSendTime FROM Sys_Company").toString(), QString("00:00:00"));
        QCOMPARE(db.scalar("SELECT FBackCall FROM Sys_Company").toInt(), 3);

        // Every module with "进入" and its functions, including the commands checked by name.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Sys_Module").toInt(), ModuleCatalog::modules().size());
        for (const ModuleDef& m : ModuleCatalog::modules())
            QVERIFY2(db.exists("SELECT 1 FROM Sys_ModuleList WHERE FModuleID=? AND FListName='进入'", {m.moduleID}),
                     qPrintable(m.moduleID));
        const QList<QPair<QString, QString>> named = {{"Base002", "更换会员卡"}, {"Base002", "会员续费"},
                                                      {"Base002", "计次收费"}, {"Sell001", "添加消费"},
                                                      {"Sell001", "计次消费"}, {"Sell001", "会员续费"},
                                                      {"Sell001", "计次收费"}, {"Stock003", "启用"},
                                                      {"Stock003", "反启用"}, {"Buy001", "删明细"}};
        for (const auto& [module, function] : named)
            QVERIFY2(db.exists("SELECT 1 FROM Sys_ModuleList WHERE FModuleID=? AND FListName=?", {module, function}),
                     qPrintable(module + function));
        QVERIFY(!db.exists("SELECT 1 FROM Sys_Module WHERE FModuleID='Sys007'"));
    }

    void upgradeAddsWhatIsMissingAndKeepsData()
    {
        TestAccountSet set(false);
        Database& db = set.db();
        db.exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        // The damage: a dropped base table, a dropped S_ClientTotal with one saved 500 payment for
        // client m1, a deleted module function, and the version reset to 0.
        db.exec("DROP TABLE Bs_Colour");
        // A table of kept values new to the account set starts from the bills already saved.
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName) VALUES('m1','V001','王先生')");
        db.exec("INSERT INTO S_ClientMoney(FBillID,FBillDate,FMakeTime,FUserName,FClientID,FAllMoney,FCashMoney)"
                " VALUES('T1','2026-01-10','2026-01-10 09:00:00','收银员','m1',500,500)");
        db.exec("DROP TABLE S_ClientTotal");
        db.exec("DELETE FROM Sys_ModuleList WHERE FModuleID='Base002' AND FListName='更换会员卡'");
        // Read before the upgrade so the later comparison has the original ID.
        const int addID = db.scalar("SELECT FListID FROM Sys_ModuleList WHERE FModuleID='Base002' AND FListName='增加'").toInt();
        db.exec("UPDATE Sys_DbInfo SET FVersion=0");
        SchemaManager sm(db);
        // The same manager is asked again after the upgrade, so missing() reflects the database at
        // each call.
        QVERIFY(sm.missing().contains("Bs_Colour"));

        AccountSet::createOrUpgrade(db);
        QVERIFY(sm.missing().isEmpty());
        QCOMPARE(sm.storedVersion(), Schema::kVersion);
        QCOMPARE(db.scalar("SELECT FChUnitName FROM Bs_Unit").toString(), QString("个"));
        // The rebuilt S_ClientTotal takes FToppedUp 500 from the saved S_ClientMoney bill.
        QCOMPARE(db.scalar("SELECT FToppedUp FROM S_ClientTotal WHERE FClientID='m1'").toDouble(), 500.0);
        QVERIFY2(AccountSet::check(db).isEmpty(), qPrintable(AccountSet::check(db).join("\n")));
        QVERIFY(db.exists("SELECT 1 FROM Sys_ModuleList WHERE FModuleID='Base002' AND FListName='更换会员卡'"));
        // Existing functions keep their numbers (and so their grants).
        QCOMPARE(db.scalar("SELECT FListID FROM Sys_ModuleList WHERE FModuleID='Base002' AND FListName='增加'").toInt(), addID);
        // Running it again changes nothing.
        const int rows = db.scalar("SELECT COUNT(*) FROM Sys_ModuleList").toInt();
        AccountSet::createOrUpgrade(db);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Sys_ModuleList").toInt(), rows);
    }

    void checkReportsAMissingColumn()
    {
        TestAccountSet set(false);
        // After dropping FRemark from Bs_Unit, check must report it in the Table.Column form.
        set.db().exec("ALTER TABLE Bs_Unit DROP COLUMN FRemark");
        const QStringList problems = AccountSet::check(set.db());
        QVERIFY(problems.join('\n').contains("Bs_Unit.FRemark"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
