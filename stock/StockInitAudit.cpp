/*
 * Runs the "启用" / "反启用" command of the initial stock bill. The caption and the action come from
 * the flag the session holds, but run reads the flag again from the database and refuses when it
 * no longer matches. Both flags are written in one transaction, and a failure leaves both
 * unchanged. After success, run reloads the bill and recounts the global StockInitAudited from
 * every bill.
 */
#include "stock/StockInitAudit.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"

bool StockInitAudit::inForce(const BillSession& bill) { return bill.header("FAuditing").toInt() == 1; }

QString StockInitAudit::caption(const BillSession& bill)
{
    return inForce(bill) ? QStringLiteral("反启用") : QStringLiteral("启用");
}

bool StockInitAudit::run(BillSession& bill)
{
    // A bill being edited, or no bill shown, leaves the command without effect.
    if (bill.isEditing() || bill.billCount() == 0) return false;
    const QString action = caption(bill);
    // A true result from CheckRight stops the command. The right is checked for the caption shown,
    // so the two directions are separate rights.
    if (DM->CheckRight(QStringLiteral("Stock003"), action, true)) return false;
    const QString id = bill.billID();
    // coalesce makes a NULL flag count as not in force. The value is compared as text with "1".
    const bool stored = DM->QueryValue("Select coalesce(FAuditing,0) From C_StockInitMain Where FBillID=?", {id}) == QLatin1String("1");
    const bool on = action == QStringLiteral("启用");
    // The session and the database can disagree. For example, the session shows 0 while the stored
    // flag is 1: the action is "启用", stored is true, and the bill is refused as already in force.
    if (on && stored) {
        Prompt::info(QStringLiteral("该单已启用！"));
        return false;
    }
    if (!on && !stored) {
        Prompt::info(QStringLiteral("该单未启用！"));
        return false;
    }
    // This bill is known not to be in force here, so any count above 0 means another bill is in
    // force.
    if (on && DM->QueryValue("Select Count(*) From C_StockInitMain Where FAuditing=1") != QLatin1String("0")) {
        Prompt::info(QStringLiteral("仓库已初始化，不允许再次初始化！"), Prompt::Warning);
        return false;
    }
    // Taking the opening quantities out again must not drive stock negative; putting them in
    // only can with negative quantities.
    if (DM->CheckUnStockAmount(bill.lines(), QStringLiteral("FStockID"), QStringLiteral("frmStockInitMain"),
                               on ? QStringLiteral("save") : QStringLiteral("delete"),
                               on ? QStringLiteral("-FAmount") : QStringLiteral("FAmount"), id))
        return false;
    Database& db = DM->AdoConn();
    try {
        Database::Transaction tx(db);
        db.exec(QStringLiteral("UPDATE C_StockInitMain SET FAuditing=? WHERE FBillID=?"), {on ? 1 : 0, id});
        db.exec(QStringLiteral("UPDATE C_StockInitList SET FAuditing=? WHERE FBillID=?"), {on ? 1 : 0, id});
        tx.commit();
    } catch (const DbError&) {
        Prompt::info(QStringLiteral("该单") + action + QStringLiteral("失败！"));
        return false;
    }
    Prompt::info(QStringLiteral("该单成功") + action + QStringLiteral("！"));
    // Reloading makes the session's header flag, and with it the caption, follow the new state.
    bill.load(id);
    // The flag is recounted from every bill rather than taken from `on`.
    DM->StockInitAudited = DM->QueryValue("select count(*) from C_StockInitMain where coalesce(FAuditing,0)=1") != QLatin1String("0");
    return true;
}
