#pragma once
#include "printing/ReportTemplate.h"

// The printed bill every bill window starts with: title, the partner line, number, date,
// handler and remark above the lines, the lines with their totals, the total in capital
// numerals and the signatures below. From page 2 on a page header repeats the number, date and
// partner; every page says "第 n 页 / 共 m 页".
struct BillTemplateText {
    QString partnerName = QStringLiteral("供应商");           // object name of the partner line
    QString partner = QStringLiteral("供应商：[供应商]");      // the partner line
    QString date = QStringLiteral("开单日期：[qryMain.FBillDate]");
    QString remark = QStringLiteral("备注：[qryMain.FRemark]");
    int remarkWidth = 190;
    QString moneyField = QStringLiteral("FAllMoney");          // the column totalled in words
    QString signer = QStringLiteral("客户签字：");
};

namespace BillTemplate {
ReportTemplate standard(const BillTemplateText& text);
}
