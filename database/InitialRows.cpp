/*
 * Fills an account set's database with the rows it needs to start: the company row, administrator
 * role and user, a default member level, a cash account, a walk-in member, and the modules and
 * functions from ModuleCatalog. Each insert is guarded by an existence check, so running
 * complete() again adds only what is missing and leaves existing rows as they are. Functions are
 * matched to Sys_ModuleList rows by name, and new ones extend the rights of roles that already
 * held a whole module. setAdminPassword stores a hash of the trimmed password for user FUserID
 * '1'.
 */
#include "database/InitialRows.h"

#include "database/ModuleCatalog.h"
#include "database/Passwords.h"

const QString InitialRows::kAdminRole = QStringLiteral("1");
const QString InitialRows::kAdminUser = QStringLiteral("admin");

namespace {

void completeModules(Database& db)
{
    for (const ModuleDef& m : ModuleCatalog::modules()) {
        if (!db.exists(QStringLiteral("SELECT 1 FROM Sys_Module WHERE FModuleID=?"), {m.moduleID}))
            db.exec(QStringLiteral("INSERT INTO Sys_Module(FModuleID,FModule,FGroup,FRemark,FVisible) VALUES(?,?,?,'',1)"),
                    {m.moduleID, m.caption, m.group});
        // Functions are matched by name: existing ones keep their number (and so their
        // grants); new ones are numbered after the last.
        QStringList have;
        // Starts at 0 for a module without rows; otherwise it is one past the highest FListID,
        // e.g. IDs 0..8 give 9, even if some IDs in between are gone.
        int next = 0;
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FListID,FListName FROM Sys_ModuleList WHERE FModuleID=?"),
                                           {m.moduleID})) {
            have << r.value(1).toString();
            next = std::max(next, r.value(0).toInt() + 1);
        }
        for (const QString& f : m.functions) {
            // Matching is by caption only, so a caption renamed in the catalog is added as a new
            // function and the old row stays.
            if (have.contains(f)) continue;
            // After this insert, a role receives the new function only if its count of FIsSelect=1
            // rights in the module, leaving out the new FListID, equals the number of functions
            // the module already had; e.g. with 10 functions, a role selecting all 10 gets the
            // 11th. ON CONFLICT keeps any right row that already exists.
            db.exec(QStringLiteral("INSERT INTO Sys_ModuleList(FModuleID,FListID,FListName,FVisible) VALUES(?,?,?,1)"),
                    {m.moduleID, next, f});
            // A role that held every function of the module holds the new one too.
            if (!have.isEmpty())
                db.exec(QStringLiteral("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect,FRemark)"
                                       " SELECT R.FRoleID,?,?,1,'' FROM Sys_Right R WHERE R.FModuleID=? AND R.FListID<>?"
                                       " GROUP BY R.FRoleID HAVING SUM(CASE WHEN R.FIsSelect=1 THEN 1 ELSE 0 END)=?"
                                       " ON CONFLICT (FRoleID,FModuleID,FListID) DO NOTHING"),
                        {m.moduleID, next, m.moduleID, next, int(have.size())});
            // Counting the new function keeps the next grant in step: a role that just received it
            // still holds every function, so it also receives the next new one.
            have << f;
            ++next;
        }
    }
}

} // namespace

// The role is written before the user that names it, and member level '1' before the walk-in
// member whose FTypeID is '1'. The admin user starts with an empty FPassWord, which
// Passwords::verify never accepts, until setAdminPassword is called.
void InitialRows::complete(Database& db)
{
    if (!db.exists(QStringLiteral("SELECT 1 FROM Sys_Company")))
        db.exec(QStringLiteral("INSERT INTO Sys_Company(FCompanyName,FShortName,FIsStock,FMoneyMark) VALUES(?,?,0,0)"),
                {QStringLiteral("澄序汽车美容维修中心"), QStringLiteral("澄序汽修")});
    if (!db.exists(QStringLiteral("SELECT 1 FROM Sys_RoleInfo WHERE FRoleID=?"), {kAdminRole}))
        db.exec(QStringLiteral("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,?,'')"),
                {kAdminRole, QStringLiteral("管理员角色")});
    // The check is on FUserID '1' alone, not on the user name.
    if (!db.exists(QStringLiteral("SELECT 1 FROM Sys_UserInfo WHERE FUserID='1'")))
        db.exec(QStringLiteral("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable,FLoginTime,FRemark)"
                               " VALUES('1','001',?,'',?,0,0,'')"),
                {kAdminUser, kAdminRole});
    // The built-in member level, cash account and walk-in member.
    if (!db.exists(QStringLiteral("SELECT 1 FROM Bs_ClientType WHERE FTypeID='1'")))
        db.exec(QStringLiteral("INSERT INTO Bs_ClientType(FTypeID,FTypeName,FDiscount,FUpMark,FDownMark,FIsPF) VALUES('1',?,100,0,0,1)"),
                {QStringLiteral("零售")});
    if (!db.exists(QStringLiteral("SELECT 1 FROM Bs_BankInfo WHERE FBankID='001'")))
        db.exec(QStringLiteral("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName,FFirstMoney,FRemark) VALUES('001','001',?,0,NULL)"),
                {QStringLiteral("现金")});
    if (!db.exists(QStringLiteral("SELECT 1 FROM Bs_ClientInfo WHERE FClientID='0'")))
        db.exec(QStringLiteral("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FIsType,FIsPass) VALUES('0','0000',?,'1',0,0)"),
                {QStringLiteral("零售")});
    completeModules(db);
}

// The hash covers the trimmed text, so spaces around the entered password are not part of the
// stored password.
void InitialRows::setAdminPassword(Database& db, const QString& password)
{
    db.exec(QStringLiteral("UPDATE Sys_UserInfo SET FPassWord=? WHERE FUserID='1'"), {Passwords::hash(password.trimmed())});
}
