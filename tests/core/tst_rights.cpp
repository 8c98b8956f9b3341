/*
 * Tests how DM enforces role rights stored in Sys_ModuleList and Sys_Right. CheckRight and
 * CheckEnterRight return true when the current role lacks a right, warning first if asked.
 * ApplyToolbarRights switches toolbar buttons off by caption for a given role and module. prepare
 * seeds role 2 through grant and makes it current, so each test builds its account set before
 * calling it.
 */
#include "core/DataModule.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Role "2" in module Base005: "进入" and "增加" and "打印" granted, "修改" present but refused,
// "删除" without a row. Module Buy001 has no row for the role at all.
class TestRights : public QObject {
    Q_OBJECT

    void grant(const QString& module, const QString& function, bool granted)
    {
        // Finds the function's FListID by module and exact name; a missing function fails the
        // test, naming the function.
        const QString listID = DM->QueryValue("SELECT FListID FROM Sys_ModuleList WHERE FModuleID=? AND FListName=?",
                                              {module, function});
        QVERIFY2(!listID.isEmpty(), qPrintable(function));
        // Stores the grant for role 2 with FIsSelect 1 or 0, binding the list ID as an integer.
        DM->ExecSQL("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) VALUES('2',?,?,?)",
                    {module, listID.toInt(), granted ? 1 : 0});
    }

    void prepare()
    {
        DM->ExecSQL("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName) VALUES('2','前台')");
        grant("Base005", "进入", true);
        grant("Base005", "增加", true);
        grant("Base005", "打印", true);
        grant("Base005", "修改", false);
        // Switches the current role to 2 for CheckRight and CheckEnterRight.
        DM->CurRoleID = "2";
    }

private slots:
    void administratorPassesEverything()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        // For the administrator, an unknown function and an unknown module both pass without
        // prompts. For role 1, ApplyToolbarRights only keeps each button's prior state.
        QVERIFY(!DM->CheckRight("Base005", "不存在的功能", true));
        QVERIFY(!DM->CheckEnterRight("Nothing", true));
        QList<ToolbarButtonState> buttons = {{"增加", true}, {"修改", false}, {"关闭", true}};
        DM->ApplyToolbarRights(buttons, "1", "Base005");
        QVERIFY(buttons[0].enabled);
        QVERIFY(!buttons[1].enabled);
        QVERIFY(buttons[2].enabled);
        QVERIFY(prompt.shown.isEmpty());
    }

    void checkRightAndEnterRight()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // Granted rights return false and show nothing.
        QVERIFY(!DM->CheckEnterRight("Base005", true));
        QVERIFY(!DM->CheckRight("Base005", "增加", true));
        QVERIFY(DM->CheckRight("Base005", "删除", false)); // no row: refused silently
        QVERIFY(prompt.shown.isEmpty());

        prompt.expect("您没有该窗口的:修改 权限！");
        QVERIFY(DM->CheckRight("Base005", "修改", true)); // row with FIsSelect = 0
        QCOMPARE(prompt.shown.last().caption, QString("系统信息"));
        QCOMPARE(prompt.shown.last().icon, Prompt::Warning);

        prompt.expect("您没有该窗口的进入权限！");
        QVERIFY(DM->CheckEnterRight("Buy001", true));
        QVERIFY(prompt.allAnswered());
    }

    void functionNamesMatchExactly()
    {
        TestAccountSet set;
        prepare();
        // A grant on a function whose name carries a trailing blank is unusable.
        DM->ExecSQL("INSERT INTO Sys_ModuleList(FModuleID,FListID,FListName,FVisible) VALUES('Base005',90,'删除 ',1)");
        DM->ExecSQL("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) VALUES('2','Base005',90,1)");
        QVERIFY(DM->CheckRight("Base005", "删除", false));
        // '打' matches no function even though 打印 is granted, so names are compared whole.
        QVERIFY(DM->CheckRight("Base005", "打", false));
    }

    void toolbarRights_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("enabledAfter");
        // A button ends enabled only if it began enabled and is either free or granted to the
        // role.
        QTest::newRow("granted") << "增加" << true << true;
        QTest::newRow("granted but window disabled it") << "增加" << false << false;
        QTest::newRow("row refused") << "修改" << true << false;
        QTest::newRow("no row") << "删除" << true << false;
        QTest::newRow("save follows the state") << "保存(F2)" << true << true;
        QTest::newRow("save disabled by state") << "保存" << false << false;
        QTest::newRow("cancel follows the state") << "撤消" << true << true;
        QTest::newRow("refresh is free") << "刷新" << true << true;
        QTest::newRow("disabled refresh stays") << "刷新" << false << false;
        QTest::newRow("close is free") << "关闭" << true << true;
        QTest::newRow("expand is free") << "扩展" << true << true;
        QTest::newRow("delete line is free") << "删明细" << true << true;
        // Text from the first ( is dropped before matching, so 打印(P) checks 打印, while 打印预览 must
        // match in full and has no row.
        QTest::newRow("caption cut at (") << "打印(P)" << true << true;
        QTest::newRow("whole caption, not prefix") << "打印预览" << true << false;
    }
    void toolbarRights()
    {
        QFETCH(QString, caption);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, enabledAfter);
        TestAccountSet set;
        prepare();
        QList<ToolbarButtonState> buttons = {{caption, enabledBefore}};
        DM->ApplyToolbarRights(buttons, "2", "Base005");
        QCOMPARE(buttons.first().enabled, enabledAfter);
    }

    // A role without any function of the module: everything greyed but what every role may
    // press (a picker opened from another module's window still closes).
    void roleWithoutAnyRowDisablesAllButTheFreeButtons()
    {
        TestAccountSet set;
        prepare();
        QList<ToolbarButtonState> buttons = {{"增加", true}, {"刷新", true}, {"关闭", true}, {"保存", true}, {"选中", true}};
        // Unlike Base005, where role 2 has rows and 保存 follows the window's state, here 保存 goes
        // off together with 增加.
        DM->ApplyToolbarRights(buttons, "2", "Buy001");
        QCOMPARE(buttons[0].enabled, false);
        QCOMPARE(buttons[1].enabled, true);
        QCOMPARE(buttons[2].enabled, true);
        QCOMPARE(buttons[3].enabled, false);
        QCOMPARE(buttons[4].enabled, true);
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
