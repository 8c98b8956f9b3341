/*
 * Tests users, roles, grants and the own-password change through UserRights, GrantTable and DM,
 * with no window shown. Each slot builds its own TestAccountSet and adds roles and users with the
 * helpers; the built-in role and user both have ID 1. Checks about who is acting read
 * DM->CurUserID and DM->CurRoleID, so tests set those first. ScriptedPrompt records the messages
 * shown: expect lists those the code should show and allAnswered confirms all appeared. The right
 * checks return true when the right is missing and false when it is held.
 */
#include "admin/GrantTable.h"
#include "admin/UserRights.h"
#include "core/DataModule.h"
#include "database/InitialRows.h"
#include "database/Passwords.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Users, roles, grants and the own password, without windows.
class TestUserRights : public QObject {
    Q_OBJECT

    static void addRole(const QString& id, const QString& name)
    {
        // Adds a role with an empty remark and no grant rows.
        DM->AdoConn().exec("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,?,'')", {id, name});
    }
    static void addUser(const QString& id, const QString& code, const QString& name, const QString& role,
                        const QString& password = "pw", int disabled = 0)
    {
        // The password is hashed before insert, as stored logins expect. The last argument goes
        // into FEnable, and 1 hides the user from the default list.
        DM->AdoConn().exec("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable) VALUES(?,?,?,?,?,?)",
                           {id, code, name, Passwords::hash(password), role, disabled});
    }
    static int visibleFunctions()
    {
        // Grant rows are made only for visible functions, so this count is what each limited role
        // should get.
        return DM->QueryValue("SELECT COUNT(*) FROM Sys_ModuleList WHERE FVisible=1").toInt();
    }
    static int grantRows(const QString& role)
    {
        return DM->QueryValue("SELECT COUNT(*) FROM Sys_Right WHERE FRoleID=?", {role}).toInt();
    }

private slots:
    // field is the UserField reported. An empty message paired with None means the user is
    // accepted.
    void userChecksInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("curRole");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("field");
        using F = UserRights::UserField;
        // Rows follow the order of the checks: code, name, password, role, then duplicates and the
        // admin-role rule.
        QTest::newRow("no code") << "" << "" << "" << true << "" << "1" << "用户编号不能为空！" << int(F::Code);
        QTest::newRow("no name") << "009" << " " << "" << true << "" << "1" << "用户名称不能为空！" << int(F::Name);
        // A new user needs a password, while an edit may leave it empty, as the last row shows.
        QTest::newRow("new without password") << "009" << "新人" << "" << true << "2" << "1" << "密码不能为空！" << int(F::Password);
        // Leading or trailing blanks in a password are refused.
        QTest::newRow("password with blanks") << "009" << "新人" << " pw " << true << "2" << "1" << "密码前后不能有空格！" << int(F::Password);
        QTest::newRow("no role") << "009" << "新人" << "pw" << true << "" << "1" << "角色不能为空！" << int(F::Role);
        // The code and name match those of the user the test adds, so they count as duplicates for
        // user 9.
        QTest::newRow("duplicate code") << "002" << "新人" << "pw" << true << "2" << "1" << "用户编号不能重复！" << int(F::Code);
        QTest::newRow("duplicate name") << "009" << "收银员" << "pw" << true << "2" << "1" << "用户名称不能重复！" << int(F::Name);
        // Role 1 may be given only while the acting role is 1.
        QTest::newRow("role 1 given by another role") << "009" << "新人" << "pw" << true << "1" << "2"
                                                      << "只有管理员角色的用户才能授予管理员角色！" << int(F::Role);
        QTest::newRow("role 1 given by role 1") << "009" << "新人" << "pw" << true << "1" << "1" << "" << int(F::None);
        QTest::newRow("edit keeps password") << "009" << "新人" << "" << false << "2" << "2" << "" << int(F::None);
    }
    void userChecksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, isNew);
        QFETCH(QString, role);
        QFETCH(QString, curRole);
        QFETCH(QString, message);
        QFETCH(int, field);
        TestAccountSet set;
        addRole("2", "前台收银");
        addUser("2", "002", "收银员", "2");
        // checkUser reads the acting role from DM->CurRoleID.
        DM->CurRoleID = curRole;
        ScriptedPrompt prompt;
        if (!message.isEmpty()) prompt.expect(message);
        // ID 9 is new, so the duplicate checks compare against users 1 and 2.
        const UserRights::UserEntry u{"9", code, name, password, isNew, role};
        QCOMPARE(int(UserRights::checkUser(u)), field);
        QVERIFY(prompt.allAnswered());
        // Every refusal shows under the same caption.
        if (!message.isEmpty()) QCOMPARE(prompt.shown.last().caption, QString("系统提示"));
    }

    void builtInsProtectedByKey()
    {
        TestAccountSet set;
        // A role sharing the admin role's name gets no protection; only ID 1 does.
        addRole("2", "管理员角色"); // the name alone protects nothing
        addUser("2", "002", "收银员", "2");
        ScriptedPrompt prompt;
        // The three expectations match the three calls below, in order.
        prompt.expect("管理员用户不允许修改，删除！").expect("管理员用户不允许修改，删除！").expect("管理员角色不允许修改，删除！");
        QVERIFY(!UserRights::mayEditUser("1"));
        QVERIFY(!UserRights::mayDeleteUser("1"));
        QVERIFY(!UserRights::mayEditRole("1"));
        prompt.expect("管理员角色不允许修改，删除！");
        // deleteRole refuses role 1, and the role row is still there afterwards.
        QVERIFY(!UserRights::deleteRole("1"));
        QVERIFY(UserRights::mayEditRole("2"));
        QVERIFY(UserRights::mayEditUser("2"));
        // Nobody deletes the account they are logged in with.
        DM->CurUserID = "2";
        prompt.expect("不能删除当前登录的用户！");
        QVERIFY(!UserRights::mayDeleteUser("2"));
        QVERIFY(prompt.allAnswered());
        // QueryValue returns text, so the count compares as a string.
        QVERIFY(DM->QueryValue("SELECT COUNT(*) FROM Sys_RoleInfo WHERE FRoleID='1'") == "1");
    }

    // Only an administrator changes an administrator: a user of another role is refused the
    // edit (password, role, disabling) and the delete of any role-"1" user, also at the save.
    void onlyAdministratorsChangeAdministrators()
    {
        TestAccountSet set;
        addRole("2", "人事");
        addUser("2", "002", "主管", "2");
        // User 3 is an administrator, and user 4 shares the acting role 2.
        addUser("3", "003", "老板", "1");
        addUser("4", "004", "收银员", "2");
        ScriptedPrompt prompt;
        DM->CurUserID = "2";
        DM->CurRoleID = "2";
        prompt.expect(UserRights::kOnlyAdminsChangeAdmins).expect(UserRights::kOnlyAdminsChangeAdmins);
        QVERIFY(!UserRights::mayEditUser("3"));
        QVERIFY(!UserRights::mayDeleteUser("3"));
        QVERIFY(UserRights::mayEditUser("4"));
        prompt.expect(UserRights::kOnlyAdminsChangeAdmins);
        // Saving user 3 with role 2 as a non-admin is refused at the role field, after the earlier
        // checks pass.
        QCOMPARE(int(UserRights::checkUser({"3", "003", "老板", "new-pw", false, "2"})), int(UserRights::UserField::Role));
        QVERIFY(prompt.allAnswered());
        DM->CurUserID = "3";
        DM->CurRoleID = "1";
        // Acting as user 3 with role 1, editing and deleting pass and the same save is accepted.
        QVERIFY(UserRights::mayEditUser("3") && UserRights::mayDeleteUser("2"));
        QCOMPARE(int(UserRights::checkUser({"3", "003", "老板", "new-pw", false, "2"})), int(UserRights::UserField::None));
        QVERIFY(prompt.allAnswered());
    }

    void grantRowsCreatedOncePerRoleModuleFunction()
    {
        TestAccountSet set;
        addRole("2", "前台收银");
        UserRights::ensureGrantRows(DM->AdoConn(), "2");
        const int n = visibleFunctions();
        QCOMPARE(grantRows("2"), n);
        // New rows grant nothing: FIsSelect is 0 on each.
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Sys_Right WHERE FRoleID='2' AND FIsSelect<>0"), QString("0"));
        // Another workstation showing the same role adds nothing, and cannot duplicate a row.
        auto other = set.connect();
        UserRights::ensureGrantRows(*other, "2");
        UserRights::ensureGrantRows(DM->AdoConn(), "2");
        QCOMPARE(grantRows("2"), n);
        // The database refuses a second row for the same role, module and function with DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, other->exec("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect)"
                                                      " SELECT FRoleID,FModuleID,FListID,1 FROM Sys_Right WHERE FRoleID='2' LIMIT 1"));
        // A function added later gets its row the next time; the unrestricted role gets none.
        DM->AdoConn().exec("INSERT INTO Sys_ModuleList(FModuleID,FListID,FListName,FVisible) VALUES('Base005',98,'新功能',1)");
        // The next ensure from either connection adds exactly one row for the new visible
        // function.
        UserRights::ensureGrantRows(*other, "2");
        QCOMPARE(grantRows("2"), n + 1);
        // Role 1 gets no grant rows.
        UserRights::ensureGrantRows(DM->AdoConn(), "1");
        QCOMPARE(grantRows("1"), 0);
    }

    // An upgrade that adds a function to a module grants it to the roles that held the whole
    // module (a dispatcher keeps "派工"), not to those that held part of it.
    void newFunctionGrantedToRolesHoldingTheWholeModule()
    {
        TestAccountSet set;
        Database& db = DM->AdoConn();
        // The account set as it was before "派工" was a function of the dispatch list.
        db.exec("DELETE FROM Sys_ModuleList WHERE FModuleID='WX002' AND FListName='派工'");
        addRole("2", "维修主管");
        addRole("3", "前台");
        UserRights::ensureGrantRows(db, "2");
        UserRights::ensureGrantRows(db, "3");
        // Roles 2 and 3 hold every WX002 function. Role 3 then loses the delete function, so it
        // holds only part of the module.
        db.exec("UPDATE Sys_Right SET FIsSelect=1 WHERE FRoleID IN ('2','3') AND FModuleID='WX002'");
        db.exec("UPDATE Sys_Right SET FIsSelect=0 WHERE FRoleID='3' AND FModuleID='WX002' AND FListID="
                "(SELECT FListID FROM Sys_ModuleList WHERE FModuleID='WX002' AND FListName='删除')");
        // complete lists the function again and grants it to role 2, which held the whole module.
        InitialRows::complete(db);
        auto granted = [](const QString& role) {
            return DM->QueryValue("SELECT COUNT(*) FROM Sys_Right R JOIN Sys_ModuleList L ON L.FModuleID=R.FModuleID"
                                  " AND L.FListID=R.FListID WHERE R.FRoleID=? AND L.FListName='派工' AND R.FIsSelect=1",
                                  {role});
        };
        QCOMPARE(granted("2"), QString("1"));
        QCOMPARE(granted("3"), QString("0"));
        // Role 1 gets no row for it.
        QCOMPARE(granted("1"), QString("0"));
        DM->CurRoleID = "2";
        // false means granted: role 2 now passes the new function.
        QVERIFY(!DM->CheckRight("WX002", "派工", false));
    }

    void grantsApplyAtTheNextCheck()
    {
        TestAccountSet set;
        addRole("2", "前台收银");
        UserRights::ensureGrantRows(DM->AdoConn(), "2");
        DM->CurRoleID = "2";
        ScriptedPrompt prompt;
        GrantTable table;
        table.load("2", "Sell001");
        // Role 2's rows for Sell001 are loaded, and more than three functions are listed.
        QVERIFY(table.rowCount() > 3);
        table.setAll(true);
        QVERIFY(table.isModified());
        // Ticks not applied grant nothing.
        QVERIFY(DM->CheckEnterRight("Sell001", false));
        // apply writes the ticks, and the very next check sees them without reloading DM.
        table.apply();
        QVERIFY(!table.isModified());
        QVERIFY(!DM->CheckEnterRight("Sell001", false));
        QVERIFY(!DM->CheckRight("Sell001", "会员续费", false));
        // Buy001 stays refused because its rows were not ticked.
        QVERIFY(DM->CheckEnterRight("Buy001", false)); // other modules untouched
        table.setAll(false);
        // Row 0 is the enter function. With only it granted, entering passes while the renew
        // function is refused again.
        table.setGranted(0, true); // "进入" only
        table.apply();
        QVERIFY(!DM->CheckEnterRight("Sell001", false));
        QVERIFY(DM->CheckRight("Sell001", "会员续费", false));
        QVERIFY(prompt.shown.isEmpty());
    }

    void cashierRoleWithOnlyTheFrontCounterLogsIntoPos()
    {
        TestAccountSet set;
        addRole("5", "收银");
        UserRights::ensureGrantRows(DM->AdoConn(), "5");
        GrantTable table;
        table.load("5", "Sell001");
        table.setAll(true);
        table.apply();
        addUser("5", "005", "小李", "5", "cash-1");
        ScriptedPrompt prompt;
        // CheckLogin sets DM->CurRoleID from the user's role.
        QCOMPARE(DM->CheckLogin("小李", "cash-1"), TDM::LoginResult::Ok);
        QCOMPARE(DM->CurRoleID, QString("5"));
        QVERIFY(!DM->CheckEnterRight("Sell001", false)); // what pos checks after login
        // Other modules stay refused, since role 5 holds only Sell001.
        QVERIFY(DM->CheckEnterRight("Buy001", false));
        QVERIFY(DM->CheckEnterRight("Sys006", false));
    }

    void deletingARoleRemovesItsGrants()
    {
        TestAccountSet set;
        addRole("2", "前台收银");
        addUser("2", "002", "收银员", "2");
        UserRights::ensureGrantRows(DM->AdoConn(), "2");
        DM->AdoConn().exec("UPDATE Sys_Right SET FIsSelect=1 WHERE FRoleID='2'");
        QVERIFY(UserRights::deleteRole("2"));
        QCOMPARE(grantRows("2"), 0);
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Sys_RoleInfo WHERE FRoleID='2'"), QString("0"));
        DM->CurRoleID = "2"; // the user still points at it and passes nothing
        // With no rows left for role 2, entering is refused.
        QVERIFY(DM->CheckEnterRight("Sell001", false));
    }

    void ownPasswordChange_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        using F = UserRights::PasswordField;
        // Rows follow the order of the checks: old, new, confirmation, then the old password, the
        // match and blanks.
        QTest::newRow("no old") << "" << "a" << "a" << "旧密码不能为空！" << int(F::Old);
        QTest::newRow("no new") << "old-pw" << "" << "a" << "新密码不能为空！" << int(F::New);
        QTest::newRow("no confirmation") << "old-pw" << "a" << "" << "确认密码不能为空！" << int(F::Confirm);
        // The old password compares case-sensitively, so Old-pw is wrong.
        QTest::newRow("wrong old") << "Old-pw" << "a" << "a" << "旧密码错误，请重新输入！" << int(F::Old);
        QTest::newRow("confirmation differs") << "old-pw" << "new-pw" << "new-pW" << "新密码与确认密码不一致，请重新输入！" << int(F::Confirm);
        QTest::newRow("outer blank") << "old-pw" << "new-pw " << "new-pw " << "密码前后不能有空格！" << int(F::New);
        // Success shows a message too, so every row expects one.
        QTest::newRow("changed") << "old-pw" << "new-pw" << "new-pw" << "修改密码成功！" << int(F::None);
    }
    void ownPasswordChange()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(int, field);
        TestAccountSet set;
        addRole("2", "前台收银");
        addUser("2", "002", "收银员", "2", "old-pw");
        DM->CurUserID = "2";
        const QString before = DM->QueryValue("SELECT FPassWord FROM Sys_UserInfo WHERE FUserID='2'");
        ScriptedPrompt prompt;
        prompt.expect(message);
        QCOMPARE(int(UserRights::changeOwnPassword(oldPw, newPw, confirm)), field);
        const QString after = DM->QueryValue("SELECT FPassWord FROM Sys_UserInfo WHERE FUserID='2'");
        // On any failure the stored hash is unchanged.
        if (field != int(UserRights::PasswordField::None)) {
            QCOMPARE(after, before);
            return;
        }
        // Stored as a hash, never as typed; the next login takes the new password.
        QVERIFY(after != newPw && after.startsWith("$argon2id$"));
        QVERIFY(Passwords::verify(after, newPw));
        // Logging in with the old password fails and shows the no-such-user message.
        prompt.expect("不存在此用户!");
        QCOMPARE(DM->CheckLogin("收银员", "old-pw"), TDM::LoginResult::Failed);
        // Blanks around the user name are ignored at login.
        QCOMPARE(DM->CheckLogin(" 收银员 ", "new-pw"), TDM::LoginResult::Ok);
    }

    void userListFilter()
    {
        TestAccountSet set;
        addRole("2", "前台收银");
        addUser("2", "002", "收银员", "2");
        addUser("3", "013", "维修主管", "2");
        addUser("4", "014", "离职员工", "2", "pw", 1);
        // The filter appends its conditions to this base, and its params are bound separately.
        const QString base = "select FUserID from Sys_UserInfo where 1=1";
        auto ids = [&](const QString& code, const QString& name, bool disabled) {
            const UserRights::ListFilter f = UserRights::userFilter(base, code, name, disabled);
            QStringList out;
            for (const QSqlRecord& r : DM->OpenSQL(f.sql + " order by FUserID", f.params)) out << r.value(0).toString();
            return out.join(',');
        };
        // Users with FEnable 1 appear only when disabled users are asked for.
        QCOMPARE(ids("", "", false), QString("1,2,3"));
        QCOMPARE(ids("", "", true), QString("1,2,3,4"));
        QCOMPARE(ids("014", "", true), QString("4"));
        QCOMPARE(ids("014", "", false), QString());
        // The code matches a part, so 13 finds 013.
        QCOMPARE(ids("13", "", false), QString("3"));
        QCOMPARE(ids("", "主管", false), QString("3"));
        // A quote in the typed code is bound as a value and simply matches nothing.
        QCOMPARE(ids("'", "", true), QString()); // typed text is bound, never SQL
        // The user list's query never reads the hash.
        QVERIFY(!UserRights::userFilter("x", "a", "b", false).sql.contains("FPassWord"));
    }
};

QTEST_MAIN(TestUserRights)
#include "tst_userrights.moc"
