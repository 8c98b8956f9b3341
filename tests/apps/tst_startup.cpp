/*
 * Exercises the data module's login check, the login dialog and the front counter's entry check
 * against throwaway account sets. Most tests create the data module for a fresh set and destroy it
 * at the end. Each run writes a system.ini with admin as the earlier user through iniPath and adds
 * users with hashed passwords through addUser. Every message box the code under test raises is
 * scripted with ScriptedPrompt. Login only returns once its dialog closes, so the dialog test
 * queues its keystrokes beforehand on a zero-delay timer.
 */
#include "core/DataModule.h"
#include "database/Passwords.h"
#include "frameworks/TfrmLogin.h"
#include "frontcounter/PosEntry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

// Login: three attempts, trimmed names, the last user written back to system.ini;
// the front counter's entry right.
class TestStartup : public QObject {
    Q_OBJECT

    QString iniPath(TestAccountSet& set)
    {
        // The ini sits in the account set's own folder and starts with admin as the last user, so
        // a successful login can be seen to overwrite it.
        const QString path = set.dir() + "/system.ini";
        QSettings s(path, QSettings::IniFormat);
        s.setValue("User/UserName", "admin");
        // sync writes the value to disk before the data module is created on the same file.
        s.sync();
        return path;
    }

    void addUser(const QString& id, const QString& name, const QString& password, const QString& role, bool disabled = false)
    {
        // The password is stored only as Passwords::hash of it, and the disabled flag goes into
        // FEnable as 1 or 0.
        DM->ExecSQL("INSERT INTO Sys_UserInfo(FUserID,FUserName,FPassWord,FRoleID,FEnable) VALUES(?,?,?,?,?)",
                    {id, name, Passwords::hash(password), role, disabled ? 1 : 0});
    }

    TfrmLogin* findLogin()
    {
        // Returns the first visible login dialog among the top-level widgets, or null when none is
        // showing; hidden dialogs are skipped.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<TfrmLogin*>(w); dlg && dlg->isVisible()) return dlg;
        return nullptr;
    }

private slots:
    void loginWritesTheTrimmedNameBack()
    {
        TestAccountSet set(false);
        TDM::createFor(set.connect(), iniPath(set));
        addUser("7", "王强", "pw7", "1");
        // Both name and password carry surrounding blanks, yet the login is expected to succeed
        // and every stored value to be the trimmed one.
        QCOMPARE(DM->CheckLogin("  王强  ", " pw7 "), TDM::LoginResult::Ok);
        QCOMPARE(DM->CurUserID, QString("7"));
        QCOMPARE(DM->CurRoleID, QString("1"));
        QCOMPARE(DM->CurUserName, QString("王强"));
        // A fresh QSettings on the data module's ini path reads what reached the file, not what
        // the data module holds in memory.
        QCOMPARE(QSettings(DM->ini().path, QSettings::IniFormat).value("User/UserName").toString(), QString("王强"));
        TDM::destroy();
    }

    void failuresCountAndTheFourthEnds()
    {
        TestAccountSet set(false);
        TDM::createFor(set.connect(), iniPath(set));
        ScriptedPrompt prompt;
        // One scripted prompt for each of the three failing calls below, in their order; the
        // fourth call has no prompt scripted.
        prompt.expect("不存在此用户!").expect("不存在此用户!").expect("不存在此用户!");
        QCOMPARE(DM->CheckLogin("admin", "wrong"), TDM::LoginResult::Failed);      // wrong password
        QCOMPARE(DM->CheckLogin("nobody", "admin-pw"), TDM::LoginResult::Failed);  // unknown user
        QCOMPARE(DM->CheckLogin("   ", "admin-pw"), TDM::LoginResult::Failed);     // empty name
        // Wrong password, unknown user and a blank name each count as one failure.
        QCOMPARE(DM->FailedLogins, 3);
        // A correct login after three failures no longer counts.
        QCOMPARE(DM->CheckLogin("admin", TestAccountSet::kAdminPassword), TDM::LoginResult::TooMany);
        // The refused fourth attempt leaves no current user, even though the password was right.
        QVERIFY(DM->CurUserID.isEmpty());
        TDM::destroy();
    }

