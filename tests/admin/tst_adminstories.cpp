/*
 * Plays administration stories through the real main window with the User driver inside
 * QARVO_STORY, on a DemoShop database that every slot shares. The administrator creates a role and
 * a user and grants rights, and that user then logs in and is refused elsewhere. A role holding
 * only one module is refused on an administrator's row. A backup is made, a role is added, and the
 * backup is restored. The slots depend on their order: backupChangeRestore expects the user 小王
 * created in the first slot to survive the restore. mainAs logs in before it builds TfrmMain.
 */
#include "admin/UserRights.h"
#include "core/DataModule.h"
#include "database/Passwords.h"
#include "frameworks/MainHooks.h"
#include "mainwindow/TfrmMain.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

// Users and rights as the administrator and the people they are given to work with them:
// a sales-only role and its user, who is refused elsewhere; a holder of "操作员设置" outside
// the administrators' role, who cannot touch an administrator; a backup, a change, a restore.
class TestAdminStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;

    // Direct access to the demo shop's database, used for the checks that follow each story.
    Database& db() { return m_shop->db(); }

    // Used as a waitUntil predicate: true only while the active modal widget is a QFileDialog.
    static bool fileDialogOpen() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }

    // The main window of `user`, shown.
    std::unique_ptr<TfrmMain> mainAs(const QString& user)
    {
        DemoShop::loginAs(user);
        auto main = std::make_unique<TfrmMain>();
        main->show();
        // An empty pointer means the window was never exposed; callers check it with QVERIFY.
        if (!QTest::qWaitForWindowExposed(main.get())) return {};
        return main;
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<DemoShop>();
        // The day's reminders are another story's; they would open over these windows.
        MainHooks::startupReminder() = nullptr;
    }
    void cleanupTestCase() { m_shop.reset(); }

    void salesOnlyRoleAndItsUser()
    {
        {
            auto main = mainAs("admin");
            QVERIFY(main);
            QARVO_STORY([&](User& u) {
                u.menu({"系统维护", "角色及权限管理"});
                u.waitForWindow("角色管理");
                u.click("增加");
                u.waitForWindow("角色管理--增加");
                u.fill("角色名称", "销售员");
                u.fill("备注", "只开销售单");
                u.click("保存退出");
                u.waitForWindow("角色管理");
                // findLine gives a positive line when the text is found, and the check reports the
                // failure with its message.
                const int line = u.findLine("角色名称", "销售员");
                u.check(line > 0, "the new role is listed");
                u.clickCell("角色名称", line);
                u.choose("模块名称", "销售管理");
                const int module = u.findLine("菜单名称", "销售单");
                u.check(module > 0, "销售单 is among the sales functions");
                u.clickCell("菜单名称", module);
                // "全选" ticks every function of the chosen module and "授权" stores the ticks; the
                // story then expects the success message.
                u.click("全选");
                u.click("授权");
                u.expectMessage("授权成功!");
                u.closeWindow();

                u.menu({"系统维护", "操作员设置"});
                u.waitForWindow("操作员设置");
                u.click("增加");
                u.waitForWindow("操作员设置--增加");
                // Beside the demo's 001–004 the next code in their own form.
                u.check(u.valueBeside("用户编号") == "005", "the proposed code is 005, not " + u.valueBeside("用户编号"));
                u.fill("用户名称", "小王");
                u.fill("密码", "xw-2026");
                u.choose("角色", "销售员");
                u.click("保存退出");
                u.waitForWindow("操作员设置");
                u.check(u.findLine("用户名称", "小王") > 0, "小王 is listed");
                u.closeWindow();
            });
        }
        const QString role = db().scalar("SELECT FRoleID FROM Sys_RoleInfo WHERE FRoleName='销售员'").toString();
        // The new user must be stored under the new role, with the code shown in the dialog.
        QCOMPARE(db().scalar("SELECT FUserCode FROM Sys_UserInfo WHERE FUserName='小王' AND FRoleID=?", {role}).toString(), QString("005"));
        // The password is stored as a hash that Passwords::verify accepts, not as the typed text.
        QVERIFY(Passwords::verify(db().scalar("SELECT FPassWord FROM Sys_UserInfo WHERE FUserName='小王'").toString(), "xw-2026"));
        // The role may have selected rights only in module Sell002, and it must have at least one
        // there.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Sys_Right WHERE FRoleID=? AND FIsSelect=1 AND FModuleID<>'Sell002'", {role}).toInt(), 0);
        QVERIFY(db().scalar("SELECT COUNT(*) FROM Sys_Right WHERE FRoleID=? AND FIsSelect=1 AND FModuleID='Sell002'", {role}).toInt() > 0);

        // 小王 logs in with the password he was given: the sales bill opens, nothing else does.
        DM->FailedLogins = 0;
        // The login result is compared as an int; FailedLogins was cleared first so earlier
        // failures do not block it.
        QCOMPARE(int(DM->CheckLogin("小王", "xw-2026")), int(TDM::LoginResult::Ok));
        TfrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QARVO_STORY([&](User& u) {
            u.menu({"销售管理", "销售单"});
            // The sales bill counts as open once the active modal window's title contains "销售".
            u.waitUntil("the sales bill to open", [] {
                return QApplication::activeModalWidget() && QApplication::activeModalWidget()->windowTitle().contains("销售");
            });
            u.closeWindow();
            for (const QStringList& elsewhere : {QStringList{"采购管理", "采购单"}, QStringList{"统计报表", "营业分析"},
                                                 QStringList{"系统维护", "操作员设置"}}) {
                // Each of these menu paths must raise the no-entry message, whatever module it
                // belongs to.
                u.menu(elsewhere);
                u.expectMessage("您没有该窗口的进入权限！");
            }
        });
    }

    // A holder of "操作员设置" outside the administrators' role cannot edit, reset or delete an
    // administrator; the administrator's row is as it was.
    void onlyAnAdministratorChangesAnAdministrator()
    {
        // GetBillCode proposes the next free FRoleID, so the new role cannot clash with the demo's
        // roles.
        const QString role = DM->GetBillCode("Sys_RoleInfo", "FRoleID", 0);
        db().exec("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,'人事','')", {role});
        UserRights::ensureGrantRows(db(), role);
        // After ensureGrantRows makes the role's grant rows, Sys006 becomes its only selected
        // module.
        db().exec("UPDATE Sys_Right SET FIsSelect=1 WHERE FRoleID=? AND FModuleID='Sys006'", {role});
        const QString hash = Passwords::hash(DemoShop::kPassword);
        db().exec("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable) VALUES('H1','H01','人事主管',?,?,0)",
                  {hash, role});
        // 老板 sits in role '1' with the same password hash, so the final check can prove that
        // nothing about it changed.
        db().exec("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable) VALUES('B1','B01','老板',?,'1',0)",
                  {hash});
        auto main = mainAs("人事主管");
        QVERIFY(main);
        QARVO_STORY([&](User& u) {
            u.menu({"系统维护", "操作员设置"});
            u.waitForWindow("操作员设置");
            const int boss = u.findLine("用户名称", "老板");
            u.check(boss > 0, "老板 is listed");
            u.clickCell("用户名称", boss);
            u.click("修改");
            // 修改, a double click on the row and 删除 must each raise the same refusal, and no dialog
            // may be left open.
            u.expectMessage(UserRights::kOnlyAdminsChangeAdmins);
            u.doubleClickCell("用户名称", boss);
            u.expectMessage(UserRights::kOnlyAdminsChangeAdmins);
            u.click("删除");
            u.expectMessage(UserRights::kOnlyAdminsChangeAdmins);
            u.check(u.activeWindow() == "操作员设置", "no dialog opened");
            // Another user of the shop is still theirs to look after.
            u.clickCell("用户名称", u.findLine("用户名称", "收银员"));
            u.click("修改");
            u.waitForWindow("操作员设置--修改");
            u.closeWindow();
            u.closeWindow();
        });
        // The count is 1 only if the row still has role '1', is still enabled and keeps the same
        // password hash.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Sys_UserInfo WHERE FUserID='B1' AND FRoleID='1' AND COALESCE(FEnable,0)=0 AND FPassWord=?",
                             {hash}).toInt(), 1);
    }

    // A backup, then a change, then the backup restored: the change is gone.
    void backupChangeRestore()
    {
        QTemporaryDir dir;
        // The temporary directory is removed at the end of the slot, and with it the backup file.
        const QString file = dir.filePath("月底备份.cxbak");
        auto main = mainAs("admin");
        QVERIFY(main);
        QARVO_STORY([&](User& u) {
            u.menu({"系统维护", "数据备份"});
            u.waitForWindow("数据备份");
            u.click("...");
            u.waitUntil("the file dialog", fileDialogOpen);
            u.type(file);
            u.enter();
            u.waitForWindow("数据备份");
            u.check(u.valueBeside("备份文件名") == file, "the chosen file is shown");
            u.click("备份");
            // Only the start of the success message is matched, and "确定" answers it.
            u.expectMessageStarting("备份成功！", "确定");
            u.closeWindow();

            u.menu({"系统维护", "角色及权限管理"});
            u.waitForWindow("角色管理");
            u.click("增加");
            u.waitForWindow("角色管理--增加");
            u.fill("角色名称", "临时工");
            u.click("保存退出");
            u.waitForWindow("角色管理");
            u.check(u.findLine("角色名称", "临时工") > 0, "临时工 is listed");
            u.closeWindow();

            u.menu({"系统维护", "数据恢复"});
            u.waitForWindow("数据恢复");
            u.click("...");
            u.waitUntil("the file dialog", fileDialogOpen);
            u.type(file);
            u.enter();
            u.waitForWindow("数据恢复");
            u.click("恢复");
            // "是" confirms the overwrite; the next message ends the restore.
            u.expectMessage("恢复数据，将导致现有数据被覆盖。是否恢复数据?", "是");
            u.expectMessage("数据恢复成功！请重启软件！");
            u.closeWindow();
        });
        QVERIFY(QFile::exists(file));
        // The role added after the backup is gone, while 小王, created in an earlier slot before the
        // backup, is still there.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Sys_RoleInfo WHERE FRoleName='临时工'").toInt(), 0);
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM Sys_UserInfo WHERE FUserName='小王'").toInt(), 1);
    }
};

// QTEST_MAIN runs the slots in declaration order, which the restore check relies on; the moc
// include serves the Q_OBJECT class in this file.
QTEST_MAIN(TestAdminStories)
#include "tst_adminstories.moc"
