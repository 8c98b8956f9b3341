/*
 * Fills the standard bill template's texts for a settlement printout: it names the partner by the
 * given column, prints the account as the remark and totals FPayMent.
 */
#include "frameworks/settlement/SettlementTemplates.h"

#include "printing/BillTemplate.h"

ReportTemplate SettlementTemplates::bill(const QString& partnerColumn)
{
    BillTemplateText t;
    t.partnerName = QStringLiteral("往来单位");
    t.partner = partnerColumn + QStringLiteral("：[") + partnerColumn + QStringLiteral("]");
    t.remark = QStringLiteral("结算帐户：[结算帐户]");
    t.remarkWidth = 95;
    t.moneyField = QStringLiteral("FPayMent");
    t.signer = partnerColumn + QStringLiteral("签字：");
    return BillTemplate::standard(t);
}
