/*
 * Builds the three printed campaign bills from one JSON report layout. bill() turns each row of
 * left/right cell pairs into Text objects 6 mm apart, inserts them into the title band after the
 * title text, sizes that band to the rows, fills the summary line, then parses the result. The
 * shared cells for bill number, bill date and period keep those rows identical across the three
 * bills.
 */
#include "sales/PromotionTemplates.h"

namespace {
// %1: the rows under the title (objects of the title band), %2: the title band's height,
// %3: the summary line.
const char kBill[] = R"json({
  "format": "QarvoReport", "version": 1,
  "page": {"width": 2100, "height": 2970, "orientation": "portrait",
           "marginLeft": 10, "marginTop": 10, "marginRight": 10, "marginBottom": 10, "bin": 0},
  "bands": [
    {"type": "ReportTitle", "name": "标题", "height": %2, "objects": [
      {"type": "Text", "name": "标题文字", "x": 0, "y": 0, "width": 190, "height": 10, "text": "[TITLE]",
       "font": {"family": "Noto Sans CJK SC", "size": 16, "bold": true}, "align": "center", "valign": "middle"}%1]},
    {"type": "ColumnHeader", "name": "列标题", "height": 7, "autoColumns": true, "objects": []},
    {"type": "MasterData", "name": "明细", "height": 6.5, "autoColumns": true, "objects": []},
    {"type": "Summary", "name": "合计", "height": 16, "objects": [
      {"type": "Text", "name": "备注", "x": 0, "y": 2, "width": 190, "height": 6, "text": "备注：[qryMain.FRemark]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "条数", "x": 0, "y": 9, "width": 95, "height": 6, "text": "%3",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "经手人", "x": 95, "y": 9, "width": 95, "height": 6, "text": "经手人：[qryMain.FUserName]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"}]},
    {"type": "PageFooter", "name": "页脚", "height": 8, "objects": [
      {"type": "Text", "name": "打印日期", "x": 0, "y": 1, "width": 95, "height": 6, "text": "打印日期：[DATE]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "页码", "x": 95, "y": 1, "width": 95, "height": 6, "text": "第 [PAGE] 页 / 共 [PAGES] 页",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"}]}
  ]
})json";

// name is the report object's name and text the printed expression; a null name skips that cell,
// leaving its side of the row blank.
struct Cell {
    const char* name;
    const char* text;
};

// Rows of two cells (left and right aligned) under the title, 6 mm apart.
ReportTemplate bill(const QList<QPair<Cell, Cell>>& rows, const char* summary)
{
    // Each generated object starts with a comma because it follows the title text object inside
    // the same objects array.
    QString objects;
    // Rows start at 12 mm, just under the 10 mm-high title text.
    double y = 12;
    auto cell = [&](const Cell& c, double x, const char* align) {
        if (!c.name) return;
        objects += QStringLiteral(R"(,
      {"type": "Text", "name": "%1", "x": %2, "y": %3, "width": 95, "height": 6, "text": "%4",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "%5", "valign": "middle"})")
                       .arg(QString::fromUtf8(c.name))
                       .arg(x)
                       .arg(y)
                       .arg(QString::fromUtf8(c.text), QLatin1String(align));
    };
    // y advances 6 mm per row even when both cells are skipped.
    for (const auto& [left, right] : rows) {
        cell(left, 0, "left");
        cell(right, 95, "right");
        y += 6;
    }
    // The placeholders fill in order: the objects, then the band height y + 1, then the summary.
    // With three rows y ends at 12 + 18 = 30, so the band is 31 high.
    const QString json = QString::fromUtf8(kBill).arg(objects).arg(y + 1).arg(QString::fromUtf8(summary));
    // fromJson yields an optional; debug builds stop here with the summary text as a hint, and
    // release builds fall back to an empty default template.
    const auto t = ReportTemplate::fromJson(json.toUtf8());
    Q_ASSERT_X(t, "PromotionTemplates", summary);
    return t.value_or(ReportTemplate{});
}

// Shared cells reused by all three bills, so their number, date and period rows stay the same.
const Cell kNumber{"单号", "单号：[qryMain.FBillCode]"};
const Cell kBillDate{"开单日期", "开单日期：[FORMAT([qryMain.FBillDate], 'yyyy-MM-dd')]"};
const Cell kPeriod{"期间", "起止日期：[FORMAT([qryMain.FFirstDate], 'yyyy-MM-dd')] 至 [FORMAT([qryMain.FEndDate], 'yyyy-MM-dd')]"};

} // namespace

// Three rows; the right cell of the scope row prints the store-wide discount only when FIsAll is
// set, otherwise an empty string.
ReportTemplate PromotionTemplates::promotion()
{
    return bill({{{"主题", "促销主题：[qryMain.FName]"}, kNumber},
                 {kPeriod, kBillDate},
                 {{"范围", "促销商品：[IIF([qryMain.FIsAll], '全部商品', '下列商品')]"},
                  {"全场折扣", "[IIF([qryMain.FIsAll], '全场折扣：' + FORMAT([qryMain.FDiscount], '0.##%'), '')]"}}},
                "促销商品数：[COUNT()]");
}

// Two rows only, so the title band is 12 + 12 + 1 = 25 high.
ReportTemplate PromotionTemplates::bands()
{
    return bill({{{"主题", "促销主题：[qryMain.FName]"}, kNumber}, {kPeriod, kBillDate}}, "折扣档数：[COUNT()]");
}

// Three rows, with the face value and the covered goods scope side by side.
ReportTemplate PromotionTemplates::voucher()
{
    return bill({{{"名称", "抵用卷名：[qryMain.FName]"}, kNumber},
                 {kPeriod, kBillDate},
                 {{"金额", "抵用卷金额：[抵用卷金额]"}, {"范围", "抵用商品：[IIF([qryMain.FIsAll], '全部商品', '下列商品')]"}}},
                "抵用商品数：[COUNT()]");
}
