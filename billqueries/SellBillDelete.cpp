/*
 * Handles the delete command on a sales-query row. It checks the Sell005 删除 right through
 * DM->CheckRight and turns away every bill kind except 会员销售. It then asks for confirmation, noting
 * any voucher money that will not be refunded, calls deletePosSale and reports either success or
 * the returned reason. Each exit returns its own Outcome.
 */
#include "billqueries/SellBillDelete.h"

#include "core/DataModule.h"
#include "core/PosSaleDelete.h"
#include "core/Prompt.h"

SellBillDelete::Outcome SellBillDelete::run(const QString& billType, const QString& billID)
{
    if (DM->CheckRight(QStringLiteral("Sell005"), QStringLiteral("删除"), true)) return Outcome::NoRight;
    if (billType != QStringLiteral("会员销售")) {
        Prompt::info(QStringLiteral("批发销售，批发退货，请双击到相应单据删除！"));
        return Outcome::NotPosSale;
    }
    // Vouchers a sale was paid with are spent: deleting the sale gives no cash for them.
    const double vouchers =
        DM->QueryValue(QStringLiteral("select coalesce(FVoucherMoney,0) from S_PosMain where FBillID=?"), {billID}).toDouble();
    // Voucher money is shown with two decimals, so 12.5 shows as 12.50. Zero or null voucher money
    // gives the plain question.
    const QString question = vouchers > 0
        ? QStringLiteral("该单据使用了抵用券 %1 元，删除后抵用券不退现金。是否删除当前单据?").arg(QString::number(vouchers, 'f', 2))
        : QStringLiteral("是否删除当前单据?");
    if (!Prompt::ask(QStringLiteral("系统信息"), question)) return Outcome::Kept;
    QString reason;
    if (deletePosSale(billID, &reason)) {
        Prompt::info(QStringLiteral("成功删除该会员销售单！"));
        return Outcome::Deleted;
    }
    Prompt::info(QStringLiteral("删除单据失败!\n") + reason, Prompt::Warning);
    return Outcome::Failed;
}
