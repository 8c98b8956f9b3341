/*
 * Builds the four reminder print templates from one shared table layout and registers each under
 * its window key when the program loads. The local helper table() lays out, in band order, a
 * centred title with one header line, a shaded framed caption row, an optional group band, a
 * stretching data row of bracketed field placeholders, a count summary and a page footer. Each
 * public function only supplies a title, header text, columns, grouping and orientation. The block
 * at the bottom hands the functions themselves, not built templates, to DefaultTemplates.
 */
#include "reminders/ReminderTemplates.h"

#include "printing/DefaultTemplates.h"

const QString ReminderTemplates::kEventsName = QStringLiteral("事件清单");
const QString ReminderTemplates::kCallSheetName = QStringLiteral("提醒电话单");
const QString ReminderTemplates::kSummaryName = QStringLiteral("提醒汇总表");
const QString ReminderTemplates::kLogName = QStringLiteral("短信发送记录");

namespace {
// One printed column: the field (empty = a blank column to write in), its heading, width in mm.
struct Column {
    // Must not be null: table() reads its first character, and an empty string gives a cell with
    // no placeholder.
    const char* field;
    const char* caption;
    double width;
    // Only the reminder-text and message columns set this, so long texts wrap and the stretching
    // data band grows.
    bool wrap = false;
};

ReportObject text(double x, double y, double w, double h, const QString& t, double size, Qt::Alignment align,
                  bool bold = false, int frame = 0)
{
    ReportObject o;
    o.type = ObjectType::Text;
    o.geometry = QRectF(x, y, w, h);
    o.text = t;
    o.font.size = size;
    o.font.bold = bold;
    o.align = align | Qt::AlignVCenter;
    o.frame = frame;
    return o;
}

ReportBand band(BandType type, const QString& name, double height)
{
    ReportBand b;
    b.type = type;
    b.name = name;
    b.height = height;
    return b;
}

// A framed table of `columns` under a title and one line of header text; rows grouped by
// `groupBy` (an expression, empty = no groups) and counted at the end as `countText`.
ReportTemplate table(const QString& title, const QString& header, const QList<Column>& columns, const QString& groupBy,
                     const QString& groupText, const QString& countText, bool landscape)
{
    ReportTemplate t;
    t.page.landscape = landscape;
    // Printable width in mm for landscape or portrait; every template's column widths add up to
    // exactly this, e.g. the events list 38+22+24+20+22+18+46=190 and the call sheet
    // 22+22+26+20+28+28+81+50=277.
    const double width = landscape ? 277 : 190;

    ReportBand head = band(BandType::ReportTitle, QStringLiteral("标题"), 18);
    head.objects << text(0, 0, width, 10, title, 16, Qt::AlignHCenter, true)
                 << text(0, 11, width, 6, header, 9, Qt::AlignLeft);
    ReportBand captions = band(BandType::ColumnHeader, QStringLiteral("列标题"), 7);
    ReportBand rows = band(BandType::MasterData, QStringLiteral("数据"), 6.5);
    rows.stretch = true;
    // Columns are laid left to right without gaps; x is the running sum of earlier widths, so a
    // caption and its data cell share the same left edge and width.
    double x = 0;
    for (const Column& c : columns) {
        ReportObject h = text(x, 0, c.width, 7, QString::fromUtf8(c.caption), 9, Qt::AlignHCenter, true, FrameAll);
        h.fill = QColor(0xe8, 0xe8, 0xe8);
        captions.objects << h;
        // A field such as FBillCode becomes the placeholder [FBillCode]; an empty field leaves the
        // framed cell blank, which is how the call sheet gets its column to write the answer in.
        const QString value = *c.field ? QStringLiteral("[%1]").arg(QLatin1String(c.field)) : QString();
        ReportObject v = text(x, 0, c.width, 6.5, value, 9, Qt::AlignLeft, false, FrameAll);
        v.wordWrap = c.wrap;
        rows.objects << v;
        x += c.width;
    }
    t.bands << head << captions;
    // The group band goes between the caption row and the data row, so each group's heading prints
    // above its rows.
    if (!groupBy.isEmpty()) {
        ReportBand group = band(BandType::GroupHeader, QStringLiteral("分组"), 7);
        group.condition = groupBy;
        group.objects << text(0, 0, width, 7, groupText, 9, Qt::AlignLeft, true);
        t.bands << group;
    }
    t.bands << rows;
    ReportBand total = band(BandType::Summary, QStringLiteral("合计"), 8);
    total.objects << text(0, 1, width, 6, countText, 9, Qt::AlignLeft);
    ReportBand foot = band(BandType::PageFooter, QStringLiteral("页脚"), 8);
    // The footer is split in half: print date on the left, page of total pages on the right.
    foot.objects << text(0, 1, width / 2, 6, QStringLiteral("打印日期：[DATE]"), 9, Qt::AlignLeft)
                 << text(width / 2, 1, width / 2, 6, QStringLiteral("第 [PAGE] 页 / 共 [PAGES] 页"), 9, Qt::AlignRight);
    t.bands << total << foot;
    return t;
}
} // namespace

