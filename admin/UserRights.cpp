/*
 * Rules for operators and roles over Sys_UserInfo, Sys_RoleInfo, Sys_Right and Sys_ModuleList.
 * Each check shows its own hint and returns the first failing field, or false, so callers only
 * need to focus a box. The kAdminRoleID role is skipped by grant writes and cannot be edited or
 * deleted, and the kAdminUserID user cannot be edited or deleted. Passwords are written only as
 * Passwords::hash values and checked with Passwords::verify.
 */
#include "admin/UserRights.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/Passwords.h"

namespace UserRights {

const QString kAdminUserID = QStringLiteral("1");
const QString kAdminRoleID = QStringLiteral("1");
const QString kOnlyAdminsChangeAdmins = QStringLiteral("只有管理员角色的用户才能修改，删除管理员角色的用户！");

namespace {

// The login trims what is typed, so a password with outer blanks could never be used.
bool hasOuterBlanks(const QString& s) { return s != s.trimmed(); }

} // namespace

// Checks run in a fixed order and stop at the first failure: code, name, new password, password
// blanks, role, name blanks, duplicate code, duplicate name, then role authority. For example, a
// blank code and a blank name report only Code.
UserField checkUser(const UserEntry& u)
{
    if (u.code.trimmed().isEmpty()) {
        Prompt::hint(QStringLiteral("用户编号不能为空！"));
        return UserField::Code;
    }
    if (u.name.trimmed().isEmpty()) {
        Prompt::hint(QStringLiteral("用户名称不能为空！"));
        return UserField::Name;
    }
    if (u.isNew && u.password.isEmpty()) {
        Prompt::hint(QStringLiteral("密码不能为空！"));
        return UserField::Password;
    }
    // A non-empty password made only of blanks, or with leading or trailing blanks, is refused.
    // Inner blanks are allowed: "a b" passes, " ab" fails.
    if (!u.password.isEmpty() && (u.password.trimmed().isEmpty() || hasOuterBlanks(u.password))) {
        Prompt::hint(QStringLiteral("密码前后不能有空格！"));
        return UserField::Password;
    }
    if (u.roleID.isEmpty()) {
        Prompt::hint(QStringLiteral("角色不能为空！"));
        return UserField::Role;
    }
    // Emptiness was checked on the trimmed name, so this catches a name such as " Tom" that has
    // outer blanks.
    if (u.name != u.name.trimmed()) {
        Prompt::hint(QStringLiteral("用户名称前后不能有空格！"));
        return UserField::Name;
    }
    // Excluding the row's own FUserID lets an edit keep its code. The count comes back as text, so
    // it is compared with "0".
    if (DM->QueryValue(QStringLiteral("select count(*) from Sys_UserInfo where FUserCode=? and FUserID<>?"),
                       {u.code, u.userID}) != QLatin1String("0")) {
        Prompt::hint(QStringLiteral("用户编号不能重复！"));
        return UserField::Code;
    }
    if (DM->QueryValue(QStringLiteral("select count(*) from Sys_UserInfo where FUserName=? and FUserID<>?"),
                       {u.name, u.userID}) != QLatin1String("0")) {
        Prompt::hint(QStringLiteral("用户名称不能重复！"));
        return UserField::Name;
    }
    // Only the unrestricted role hands out the unrestricted role, or changes a user who holds it.
    if (DM->CurRoleID != kAdminRoleID) {
        const QString stored = DM->QueryValue(QStringLiteral("select FRoleID from Sys_UserInfo where FUserID=?"), {u.userID});
        // A non-admin editor may not change a user whose stored role is the admin role, even to
        // demote them. They also may not give the admin role to anyone.
        if (!u.isNew && stored == kAdminRoleID) {
            Prompt::hint(kOnlyAdminsChangeAdmins);
            return UserField::Role;
        }
        if (u.roleID == kAdminRoleID) {
            Prompt::hint(QStringLiteral("只有管理员角色的用户才能授予管理员角色！"));
            return UserField::Role;
        }
    }
    return UserField::None;
}

bool mayEditUser(const QString& userID)
{
    // The built-in user is refused outright, whatever the current role.
    if (userID == kAdminUserID) {
        Prompt::hint(QStringLiteral("管理员用户不允许修改，删除！"));
        return false;
    }
    // An administrator's password, role or flag set by anyone else would hand over the whole shop.
    if (DM->CurRoleID != kAdminRoleID
        && DM->QueryValue(QStringLiteral("select FRoleID from Sys_UserInfo where FUserID=?"), {userID}) == kAdminRoleID) {
        Prompt::hint(kOnlyAdminsChangeAdmins);
        return false;
    }
    return true;
}

bool mayDeleteUser(const QString& userID)
{
    if (!mayEditUser(userID)) return false;
    // Refuses to delete the user who is logged in now.
    if (userID == DM->CurUserID) {
        Prompt::hint(QStringLiteral("不能删除当前登录的用户！"));
        return false;
    }
    return true;
}

void setPassword(const QString& userID, const QString& password)
{
    // Overwrites the stored hash without checking the password; callers run checkUser or
    // changeOwnPassword before this.
    DM->AdoConn().exec(QStringLiteral("UPDATE Sys_UserInfo SET FPassWord=? WHERE FUserID=?"),
                       {Passwords::hash(password), userID});
}

bool checkRole(const QString& roleID, const QString& name)
{
    if (name.trimmed().isEmpty()) {
        Prompt::hint(QStringLiteral("角色名称不能为空！"));
        return false;
    }
    if (DM->QueryValue(QStringLiteral("select count(*) from Sys_RoleInfo where FRoleName=? and FRoleID<>?"),
                       {name, roleID}) != QLatin1String("0")) {
        Prompt::hint(QStringLiteral("角色名称不能重复！"));
        return false;
    }
    return true;
}

bool mayEditRole(const QString& roleID)
{
    if (roleID != kAdminRoleID) return true;
    Prompt::hint(QStringLiteral("管理员角色不允许修改，删除！"));
    return false;
}

bool deleteRole(const QString& roleID)
{
    // An empty ID or the admin role is refused. The role's grant rows are deleted before the role
    // itself, inside one transaction.
    if (roleID.isEmpty() || !mayEditRole(roleID)) return false;
    Database& db = DM->AdoConn();
    Database::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM Sys_Right WHERE FRoleID=?"), {roleID});
    db.exec(QStringLiteral("DELETE FROM Sys_RoleInfo WHERE FRoleID=?"), {roleID});
    tx.commit();
    return true;
}

void ensureGrantRows(Database& db, const QString& roleID)
{
    // For each visible module function the role lacks, adds a row with FIsSelect 0, so the grant
    // is present but not given. The admin role gets no rows.
    if (roleID.isEmpty() || roleID == kAdminRoleID) return;
    // The key (role, module, function) makes a second workstation's same insert a no-op.
    db.exec(
        QStringLiteral("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect,FRemark)"
                       " SELECT CAST(? AS VARCHAR(20)),L.FModuleID,L.FListID,0,'' FROM Sys_ModuleList L"
                       " WHERE COALESCE(L.FVisible,0)=1 AND NOT EXISTS (SELECT 1 FROM Sys_Right R"
                       " WHERE R.FRoleID=? AND R.FModuleID=L.FModuleID AND R.FListID=L.FListID)"
                       " ON CONFLICT (FRoleID,FModuleID,FListID) DO NOTHING"),
        {roleID, roleID});
}

QList<Grant> grants(const QString& roleID, const QString& moduleID)
{
    QList<Grant> out;
    // Only functions marked visible are returned, ordered by FListID.
    for (const QSqlRecord& r : DM->OpenSQL(
             QStringLiteral("SELECT R.FListID,L.FListName,R.FIsSelect FROM Sys_Right R"
                            " JOIN Sys_ModuleList L ON L.FModuleID=R.FModuleID AND L.FListID=R.FListID"
                            " WHERE R.FRoleID=? AND R.FModuleID=? AND COALESCE(L.FVisible,0)=1 ORDER BY R.FListID"),
             {roleID, moduleID}))
        out << Grant{r.value(0).toInt(), r.value(1).toString(), r.value(2).toInt() != 0};
    return out;
}

void applyGrants(const QString& roleID, const QString& moduleID, const QList<Grant>& shown)
{
    // Grants are never written for the admin role, so its rights cannot be narrowed here.
    if (roleID == kAdminRoleID) return;
    Database& db = DM->AdoConn();
    Database::Transaction tx(db);
    // Each shown grant updates its own row only; a grant with no matching row changes nothing.
    for (const Grant& g : shown)
        db.exec(QStringLiteral("UPDATE Sys_Right SET FIsSelect=? WHERE FRoleID=? AND FModuleID=? AND FListID=?"),
                {g.granted ? 1 : 0, roleID, moduleID, g.listID});
    tx.commit();
}

PasswordField changeOwnPassword(const QString& oldPassword, const QString& newPassword, const QString& confirm)
{
    if (oldPassword.isEmpty()) {
        Prompt::hint(QStringLiteral("旧密码不能为空！"));
        return PasswordField::Old;
    }
    if (newPassword.isEmpty()) {
        Prompt::hint(QStringLiteral("新密码不能为空！"));
        return PasswordField::New;
    }
    if (confirm.isEmpty()) {
        Prompt::hint(QStringLiteral("确认密码不能为空！"));
        return PasswordField::Confirm;
    }
    const QString stored = DM->QueryValue(QStringLiteral("select FPassWord from Sys_UserInfo where FUserID=?"), {DM->CurUserID});
    // The old password is trimmed before verifying. The new one is not trimmed; it must simply
    // have no outer blanks.
    if (!Passwords::verify(stored, oldPassword.trimmed())) {
        Prompt::hint(QStringLiteral("旧密码错误，请重新输入！"));
        return PasswordField::Old;
    }
    // A mismatch between new and confirm is reported before the blank rule is checked.
    if (newPassword != confirm) {
        Prompt::hint(QStringLiteral("新密码与确认密码不一致，请重新输入！"));
        return PasswordField::Confirm;
    }
    if (newPassword.trimmed().isEmpty() || hasOuterBlanks(newPassword)) {
        Prompt::hint(QStringLiteral("密码前后不能有空格！"));
        return PasswordField::New;
    }
    setPassword(DM->CurUserID, newPassword);
    Prompt::hint(QStringLiteral("修改密码成功！"));
    return PasswordField::None;
}

} // namespace UserRights

namespace UserRights {
ListFilter userFilter(const QString& baseSql, const QString& code, const QString& name, bool showDisabled)
{
    // Appends conditions to baseSql, which must already end in a where clause, such as "where
    // 1=1". A code of "ab" adds " and FUserCode like ?" bound to "%ab%".
    ListFilter f{baseSql, {}};
    if (!code.trimmed().isEmpty()) {
        f.sql += QStringLiteral(" and FUserCode like ?");
        f.params << QStringLiteral("%") + code.trimmed() + QStringLiteral("%");
    }
    if (!name.trimmed().isEmpty()) {
        f.sql += QStringLiteral(" and FUserName like ?");
        f.params << QStringLiteral("%") + name.trimmed() + QStringLiteral("%");
    }
    // Unless disabled users are shown, only rows with FEnable 0 or null remain.
    if (!showDisabled) f.sql += QStringLiteral(" and COALESCE(FEnable,0)=0 ");
    return f;
}
} // namespace UserRights
