/*
 * Exercises the global data module DM and its TDM statics against a throwaway account set: reading
 * system.ini, the three outcomes of TDM::create, single-value queries, SQL inside and outside a
 * Database::Transaction, month and server-date helpers, bill-code generation across two
 * connections, reference checks before delete, cached lookup lists, LIKE filters with bound text
 * and goods-type children. ScriptedPrompt intercepts prompts and records each message's caption
 * and icon, so tests check both text and form without a dialog appearing.
 */
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/SearchFilter.h"

#include <QSettings>
#include "database/Procedures.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    // A missing ini file is not an error; SystemIni::read falls back to a default for each key,
    // with DatabaseName left empty.
    void iniDefaults()
    {
        QTemporaryDir dir;
        const SystemIni ini = SystemIni::read(dir.filePath("system.ini"));
        QCOMPARE(ini.userName, QString("sa"));
        QCOMPARE(ini.serverName, QString("."));
        QCOMPARE(ini.hostName, QString("127.0.0.1"));
        QCOMPARE(ini.lastUser, QString("admin"));
        QVERIFY(ini.databaseName.isEmpty());
    }

    void missingDatabaseNameNeverConnects()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("system.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file names a server and a user but no DatabaseName, which is what makes create stop
        // before connecting.
        f.write("[system]\nServerName=.\n[User]\nUserName=王强\n");
        f.close();
        int setupStarted = 0;
        // Replaces the hook that would launch the setup program, so the test only counts the
        // calls.
        TDM::startSetupProgram = [&] { ++setupStarted; };
        ScriptedPrompt prompt;
        prompt.expect("请设置系统连接帐套！");
        // NotConfigured comes with a question prompt, exactly one start of the setup program, and
        // DM left null.
        QCOMPARE(TDM::create(path), TDM::ConnectResult::NotConfigured);
        QCOMPARE(prompt.shown.first().caption, QString("系统提示"));
        QCOMPARE(prompt.shown.first().icon, Prompt::Question);
        QCOMPARE(setupStarted, 1);
        QVERIFY(DM == nullptr);
    }

    void unreachableDatabaseEnds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("system.ini");
        QSettings s(path, QSettings::IniFormat);
        // The database path lies in a folder that does not exist, so opening it must fail.
        s.setValue("system/DatabaseName", dir.filePath("no/such/folder/shop.db"));
        s.sync();
        ScriptedPrompt prompt;
        prompt.expect("连接数据库服务器失败,程序异常终止,请检查局域网络通讯是否畅通！");
        // Failed leaves DM null after an error prompt, so no caller can reach a half-made module.
        QCOMPARE(TDM::create(path), TDM::ConnectResult::Failed);
        QCOMPARE(prompt.shown.first().caption, QString("错误框"));
        QVERIFY(DM == nullptr);
    }

    void createReadsIniAndCompany()
    {
        TestAccountSet set(false);
        // Company flags are read at create: FIsStock=1 shows up as AllowNegativeStock and
        // FMoneyMark as MoneyMark.
        set.db().exec("UPDATE Sys_Company SET FIsStock=1, FMoneyMark=10");
        const QString path = set.dir() + "/system.ini";
        // An SQLite set is reached through the ini alone. Another backend is handed an open
        // connection through createFor, so the user-name check below applies only to SQLite.
        if (set.settings().backend == Backend::SQLite) {
            QSettings s(path, QSettings::IniFormat);
            s.setValue("system/DatabaseName", "test.db");
            s.setValue("User/UserName", "收银员");
            s.sync();
            QCOMPARE(TDM::create(path), TDM::ConnectResult::Connected);
        } else {
            TDM::createFor(set.connect(), path);
        }
        QVERIFY(DM->AllowNegativeStock);
        QCOMPARE(DM->MoneyMark.toDouble(), 10.0);
        QVERIFY(!DM->StockInitAudited);
        // The session GUID must be 36 characters, upper case and without braces.
        QCOMPARE(DM->SessionGuid.size(), 36);
        QCOMPARE(DM->SessionGuid, DM->SessionGuid.toUpper());
        QVERIFY(!DM->SessionGuid.contains('{'));
        if (set.settings().backend == Backend::SQLite) QCOMPARE(DM->CurUserName, QString("收银员"));
        // Releases the module created above.
        TDM::destroy();
    }

    void queryValue()
    {
        TestAccountSet set;
        // No row and a NULL column both give an empty string, while COUNT over an empty table
        // gives "0". An empty result therefore cannot be told from NULL here.
        QCOMPARE(DM->QueryValue("SELECT FUserName FROM Sys_UserInfo WHERE FUserID=?", {"nobody"}), QString());
        QCOMPARE(DM->QueryValue("SELECT FFax FROM Sys_Company"), QString());
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Bs_Unit"), QString("0"));
        QCOMPARE(DM->QueryValue("SELECT FUserName FROM Sys_UserInfo WHERE FUserID=?", {"1"}), QString("admin"));
    }

    void execSqlOutsideAndInsideTransaction()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        prompt.expect("执行失败!!!");
        // Outside a transaction a failing statement shows the prompt and returns false instead of
        // throwing.
        QVERIFY(!DM->ExecSQL("UPDATE NoSuchTable SET X=1"));
        QVERIFY(prompt.allAnswered());

        // Inside a transaction the failure fails the transaction instead of being swallowed.
        Database& db = DM->AdoConn();
        bool threw = false;
        try {
            Database::Transaction tx(db);
            DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
            DM->ExecSQL("UPDATE NoSuchTable SET X=1");
            tx.commit();
        } catch (const DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        // The rollback also discards the unit inserted before the failing statement, so the table
        // is still empty.
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Bs_Unit"), QString("0"));
    }

    void monthHelpers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Rows cover a 31-day month, a leap and a plain February, and a date that is already the
        // last day of its month.
        QTest::newRow("december") << QDate(2026, 12, 12) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("leap february") << QDate(2024, 2, 15) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("plain february") << QDate(2025, 2, 28) << QDate(2025, 2, 1) << QDate(2025, 2, 28);
        QTest::newRow("last day") << QDate(2026, 4, 30) << QDate(2026, 4, 1) << QDate(2026, 4, 30);
    }
    void monthHelpers()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(TDM::MonthFirstDay(date), first);
        QCOMPARE(TDM::MonthLastDay(date), last);
    }

    void serverDates()
    {
        TestAccountSet set;
        const QString day = DM->GetServerDate();
        const QString moment = DM->GetServerDateTime();
        QVERIFY(QDate::fromString(day, "yyyy-MM-dd").isValid());
        QVERIFY(QDateTime::fromString(moment, "yyyy-MM-dd hh:mm:ss").isValid());
        // The date is read before the date-time. Comparing the first ten characters as text works
        // because yyyy-MM-dd sorts in date order.
        QVERIFY(moment.startsWith(day) || moment.left(10) > day); // midnight may pass in between
    }

    void billCodesNeverRepeat()
    {
        TestAccountSet set;
        // A code typed by hand is skipped.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName) VALUES('1','0001','手工')");
        QSet<QString> ids, codes;
        // Draws 30 values with flag 0 and 30 with flag 1. Each set must hold no repeats and skip
        // the hand-typed '1' and '0001' respectively.
        for (int i = 0; i < 30; ++i) {
            ids << DM->GetBillCode("Bs_GoodsInfo", "FGoodsID", 0);
            codes << DM->GetBillCode("Bs_GoodsInfo", "FGoodsID", 1);
        }
        QCOMPARE(ids.size(), 30);
        QCOMPARE(codes.size(), 30);
        QVERIFY(!ids.contains("1"));
        QVERIFY(!codes.contains("0001"));
        // Every generated code fits in 20 characters.
        for (const QString& c : codes) QVERIFY(c.size() <= 20);
    }

    void billCodesFromTwoConnectionsAtOnce()
    {
        TestAccountSet set;
        const ConnectionSettings settings = set.settings();
        QStringList a, b;
        auto draw = [&settings](QStringList* out) {
            return QThread::create([&settings, out] {
                // Each thread opens its own connection from the shared settings, so the two draws
                // meet only in the database. A thread that cannot open returns early, leaves its
                // list short, and the size check below fails.
                Database db(settings);
                if (!db.open()) return;
                for (int i = 0; i < 40; ++i) *out << Sp_GetCode(db, "Sys_UserInfo", "FUserID", 1);
            });
        };
        QThread* t1 = draw(&a);
        QThread* t2 = draw(&b);
        t1->start();
        t2->start();
        // Each wait allows up to 120000 ms before the test gives up.
        QVERIFY(t1->wait(120000));
        QVERIFY(t2->wait(120000));
        delete t1;
        delete t2;
        QCOMPARE(a.size() + b.size(), 80);
        QSet<QString> all(a.begin(), a.end());
        all.unite(QSet<QString>(b.begin(), b.end()));
        // 80 distinct codes across both lists shows that no two concurrent draws returned the same
        // code.
        QCOMPARE(all.size(), 80);
    }

    void billCodeFailure()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        prompt.expect("获取编号失败!");
        // An unknown table yields an empty code after a prompt captioned 系统提示.
        QCOMPARE(DM->GetBillCode("No_Table", "FID", 0), QString());
        QCOMPARE(prompt.shown.first().caption, QString("系统提示"));
    }

    void checkDataUsed()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u2','瓶')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID) VALUES('g1','0001','机滤','u1')");
        ScriptedPrompt prompt;
        // CheckDataUsed returns true when another table refers to the value, and the bool asks for
        // a prompt. u2 is unreferenced; u1 is referenced by goods g1, yet with the flag off
        // nothing is shown.
        QVERIFY(!DM->CheckDataUsed("Bs_Unit", "FUnitID", true, "u2"));
        QVERIFY(DM->CheckDataUsed("Bs_Unit", "FUnitID", false, "u1"));
        QVERIFY(prompt.shown.isEmpty());
        prompt.expect("此资料已被引用：商品资料 不允许删除！");
        QVERIFY(DM->CheckDataUsed("Bs_Unit", "FUnitID", true, "u1"));
        QCOMPARE(prompt.shown.first().caption, QString("系统信息"));
        QCOMPARE(prompt.shown.first().icon, Prompt::Warning);
        // A value with a quote is looked up, not executed.
        QVERIFY(!DM->CheckDataUsed("Bs_Unit", "FUnitID", true, "u1' OR '1'='1"));
    }

    void lookupListsResolveByKey()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES('c1','黑色')");
        // The returned reference points at a list loaded once and kept. Rows inserted later stay
        // invisible until reopenLookup reloads the same object, which the reference still reaches.
        LookupList& colours = DM->lookup("qryColour");
        QCOMPARE(colours.lookup("c1", "FChColourName").toString(), QString("黑色"));
        DM->ExecSQL("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES('c2','白色')");
        QVERIFY(!colours.lookup("c2", "FChColourName").isValid());
        DM->reopenLookup("qryColour");
        QCOMPARE(colours.lookup("c2", "FChColourName").toString(), QString("白色"));
    }

    void searchFilterBindsItsText()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName,FEnUnitName) VALUES('u1','个','piece')");
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName,FEnUnitName) VALUES('u2','O''Neil桶','barrel')");
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName,FEnUnitName) VALUES('u3','50%浓度','percent')");
        auto count = [](const QString& text) {
            // The fragment is appended after WHERE 1=1, so it is either empty or begins with its
            // own connective. Its text travels in f.params, not in the SQL.
            SearchFilter f = SearchFilter::like(DM->AdoConn().dialect(), {"FChUnitName", "FEnUnitName"}, text);
            return DM->QueryValue("SELECT COUNT(*) FROM Bs_Unit WHERE 1=1" + f.sql, f.params).toInt();
        };
        // Empty text adds no condition. Text is trimmed and matched case-insensitively on either
        // column.
        QCOMPARE(count(""), 3);
        QCOMPARE(count("  桶 "), 1);
        QCOMPARE(count("PIECE"), 1);          // case does not matter
        QCOMPARE(count("O'Neil"), 1);         // a quote is searched for
        QCOMPARE(count("' OR '1'='1"), 0);    // and never executed
        QCOMPARE(count("50%"), 1);
    }

    void categoryTreeChildren()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName) VALUES('1','01','配件')");
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName,FParentID) VALUES('2','02','机油','1')");
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName,FParentID) VALUES('3','03','滤清器','1')");
        // The root caption asks for top-level categories, other names are trimmed before lookup,
        // and a leaf gives an empty list.
        QCOMPARE(DM->GoodsTypeChildren("所有类别"), QStringList({"配件"}));
        QCOMPARE(DM->GoodsTypeChildren(" 配件 "), QStringList({"机油", "滤清器"}));
        QVERIFY(DM->GoodsTypeChildren("机油").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
