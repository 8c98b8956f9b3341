/*
 * Fills the standard bill template with a warehouse partner line and a storekeeper signature.
 */
#include "stock/StockTemplates.h"

#include "printing/BillTemplate.h"

ReportTemplate StockTemplates::bill(const QString& headerLine)
{
    BillTemplateText t;
    t.partnerName = QStringLiteral("仓库");
    t.partner = headerLine;
    t.signer = QStringLiteral("仓管签字：");
    return BillTemplate::standard(t);
}