    void afterTwoFailuresACorrectLoginWorks()
    {
        TestAccountSet set(false);
        TDM::createFor(set.connect(), iniPath(set));
        ScriptedPrompt prompt;
        prompt.expect("不存在此用户!").expect("不存在此用户!");
        // Two wrong passwords, each answered by one of the two scripted prompts.
        DM->CheckLogin("admin", "x");
        DM->CheckLogin("admin", "y");
        QCOMPARE(DM->CheckLogin("admin", TestAccountSet::kAdminPassword), TDM::LoginResult::Ok);
        // After the successful third attempt the counter still reads 2, so success neither resets
        // it nor adds to it.
        QCOMPARE(DM->FailedLogins, 2);
        TDM::destroy();
    }

    void blankPasswordAndDisabledUser()
    {
        TestAccountSet set(false);
        TDM::createFor(set.connect(), iniPath(set));
        // The first user's stored password is the hash of an empty string; the second is inserted
        // with the disabled flag set.
        addUser("8", "学徒", "", "1");
        addUser("9", "离职", "pw9", "1", true);
        QCOMPARE(DM->CheckLogin("学徒", "   "), TDM::LoginResult::Ok); // blanks compare as empty
        // The prompt script starts only after the blank-password login, because that login is
        // expected to raise no message.
        ScriptedPrompt prompt;
        prompt.expect("不存在此用户!");
        QCOMPARE(DM->CheckLogin("离职", "pw9"), TDM::LoginResult::Failed);
        TDM::destroy();
    }

    void loginDialogFlow()
    {
        TestAccountSet set(false);
        TDM::createFor(set.connect(), iniPath(set));
        // This name is expected to appear prefilled in the dialog's user box.
        DM->CurUserName = "admin";
        ScriptedPrompt prompt;
        prompt.expect("不存在此用户!");
        int result = -1;
        QTimer::singleShot(0, [&] {
            auto* dlg = findLogin();
            QVERIFY(dlg);
            // If a check below returns early, the guard rejects the still-open dialog so Login
            // returns and the test cannot hang.
            auto closeOnFailure = qScopeGuard([dlg] { if (dlg->isVisible()) dlg->reject(); });
            QApplication::setActiveWindow(dlg);
            QCOMPARE(dlg->windowTitle(), QString("登 录"));
            QCOMPARE(dlg->cxUser->text(), QString("admin"));
            // Enter in the user box moves to the password; Enter there confirms.
            dlg->cxUser->setFocus();
            QTest::keyClick(dlg->cxUser, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), dlg->cxPassword);
            dlg->cxPassword->setText("wrong");
            QTest::keyClick(dlg->cxPassword, Qt::Key_Return);
            QVERIFY(dlg->isVisible()); // a failure keeps the dialog open
            dlg->cxPassword->setText(TestAccountSet::kAdminPassword);
            QTest::keyClick(dlg->cxPassword, Qt::Key_Return);
        });
        // Login runs until the dialog closes; this test expects 1 after the wrong then right
        // password.
        result = Login("测试");
        QCOMPARE(result, 1);
        QCOMPARE(DM->CurUserID, QString("1"));

        QTimer::singleShot(0, [this] {
            auto* dlg = findLogin();
            QVERIFY(dlg);
            dlg->rzCancel->click();
        });
        // Cancel gives 4 from Login.
        QCOMPARE(Login("测试"), 4);
        TDM::destroy();
    }

    void posNeedsTheFrontCounterRight()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName) VALUES('2','收银')");
        DM->ExecSQL("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName) VALUES('3','维修')");
        const QString enter = DM->QueryValue("SELECT FListID FROM Sys_ModuleList WHERE FModuleID='Sell001' AND FListName='进入'");
        // Role 2 gets only the 进入 right of Sell001; role 3 gets no right at all.
        DM->ExecSQL("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) VALUES('2','Sell001',?,1)", {enter.toInt()});
        ScriptedPrompt prompt;
        DM->CurRoleID = "1";
        // Role 1 passes without any right row added here.
        QVERIFY(PosEntry::mayEnter());
        DM->CurRoleID = "2";
        QVERIFY(PosEntry::mayEnter());
        DM->CurRoleID = "3";
        prompt.expect("您没有前台销售的权限！");
        QVERIFY(!PosEntry::mayEnter());
        // The refusal shows with caption 系统信息 and no icon.
        QCOMPARE(prompt.shown.last().caption, QString("系统信息"));
        QCOMPARE(prompt.shown.last().icon, Prompt::NoIcon);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
