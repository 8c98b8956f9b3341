/*
 * Builds the standard printed bill, putting the given date label before the bill date field and
 * adding a supplier signature line.
 */
#include "purchasing/PurchaseTemplates.h"

#include "printing/BillTemplate.h"

ReportTemplate PurchaseTemplates::bill(const QString& dateLabel)
{
    BillTemplateText t;
    t.date = dateLabel + QStringLiteral("[qryMain.FBillDate]");
    t.signer = QStringLiteral("供应商签字：");
    return BillTemplate::standard(t);
}
