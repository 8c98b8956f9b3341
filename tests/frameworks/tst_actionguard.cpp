// A database error inside a list window's action is shown in the "错误框" and the window,
// its rows and the row being edited stay as they were.
#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/TListWindow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QTest>

class TestActionGuard : public QObject {
    Q_OBJECT
private slots:
    void listActionSurvivesABrokenTable()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        DM->ExecSQL("Insert Into Bs_Unit(FUnitID,FChUnitName) Values('1','个'),('2','箱')");
        ListWindowDef def;
        def.windowKey = "frmGuardTest";
        def.caption = "商品单位";
        def.table = "Bs_Unit";
        def.keyField = "FUnitID";
        def.sql = "Select * From Bs_Unit";
        def.columns = {GridColumn("FChUnitName", "中文名称", 80)};
        TListWindow w(def);
        w.show();
        QCOMPARE(w.qryMain->rowCount(), 2);

        // The table goes away under the open window (another workstation, a lost server).
        DM->AdoConn().exec("Drop Table Bs_Unit");
        QString reason;
        try {
            DM->AdoConn().exec(def.sql);
        } catch (const DbError& e) {
            reason = e.message();
        }
        QVERIFY(!reason.isEmpty());
        prompt.expect(ActionGuard::errorText(reason));
        w.act_Refresh->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("错误框"));
        QCOMPARE(prompt.shown.last().icon, Prompt::Critical);
        QVERIFY(w.isVisible());
        QCOMPARE(w.qryMain->rowCount(), 2);
        QCOMPARE(w.qryMain->value(1, "FChUnitName").toString(), QStringLiteral("箱"));

        // Once the database is back the same action works again.
        DM->AdoConn().exec("Create Table Bs_Unit (FUnitID VARCHAR(20) PRIMARY KEY, FChUnitName VARCHAR(100), "
                           "FEnUnitName VARCHAR(100), FRemark VARCHAR(200))");
        w.act_Refresh->trigger();
        QCOMPARE(w.qryMain->rowCount(), 0);
    }
};

QTEST_MAIN(TestActionGuard)
#include "tst_actionguard.moc"
