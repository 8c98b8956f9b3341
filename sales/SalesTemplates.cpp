/*
 * Builds the printed sales bill and return from the standard bill template, with "车主姓名" as the
 * partner.
 */
#include "sales/SalesTemplates.h"

#include "printing/BillTemplate.h"

ReportTemplate SalesTemplates::bill()
{
    BillTemplateText t;
    t.partnerName = QStringLiteral("车主姓名");
    t.partner = QStringLiteral("车主姓名：[车主姓名]");
    return BillTemplate::standard(t);
}
