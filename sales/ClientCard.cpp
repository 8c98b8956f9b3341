/*
 * Looks up a typed card number in Bs_ClientInfo. If the bill is editing and the member is enabled,
 * it writes FClientID into the bill header and emits headerChanged.
 */
#include "sales/ClientCard.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"

bool ClientCard::enter(BillSession& bill, const QString& cardNumber, const QString& tiedMessage)
{
    const QString card = cardNumber.trimmed();
    if (!bill.isEditing() || card.isEmpty()) return false;
    if (!tiedMessage.isEmpty()) return bill.refuse(tiedMessage);
    const QList<QSqlRecord> found =
        DM->OpenSQL(QStringLiteral("select FClientID,coalesce(FEnable,0) from Bs_ClientInfo where FClientCode=?"), {card});
    if (found.isEmpty()) {
        Prompt::hint(QStringLiteral("会员不存在，请重新查询！"));
        return false;
    }
    // A nonzero FEnable marks the card disabled, and a null FEnable reads as 0. Only the first
    // matching record is used.
    if (found.first().value(1).toInt() != 0) return bill.refuse(QStringLiteral("该会员卡已禁用！"));
    bill.setHeader(QStringLiteral("FClientID"), found.first().value(0));
    emit bill.headerChanged();
    return true;
}
