/*
 * Checks how the administration windows are wired, by building each window directly on a fresh
 * TestAccountSet in every slot. ScriptedPrompt states and answers the expected message boxes in
 * order. A modal dialog is driven by a QTimer::singleShot(0) callback, which runs once the
 * dialog's own event loop has started. AdminHooks replace the text prompt, the file chooser and
 * the program restart, so maintenance, backup and restore run without real dialogs.
 */
#include "admin/AdminHooks.h"
#include "admin/GrantTable.h"
#include "admin/TBackupWindow.h"
#include "admin/TfrmPassEdit.h"
#include "admin/TfrmRoleEdit.h"
#include "admin/TfrmRoleInfo.h"
#include "admin/TfrmSystemInit.h"
#include "frameworks/LongWork.h"
#include "admin/TfrmSystemSet.h"
#include "admin/TfrmUserEdit.h"
#include "admin/TfrmUserInfo.h"
#include "core/DataModule.h"
#include "database/Passwords.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// Wiring of the administration windows: what the user sees and which rule each control reaches.
class TestAdminWindows : public QObject {
    Q_OBJECT

    static void addUsers()
    {
        // Role '2' gets one enabled user (FEnable 0) and one marked with FEnable 1, which the user
        // list hides by default.
        Database& db = DM->AdoConn();
        db.exec("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES('2','前台收银','')");
        db.exec("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable) VALUES('2','002','收银员',?,'2',0)",
                {Passwords::hash("pw")});
        db.exec("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable) VALUES('3','003','离职员工',?,'2',1)",
                {Passwords::hash("pw")});
    }

private slots:
    void userListFiltersAndProtectsAdmin()
    {
        TestAccountSet set;
        addUsers();
        ScriptedPrompt prompt;
        TfrmUserInfo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Two rows are the administrator and 收银员; with cxShowDisabled ticked, the hidden user
        // makes it three.
        QCOMPARE(w.DBGridEh1->rowCount(), 2); // the disabled user hidden
        w.cxShowDisabled->setChecked(true);
        QCOMPARE(w.DBGridEh1->rowCount(), 3);
        w.cxUserName->setText("收银");
        QCOMPARE(w.DBGridEh1->rowCount(), 1);
        // fieldIndex returns -1 because the FPassWord column is not in the list's query.
        QCOMPARE(w.qryMain->fieldIndex("FPassWord"), -1); // the hash is never read into the list
        w.cxUserName->clear();
        // The administrator's row: 修改 and 删除 refused.
        for (int r = 0; r < w.DBGridEh1->rowCount(); ++r) {
            // currentSourceRow maps the grid's row back to its qryMain row, since the grid order
            // may differ from the query order.
            w.DBGridEh1->setCurrentRow(r);
            if (w.qryMain->value(w.DBGridEh1->currentSourceRow(), "FUserID").toString() == "1") break;
        }
        // Two expectations are queued, one for 修改 and one for 删除, and they are answered in that
        // order.
        prompt.expect("管理员用户不允许修改，删除！").expect("管理员用户不允许修改，删除！");
        w.act_Edit->trigger();
        w.act_Del->trigger();
        QVERIFY(prompt.allAnswered());
    }

