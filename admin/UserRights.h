#pragma once
#include "database/Database.h"

#include <QList>
#include <QPair>
#include <QString>

// Rules of the user, role and password administration, without windows. Messages go out
// through Prompt; each check returns which field failed so the window can focus it.
namespace UserRights {

// The built-in administrator and the unrestricted role, protected by key.
extern const QString kAdminUserID; // "1"
extern const QString kAdminRoleID; // "1"
extern const QString kOnlyAdminsChangeAdmins;

enum class UserField { None, Code, Name, Password, Role };

struct UserEntry {
    QString userID;
    QString code;
    QString name;
    QString password;    // typed; empty on an edit keeps the stored one
    bool isNew = true;
    QString roleID;
};

// The checks of the user dialog, in order; the first failure is shown and returned.
UserField checkUser(const UserEntry& u);
// Refuses ("管理员用户不允许修改，删除！") changing the built-in administrator, and refuses a
// user outside the unrestricted role changing (password, role, disabling, deleting) one inside it.
bool mayEditUser(const QString& userID);
// As mayEditUser, and nobody deletes the account they are logged in with.
bool mayDeleteUser(const QString& userID);
// Writes the password of a user as a hash.
void setPassword(const QString& userID, const QString& password);

// Role dialog: empty or duplicate name refused. True when the name may be saved.
bool checkRole(const QString& roleID, const QString& name);
// Refuses ("管理员角色不允许修改，删除！") changing the unrestricted role.
bool mayEditRole(const QString& roleID);
// Deletes the role and its grants in one transaction; users keep pointing at it.
bool deleteRole(const QString& roleID);

// Creates the missing grant rows (not granted) of a role for every visible function of
// every module. Safe against another workstation doing the same at once.
void ensureGrantRows(Database& db, const QString& roleID);
struct Grant {
    int listID = 0;
    QString listName;
    bool granted = false;
};
// The visible functions of a module with the role's grants.
QList<Grant> grants(const QString& roleID, const QString& moduleID);
// Writes the grants shown for one role and module in one transaction.
void applyGrants(const QString& roleID, const QString& moduleID, const QList<Grant>& shown);

enum class PasswordField { None, Old, New, Confirm };
// Changes the logged-in user's password: old, new and confirmation checked in order.
PasswordField changeOwnPassword(const QString& oldPassword, const QString& newPassword, const QString& confirm);

} // namespace UserRights

#include <QVariantList>
namespace UserRights {
// The operator list's query: the base text narrowed by code, name and the disabled flag.
struct ListFilter {
    QString sql;
    QVariantList params;
};
ListFilter userFilter(const QString& baseSql, const QString& code, const QString& name, bool showDisabled);
} // namespace UserRights