ReportTemplate ReminderTemplates::events()
{
    return table(QStringLiteral("事件清单"), QStringLiteral("开单日期：[开始日期] 至 [结束日期]"),
                 {{"FBillCode", "单号", 38}, {"FBillDate", "开单日期", 22}, {"FClientCode", "会员卡号", 24},
                  {"FClientName", "车主姓名", 20}, {"FHintDate", "提醒日期", 22}, {"FUserName", "经手人", 18},
                  {"FRemark", "提醒内容", 46, true}},
                 {}, {}, QStringLiteral("事件数：[COUNT()]"), false);
}

ReportTemplate ReminderTemplates::callSheet()
{
    return table(QStringLiteral("提醒电话单"), QStringLiteral("打印日期：[DATE]"),
                 {{"FType", "提醒类型", 22}, {"FDate", "日期", 22}, {"FClientCode", "会员卡号", 26},
                  {"FClientName", "会员姓名", 20}, {"FPhone", "联系电话", 28}, {"FMobile", "移动电话", 28},
                  {"FRemark", "提醒内容", 81, true}, {"", "联系结果", 50}},
                 {}, {}, QStringLiteral("提醒数：[COUNT()]"), true);
}

ReportTemplate ReminderTemplates::summary()
{
    // Grouped by FDate, so each day gets a heading with its own row count, while the summary band
    // counts all rows.
    return table(QStringLiteral("日常提醒汇总"), QStringLiteral("[TITLEVALUES]"),
                 {{"FType", "提醒类型", 24}, {"FClientCode", "会员卡号", 28}, {"FClientName", "车主姓名", 22},
                  {"FCarNum", "车牌号码", 24}, {"FPhone", "联系电话", 30}, {"FMobile", "移动电话", 30},
                  {"FRemark", "提醒内容", 119, true}},
                 QStringLiteral("FDate"), QStringLiteral("日期：[FDate]（[COUNT()]条）"), QStringLiteral("提醒数：[COUNT()]"),
                 true);
}

ReportTemplate ReminderTemplates::messageLog()
{
    return table(QStringLiteral("短信群发日志"), QStringLiteral("[TITLEVALUES]"),
                 {{"FDate", "发送时间", 36}, {"FMobile", "手机号码", 30}, {"FClientName", "车主姓名", 22},
                  {"FCarNum", "车牌号码", 24}, {"FText", "发送内容", 140, true}, {"FRemark", "发送标志", 25}},
                 {}, {}, QStringLiteral("短信数：[COUNT()]"), true);
}

namespace {
// Runs during static initialization, so the templates are registered before any window asks for
// them; the bool itself is never read.
const bool templatesAdded = [] {
    DefaultTemplates::add(QStringLiteral("frmEvent"), ReminderTemplates::kEventsName, ReminderTemplates::events);
    DefaultTemplates::add(QStringLiteral("frmHint"), ReminderTemplates::kCallSheetName, ReminderTemplates::callSheet);
    DefaultTemplates::add(QStringLiteral("frmQryHint"), ReminderTemplates::kSummaryName, ReminderTemplates::summary);
    DefaultTemplates::add(QStringLiteral("frmQrySendMess"), ReminderTemplates::kLogName, ReminderTemplates::messageLog);
    return true;
}();
} // namespace
