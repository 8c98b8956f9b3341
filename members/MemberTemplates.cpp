/*
 * Holds the member list's print template, the member roll, as a report description in JSON text,
 * and turns it into a ReportTemplate on each call to roll(). The roll has a title band, a column
 * header band marked to be printed again, one data band of nine bracketed fields per member, a
 * summary band with the member count, and a page footer with the print date and the page numbers.
 * The header cells and the data cells share the same x positions and widths, so each value sits
 * under its caption.
 */
#include "members/MemberTemplates.h"

// The roll's name, the same text as its title band.
const QString MemberTemplates::kRollName = QStringLiteral("会员名册");

namespace {
// The x of each column is the sum of the widths before it (0, 28, 50, 74, 96, 118, 148, 178, 202),
// and the last one ends at 202 + 75 = 277, the width of the title and summary texts and of the two
// footer texts together (138 + 139). Changing one column's width means shifting every x after it,
// in the header band and in the data band alike.
const char kRoll[] = R"json({
  "format": "QarvoReport", "version": 1,
  "page": {"width": 2100, "height": 2970, "orientation": "landscape",
           "marginLeft": 10, "marginTop": 10, "marginRight": 10, "marginBottom": 10, "bin": 0},
  "bands": [
    {"type": "ReportTitle", "name": "标题", "height": 14, "objects": [
      {"type": "Text", "x": 0, "y": 0, "width": 277, "height": 10, "text": "会员名册",
       "font": {"family": "Noto Sans CJK SC", "size": 16, "bold": true}, "align": "center", "valign": "middle"}]},
    {"type": "ColumnHeader", "name": "列标题", "height": 7, "reprint": true, "objects": [
      {"type": "Text", "x": 0, "y": 0, "width": 28, "height": 7, "text": "会员卡号", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 28, "y": 0, "width": 22, "height": 7, "text": "车主姓名", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 50, "y": 0, "width": 24, "height": 7, "text": "车牌号", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 74, "y": 0, "width": 22, "height": 7, "text": "汽车品牌", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 96, "y": 0, "width": 22, "height": 7, "text": "车型", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 118, "y": 0, "width": 30, "height": 7, "text": "移动电话", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 148, "y": 0, "width": 30, "height": 7, "text": "固定电话", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 178, "y": 0, "width": 24, "height": 7, "text": "加入日期", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "x": 202, "y": 0, "width": 75, "height": 7, "text": "联系地址", "frame": 15, "fill": "#e8e8e8", "font": {"family": "Noto Sans CJK SC", "size": 9, "bold": true}, "align": "center", "valign": "middle"}]},
    {"type": "MasterData", "name": "数据", "height": 6.5, "objects": [
      {"type": "Text", "x": 0, "y": 0, "width": 28, "height": 6.5, "text": "[会员卡号]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 28, "y": 0, "width": 22, "height": 6.5, "text": "[车主姓名]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 50, "y": 0, "width": 24, "height": 6.5, "text": "[车牌号]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 74, "y": 0, "width": 22, "height": 6.5, "text": "[汽车品牌]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 96, "y": 0, "width": 22, "height": 6.5, "text": "[车型]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 118, "y": 0, "width": 30, "height": 6.5, "text": "[移动电话]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 148, "y": 0, "width": 30, "height": 6.5, "text": "[固定电话]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 178, "y": 0, "width": 24, "height": 6.5, "text": "[加入日期]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 202, "y": 0, "width": 75, "height": 6.5, "text": "[联系地址]", "frame": 15, "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"}]},
    {"type": "Summary", "name": "合计", "height": 8, "objects": [
      {"type": "Text", "x": 0, "y": 1, "width": 277, "height": 6, "text": "会员数：[COUNT()]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"}]},
    {"type": "PageFooter", "name": "页脚", "height": 8, "objects": [
      {"type": "Text", "x": 0, "y": 1, "width": 138, "height": 6, "text": "打印日期：[DATE]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "x": 138, "y": 1, "width": 139, "height": 6, "text": "第 [PAGE] 页 / 共 [PAGES] 页",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"}]}
  ]
})json";
} // namespace

// Parses the JSON anew each time it is called, so every caller gets its own template to change.
ReportTemplate MemberTemplates::roll()
{
    const auto t = ReportTemplate::fromJson(QByteArray(kRoll));
    // A text that does not parse stops a debug build here with the "member roll" message.
    Q_ASSERT_X(t, "MemberTemplates", "member roll");
    // When parsing yields nothing, a default-constructed ReportTemplate is returned instead.
    return t.value_or(ReportTemplate{});
}
