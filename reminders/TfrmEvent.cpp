/*
 * Defines the event list window: a shared definition sets the table, query, grid columns, edit
 * dialog, new-row defaults and print title, and the constructor puts a filter panel above the
 * grid. applyFilter turns the boxes into extra conditions after the definition's where 1=1 and
 * sets the query; load and the query button both call it and load the table only when it succeeds.
 * The entry-day period starts as the current month and must be filled; the reminder-day period
 * starts empty and bounds only the sides that are filled.
 */
#include "reminders/TfrmEvent.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "core/SearchFilter.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/FilterPanel.h"
#include "reminders/TfrmEventEdit.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmEvent, "frmEvent")

const ListWindowDef& TfrmEvent::definition()
{
    // Built once on first call and shared by every window; the constructor passes it to
    // TListWindow and applyFilter reads its sql and moduleCode.
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmEvent");
        d.caption = QStringLiteral("事件管理");
        d.size = {900, 520};
        d.table = QStringLiteral("S_Event");
        d.keyField = QStringLiteral("FBillID");
        d.moduleCode = QStringLiteral("Sys003");
        // The trailing where 1=1 lets applyFilter append every condition as " And ...".
        d.sql = QStringLiteral("Select A.*,B.FClientCode,B.FClientName From S_Event A"
                               " left join Bs_ClientInfo B on A.FClientID=B.FClientID where 1=1");
        d.columns = {GridColumn("FBillCode", "单号", 130).footer("合计"),
                     GridColumn("FBillDate", "开单日期", 85).centred().countFooter(),
                     GridColumn("FClientCode", "会员卡号", 90),
                     GridColumn("FClientName", "车主姓名", 90),
                     GridColumn("FHintDate", "提醒日期", 85).centred(),
                     GridColumn("FUserName", "经手人", 80),
                     GridColumn("FRemark", "提醒内容", 300)};
        d.createDialog = [](QWidget* owner) { return new TfrmEventEdit(owner); };
        // Event numbers are bill numbers; the number starts equal to the key.
        d.defaults = [](RowSet& rows, int row) {
            // Asks for one new bill number for S_Event's FBillID; the same value becomes key and
            // visible number.
            const QString code = DM->GetBillCode(QStringLiteral("S_Event"), QStringLiteral("FBillID"), 1);
            if (!code.isEmpty()) {
                rows.setValue(row, "FBillID", code);
                rows.setValue(row, "FBillCode", code);
            } else {
                // With no number available the row keeps whatever key it already has and the
                // number copies it.
                rows.setValue(row, "FBillCode", rows.value(row, "FBillID"));
            }
            rows.setValue(row, "FBillDate", DM->GetServerDate());
        };
        // The printout names the period of the bill dates.
        d.printTitle = [](QWidget* w) {
            // Assumes the printing window is a TfrmEvent; the two pairs fill [开始日期] and [结束日期] in
            // the event template's header line.
            auto* events = static_cast<TfrmEvent*>(w);
            return QList<QPair<QString, QString>>{{QStringLiteral("开始日期"), events->dtBillFrom->text()},
                                                  {QStringLiteral("结束日期"), events->dtBillTo->text()}};
        };
        return d;
    }();
    return def;
}


TfrmEvent::TfrmEvent(QWidget* owner) : TListWindow(definition(), owner)
{
    // Keeps the number and entry-day columns in view when scrolling sideways.
    DBGridEh1->setFrozenColumns(2);
    DBGridEh1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* panel = new FilterPanel(this);
    TxtClientCode = panel->text(0, QStringLiteral("会员卡号"), QStringLiteral("TxtClientCode"));
    TxtClientName = panel->text(0, QStringLiteral("车主姓名"), QStringLiteral("TxtClientName"));
    TxtBillCode = panel->text(0, QStringLiteral("单号"), QStringLiteral("TxtBillCode"), 120);
    TxtUserName = panel->text(0, QStringLiteral("经手人"), QStringLiteral("TxtUserName"));
    panel->line(0)->addStretch(1);
    panel->label(1, QStringLiteral("开单日期段"));
    dtBillFrom = panel->date(1, QStringLiteral("dtBillFrom"));
    panel->label(1, QStringLiteral("至"));
    dtBillTo = panel->date(1, QStringLiteral("dtBillTo"));
    panel->line(1)->addSpacing(12);
    panel->label(1, QStringLiteral("提醒日期段"));
    dtHintFrom = panel->date(1, QStringLiteral("dtHintFrom"));
    panel->label(1, QStringLiteral("至"));
    dtHintTo = panel->date(1, QStringLiteral("dtHintTo"));
    btnQuery = panel->queryButton(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
    // The filters sit above the grid.
    if (auto* lay = qobject_cast<QVBoxLayout*>(layout())) lay->insertWidget(lay->indexOf(DBGridEh1), panel);

    ActionGuard::run([this] {
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        // The entry period starts as the whole current month by the server's date.
        dtBillFrom->setText(TDM::MonthFirstDay(today).toString(Qt::ISODate));
        dtBillTo->setText(TDM::MonthLastDay(today).toString(Qt::ISODate));
    });
    // Empty reminder boxes mean no reminder-day bound.
    dtHintFrom->setText({});
    dtHintTo->setText({});
}

bool TfrmEvent::applyFilter()
{
    if (dtBillFrom->text().isEmpty() || dtBillTo->text().isEmpty()) {
        Prompt::info(QStringLiteral("日期段不能为空!"));
        return false;
    }
    // Either range being refused stops the query before any SQL is set.
    if (PeriodRefused(dtBillFrom, dtBillTo) || PeriodRefused(dtHintFrom, dtHintTo)) return false;
    const Dialect& d = DM->AdoConn().dialect();
    SearchFilter f;
    f += SearchFilter::like(d, {"B.FClientCode"}, TxtClientCode->text());
    f += SearchFilter::like(d, {"B.FClientName"}, TxtClientName->text());
    f += SearchFilter::like(d, {"A.FBillCode"}, TxtBillCode->text());
    f += SearchFilter::like(d, {"A.FUserName"}, TxtUserName->text());
    // Each reminder bound is added only when its box is filled, so one side alone gives an
    // open-ended range.
    if (!dtHintFrom->text().isEmpty()) f += SearchFilter{QStringLiteral(" And A.FHintDate>=?"), {dtHintFrom->text()}};
    if (!dtHintTo->text().isEmpty()) f += SearchFilter{QStringLiteral(" And A.FHintDate<=?"), {dtHintTo->text()}};
    f += SearchFilter{QStringLiteral(" And A.FBillDate>=? And A.FBillDate<=?"), {dtBillFrom->text(), dtBillTo->text()}};
    // The parameters stay in the order of their ? marks because f.sql and f.params are built
    // together.
    qryMain->setSql(definition().sql + f.sql + QStringLiteral(" Order By A.FBillDate, A.FBillCode"), f.params);
    return true;
}

void TfrmEvent::load()
{
    // Toolbar actions are limited by the current role's rights for Sys003 before the first load;
    // the query button skips this.
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, definition().moduleCode);
    if (applyFilter()) table().load();
}

void TfrmEvent::btnQueryClick()
{
    if (applyFilter()) table().load();
}
