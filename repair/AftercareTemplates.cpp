/*
 * Builds the two printed aftercare lists from one landscape JSON layout. Only the line under the
 * title and the summary line differ between the lists. The column header, data and footer bands
 * carry no objects of their own and are marked autoColumns. The bracketed names such as [TITLE],
 * [DATE] and [PAGES] are left in the text exactly as written.
 */
#include "repair/AftercareTemplates.h"

namespace {
// %1: the line under the title, %2: the count line.
const char kList[] = R"json({
  "format": "QarvoReport", "version": 1,
  "page": {"width": 2100, "height": 2970, "orientation": "landscape",
           "marginLeft": 10, "marginTop": 10, "marginRight": 10, "marginBottom": 10, "bin": 0},
  "bands": [
    {"type": "ReportTitle", "name": "标题", "height": 19, "objects": [
      {"type": "Text", "name": "标题文字", "x": 0, "y": 0, "width": 277, "height": 10, "text": "[TITLE]",
       "font": {"family": "Noto Sans CJK SC", "size": 16, "bold": true}, "align": "center", "valign": "middle"},
      {"type": "Text", "name": "表头信息", "x": 0, "y": 12, "width": 277, "height": 6, "text": "%1",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"}]},
    {"type": "ColumnHeader", "name": "列标题", "height": 7, "reprint": true, "autoColumns": true, "objects": []},
    {"type": "MasterData", "name": "数据", "height": 6.5, "autoColumns": true, "objects": []},
    {"type": "MasterFooter", "name": "合计", "height": 7, "autoColumns": true, "objects": []},
    {"type": "Summary", "name": "条数", "height": 8, "objects": [
      {"type": "Text", "name": "记录数", "x": 0, "y": 1, "width": 277, "height": 6, "text": "%2",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"}]},
    {"type": "PageFooter", "name": "页脚", "height": 8, "objects": [
      {"type": "Text", "name": "打印日期", "x": 0, "y": 1, "width": 138, "height": 6, "text": "打印日期：[DATE]",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "left", "valign": "middle"},
      {"type": "Text", "name": "页码", "x": 138, "y": 1, "width": 139, "height": 6, "text": "第 [PAGE] 页 / 共 [PAGES] 页",
       "font": {"family": "Noto Sans CJK SC", "size": 9}, "align": "right", "valign": "middle"}]}
  ]
})json";

// The two-argument arg() replaces %1 and %2 in a single pass, so a percent marker inside the
// heading is not expanded again by the count. If the layout does not parse, the assertion fires in
// debug builds with the count text as its message. Otherwise an empty default ReportTemplate comes
// back.
ReportTemplate list(const char* heading, const char* count)
{
    const QString json = QString::fromUtf8(kList).arg(QString::fromUtf8(heading), QString::fromUtf8(count));
    const auto t = ReportTemplate::fromJson(json.toUtf8());
    Q_ASSERT_X(t, "AftercareTemplates", count);
    return t.value_or(ReportTemplate{});
}

} // namespace

ReportTemplate AftercareTemplates::returnCalls()
{
    // Only %1 and %2 are substituted here; the bracketed names in both texts pass through
    // untouched.
    return list("回访日期：[开始日期] 至 [结束日期]", "回访次数：[COUNT()]");
}

ReportTemplate AftercareTemplates::registrations()
{
    // The heading is the bare [TITLEVALUES] name, so this list gets no fixed period line of its
    // own.
    return list("[TITLEVALUES]", "登记数：[COUNT()]");
}
