// Demo shop: the shop manager's role and account beside the cashier and the workshop
// supervisor. Grants are given the way the role window gives them.
#include "admin/UserRights.h"
#include "core/DataModule.h"
#include "database/ModuleCatalog.h"
#include "frameworks/DemoSteps.h"

namespace {

void fillManager()
{
    Database& db = DM->AdoConn();
    const QString roleName = QStringLiteral("店长");
    if (db.exists(QStringLiteral("SELECT 1 FROM Sys_RoleInfo WHERE FRoleName=?"), {roleName})) return;
    // The demo operators share one password: take the cashier's.
    const QString hash = DM->QueryValue(QStringLiteral("SELECT FPassWord FROM Sys_UserInfo WHERE FUserName=?"),
                                        {QStringLiteral("收银员")});
    if (hash.isEmpty()) return;
    Database::Transaction tx(db);
    const QString roleID = DM->GetBillCode(QStringLiteral("Sys_RoleInfo"), QStringLiteral("FRoleID"), 0);
    db.exec(QStringLiteral("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,?,?)"),
            {roleID, roleName, QStringLiteral("日常经营，不含系统维护")});
    UserRights::ensureGrantRows(db, roleID);
    // Everything but the administration of users, settings, maintenance and backups.
    static const QStringList kept = {"Sys001", "Sys002", "Sys005", "Sys006", "Sys010", "Sys011"};
    for (const ModuleDef& m : ModuleCatalog::modules()) {
        if (kept.contains(m.moduleID)) continue;
        QList<UserRights::Grant> g = UserRights::grants(roleID, m.moduleID);
        for (UserRights::Grant& x : g) x.granted = true;
        UserRights::applyGrants(roleID, m.moduleID, g);
    }
    const QString userID = DM->GetBillCode(QStringLiteral("Sys_UserInfo"), QStringLiteral("FUserID"), 0);
    db.exec(QStringLiteral("INSERT INTO Sys_UserInfo(FUserID,FUserCode,FUserName,FPassWord,FRoleID,FEnable,FLoginTime,FRemark)"
                           " VALUES(?,?,?,?,?,0,0,?)"),
            {userID, QStringLiteral("004"), QStringLiteral("店长"),
             hash, roleID, QStringLiteral("周六轮休")});
    tx.commit();
}

} // namespace

QARVO_REGISTER_DEMO(adminManager, 90, fillManager)
