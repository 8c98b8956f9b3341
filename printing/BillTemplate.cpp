/*
 * Builds the standard printed bill from one JSON report template. The markers %1 to %7 in the text
 * are filled from a BillTemplateText, and the result is parsed with ReportTemplate::fromJson.
 * Bracketed expressions such as [qryMain.FBillCode] are not markers and pass through unchanged.
 */
#include "printing/BillTemplate.h"

namespace {
// Markers: %1 is the partner line's object name, and "续页%1" names its copy in the page header. %2
// is the partner text and %3 the date text; each shows in both the title band and the page header.
// %4 is the remark width and %5 the remark text. %6 is the field summed in both totals, and %7 the
// caption after 制单 and 审核. The title objects span 190 across, so a remarkWidth of 190 takes the
// whole row.
const char* kBill = R"({
  "format": "QarvoReport", "version": 1,
  "page": {"width": 2100, "height": 2970, "orientation": "portrait",
           "marginLeft": 10, "marginTop": 10, "marginRight": 10, "marginBottom": 10, "bin": 0},
  "bands": [
    {"type": "ReportTitle", "name": "标题", "height": 30, "objects": [
      {"type": "Text", "name": "标题文字", "x": 0, "y": 0, "width": 190, "height": 10, "text": "[TITLE]",
       "font": {"family": "Noto Sans CJK SC", "size": 16, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "name": "%1", "x": 0, "y": 12, "width": 95, "height": 6, "text": "%2",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "单号", "x": 95, "y": 12, "width": 95, "height": 6, "text": "单号：[qryMain.FBillCode]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"},
      {"type": "Text", "name": "日期", "x": 0, "y": 18, "width": 95, "height": 6, "text": "%3",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "经手人", "x": 95, "y": 18, "width": 95, "height": 6, "text": "经手人：[qryMain.FUserName]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"},
      {"type": "Text", "name": "备注", "x": 0, "y": 24, "width": %4, "height": 6, "text": "%5",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"}
    ]},
    {"type": "PageHeader", "name": "续页页眉", "height": 8, "onFirstPage": false, "objects": [
      {"type": "Text", "name": "续页单号", "x": 0, "y": 1, "width": 70, "height": 6, "text": "单号：[qryMain.FBillCode]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "续页日期", "x": 70, "y": 1, "width": 50, "height": 6, "text": "%3",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "续页%1", "x": 120, "y": 1, "width": 70, "height": 6, "text": "%2",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"}
    ]},
    {"type": "ColumnHeader", "name": "列标题", "height": 7, "autoColumns": true, "objects": []},
    {"type": "MasterData", "name": "明细", "height": 6.5, "autoColumns": true, "objects": []},
    {"type": "MasterFooter", "name": "合计", "height": 7, "autoColumns": true, "objects": []},
    {"type": "Summary", "name": "大写", "height": 16, "objects": [
      {"type": "Text", "name": "大写金额", "x": 0, "y": 2, "width": 130, "height": 6,
       "text": "合计金额（大写）：[SmallTOBig(SUM([%6]))]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "金额", "x": 130, "y": 2, "width": 60, "height": 6,
       "text": "合计金额：[FORMAT(SUM([%6]), '#,0.00')]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"},
      {"type": "Text", "name": "签字", "x": 0, "y": 9, "width": 190, "height": 6,
       "text": "制单：                    审核：                    %7",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"}
    ]},
    {"type": "PageFooter", "name": "页脚", "height": 8, "objects": [
      {"type": "Text", "name": "打印日期", "x": 0, "y": 1, "width": 95, "height": 6, "text": "打印日期：[DATE]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "页码", "x": 95, "y": 1, "width": 95, "height": 6, "text": "第 [PAGE] 页 / 共 [PAGES] 页",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"}
    ]}
  ]
})";
} // namespace

ReportTemplate BillTemplate::standard(const BillTemplateText& t)
{
    // The multi-argument arg replaces %1 to %7 in one pass, so a value that itself contains, say,
    // "%3" is not replaced again. With the defaults, %6 becomes FAllMoney and both totals read
    // SUM([FAllMoney]).
    const QString json = QString::fromUtf8(kBill)
                             .arg(t.partnerName, t.partner, t.date, QString::number(t.remarkWidth), t.remark, t.moneyField,
                                  t.signer);
    // fromJson gives an empty optional when parsing fails. The assert stops debug builds; release
    // builds return a default ReportTemplate.
    const auto parsed = ReportTemplate::fromJson(json.toUtf8());
    Q_ASSERT(parsed);
    return parsed.value_or(ReportTemplate{});
}