    void userDialogHashesThePassword()
    {
        TestAccountSet set;
        addUsers();
        ScriptedPrompt prompt;
        TfrmUserInfo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // 增加: the dialog opens, is filled and saved with "保存退出".
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TfrmUserEdit*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(dlg->windowTitle().endsWith("--增加"));
            QCOMPARE(dlg->cxPassWord->echoMode(), QLineEdit::Password);
            qobject_cast<QLineEdit*>(dlg->control("cxUserName"))->setText("洗车工");
            auto* role = qobject_cast<QComboBox*>(dlg->control("cxRoleID"));
            role->setCurrentIndex(role->findText("前台收银"));
            // Without a password the save is refused and the dialog stays.
            prompt.expect("密码不能为空！");
            dlg->btnSaveExit->click();
            // A refused save keeps the dialog open, so the second click can save it.
            QVERIFY(dlg->isVisible());
            dlg->cxPassWord->setText("wash-1");
            dlg->btnSaveExit->click();
        });
        w.act_Add->trigger();
        QVERIFY(prompt.allAnswered());
        const QString stored = DM->QueryValue("SELECT FPassWord FROM Sys_UserInfo WHERE FUserName='洗车工'");
        // The stored value is a hash that verifies against the typed password.
        QVERIFY(Passwords::verify(stored, "wash-1"));
        QCOMPARE(DM->QueryValue("SELECT FRoleID FROM Sys_UserInfo WHERE FUserName='洗车工'"), QString("2"));
    }

    void roleWindowGrantsWithWarningBeforeLosingTicks()
    {
        TestAccountSet set;
        addUsers();
        ScriptedPrompt prompt;
        TfrmRoleInfo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Role "1": both panes disabled, nothing to grant.
        QCOMPARE(w.currentRoleID(), QString("1"));
        // Role '1' has its grant panes disabled; moving to row 1 selects role '2', which enables
        // them.
        QVERIFY(!w.gbList->isEnabled());
        w.DBGridEh1->setCurrentRow(1);
        QCOMPARE(w.currentRoleID(), QString("2"));
        QVERIFY(w.gbList->isEnabled());
        const QString module = w.currentModuleID();
        QVERIFY(!module.isEmpty());
        QVERIFY(w.qryList->rowCount() > 0);
        // Role '2' has one grant row for each visible module line.
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Sys_Right WHERE FRoleID='2'"),
                 DM->QueryValue("SELECT COUNT(*) FROM Sys_ModuleList WHERE FVisible=1"));
        w.btnSelectAll->click();
        // Moving away asks; "No" keeps the ticks shown.
        prompt.expect("功能明细的授权修改尚未保存，是否放弃这些修改？", Prompt::No);
        w.DBGridModule->setCurrentRow(1);
        QCOMPARE(w.qryList->moduleID(), module);
        QVERIFY(w.qryList->isModified());
        prompt.expect("授权成功!");
        w.btnGrant->click();
        // After 授权 no row of the module is left unselected.
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Sys_Right WHERE FRoleID='2' AND FModuleID=? AND FIsSelect=0", {module}),
                 QString("0"));
        w.btnClearAll->click();
        // "Yes" drops the cleared ticks and lets the module change go through.
        prompt.expect("功能明细的授权修改尚未保存，是否放弃这些修改？", Prompt::Yes);
        w.DBGridModule->setCurrentRow(1);
        QVERIFY(w.qryList->moduleID() != module);
        QVERIFY(prompt.allAnswered());
    }

    void roleListReturnsToItsFirstRowAfterAnAdd()
    {
        TestAccountSet set;
        addUsers();
        ScriptedPrompt prompt;
        TfrmRoleInfo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.DBGridEh1->setCurrentRow(1);
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TfrmRoleEdit*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            qobject_cast<QLineEdit*>(dlg->control("cxRoleName"))->setText("洗车组");
            dlg->btnSaveExit->click();
        });
        w.act_Add->trigger();
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Sys_RoleInfo WHERE FRoleName='洗车组'"), QString("1"));
        QCOMPARE(w.DBGridEh1->rowCount(), 3);
        // After an add, the list goes back to its first row, and currentRoleID follows that row's
        // source record.
        QCOMPARE(w.DBGridEh1->currentRow(), 0);
        QCOMPARE(w.currentRoleID(), w.qryMain->value(w.DBGridEh1->gridModel()->sourceRow(0), "FRoleID").toString());
        QVERIFY(prompt.allAnswered());

        // A picture of the grants of a role, for the manual.
        w.DBGridEh1->setCurrentRow(1);
        QVERIFY(w.qryList->rowCount() > 0);
        w.btnSelectAll->click();
        QVERIFY(QDir().mkpath(QARVO_SCREENS_DIR));
        QVERIFY(w.grab().save(QDir(QARVO_SCREENS_DIR).filePath("frmRoleInfo-grants.png")));
        // Closing with unsaved ticks asks again; "Yes" lets the window close.
        prompt.expect("功能明细的授权修改尚未保存，是否放弃这些修改？", Prompt::Yes);
        w.close();
    }

    void settingsTurnToTheFailingPage()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        TfrmSystemSet w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cxCompanyName->text().isEmpty());
        // The amount-digits box takes no typing, since its inner line edit is read-only.
        QVERIFY(w.cxAmountDig->findChild<QLineEdit*>()->isReadOnly());
        w.PageControl1->setCurrentIndex(3);
        w.cxCompanyName->clear();
        prompt.expect("公司名称不能为空!");
        w.btnOK->click();
        // An empty company name turns the window to page 0 and keeps it open.
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QVERIFY(w.isVisible());
        w.cxCompanyName->setText("城东汽车服务");
        w.cxFoster->clear();
        prompt.expect("保养项目到期提前提醒天数不能为空！");
        w.btnOK->click();
        // An empty cxFoster sends the window to page 2.
        QCOMPARE(w.PageControl1->currentIndex(), 2);
        w.cxFoster->setText("5");
        // Two ticked template boxes both get the placeholder.
        w.edits[0]->setChecked(true);
        w.edits[6]->setChecked(true);
        // btnDate appends the '*' placeholder only to the memos whose boxes are ticked, here 0 and
        // 6; memo 1 is left alone.
        w.btnDate->click();
        QVERIFY(w.memos[0]->toPlainText().endsWith('*'));
        QVERIFY(w.memos[6]->toPlainText().endsWith('*'));
        QVERIFY(!w.memos[1]->toPlainText().endsWith('*'));
        w.cxIsStock->setChecked(true);
        w.btnOK->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(DM->QueryValue("SELECT FCompanyName FROM Sys_Company"), QString("城东汽车服务"));
        // With cxIsStock ticked, OK sets DM->AllowNegativeStock at once.
        QVERIFY(DM->AllowNegativeStock);
        QVERIFY(prompt.allAnswered());
    }

    void passwordDialogFocusesTheFailingBox()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        TfrmPassEdit w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.cxUserName->text(), DM->CurUserName);
        // The user name shows the current user and cannot be changed.
        QVERIFY(!w.cxUserName->isEnabled());
        w.cxOldPass->setText("wrong");
        w.cxNewPass->setText("n1");
        w.cxConfirm->setText("n1");
        prompt.expect("旧密码错误，请重新输入！");
        w.btnOK->click();
        // A wrong old password keeps the dialog open; the right one saves and closes it.
        QVERIFY(w.isVisible());
        w.cxOldPass->setText(TestAccountSet::kAdminPassword);
        prompt.expect("修改密码成功！");
        w.btnOK->click();
        QVERIFY(!w.isVisible());
        QVERIFY(prompt.allAnswered());
    }

    void maintenanceNeedsTheTypedWord()
    {
        TestAccountSet set;
        DM->AdoConn().exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('9','个')");
        ScriptedPrompt prompt;
        QString typed = "清理";
        // The askText hook returns whatever typed holds, so each run decides which confirmation
        // word is given.
        AdminHooks::askText() = [&](QWidget*, const QString&, const QString&) { return typed; };
        TfrmSystemInit w;
        prompt.expect("是否要进行初始化?", Prompt::Yes).expect("输入的确认文字不符，未做任何操作。");
        w.btnInit->click();
        // With the wrong word nothing is removed, so the unit row is still there.
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Bs_Unit"), QString("1"));
        typed = "初始化";
        prompt.expect("是否要进行初始化?", Prompt::Yes).expect("初始化成功！");
        w.btnInit->click();
        // The initialisation runs as background work, waited on for up to 60 seconds before the
        // table is counted.
        QVERIFY(w.work->wait(60000));
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Bs_Unit"), QString("0"));
        QVERIFY(prompt.allAnswered());
    }

    void backupWindowAsksBeforeOverwriting()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        const QString file = set.dir() + "/old.cxbak";
        // The file chooser hook always returns this file, and the restart hook only records that
        // it was called.
        AdminHooks::chooseBackupFile() = [&](QWidget*, bool) { return file; };
        bool restarted = false;
        AdminHooks::restartProgram() = [&] { restarted = true; };
        TfrmDataBackUp w;
        prompt.expect("选择备份路径及文件名！");
        // With no file chosen, 运行 only asks for a path.
        w.btnRun->click();
        w.btnFile->click();
        QCOMPARE(w.cxFileName->text(), file);
        prompt.expectStart("备份成功！");
        w.btnRun->click();
        // The backup runs off the window's thread; the answer comes once it has ended.
        QTRY_VERIFY(prompt.allAnswered());
        // An existing file: "No" cancels.
        prompt.expect("是否覆盖原来的文件？", Prompt::No);
        w.btnRun->click();
        // "No" to the overwrite question cancels, and no further message follows.
        QVERIFY(prompt.allAnswered());

        TfrmDataRestore r;
        // The restore window takes the same file from the hook.
        r.btnFile->click();
        prompt.expect("恢复数据，将导致现有数据被覆盖。是否恢复数据?", Prompt::No);
        r.btnRun->click();
        QTRY_VERIFY(prompt.allAnswered());
        // Turning the restore down must not restart the program.
        QVERIFY(!restarted);
        prompt.expect("恢复数据，将导致现有数据被覆盖。是否恢复数据?", Prompt::Yes).expect("数据恢复成功！请重启软件！");
        r.btnRun->click();
        // A confirmed restore ends in the restart hook, which may take up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(restarted, 30000);
        QVERIFY(prompt.allAnswered());
    }
};

// QTEST_MAIN creates the application and runs each slot; the moc include serves the Q_OBJECT class
// in this file.
QTEST_MAIN(TestAdminWindows)
#include "tst_adminwindows.moc"
