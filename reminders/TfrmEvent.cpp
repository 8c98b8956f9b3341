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
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmEvent");
        d.caption = QStringLiteral("事件管理");
        d.size = {900, 520};
        d.table = QStringLiteral("S_Event");
        d.keyField = QStringLiteral("FBillID");
        d.moduleCode = QStringLiteral("Sys003");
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
            const QString code = DM->GetBillCode(QStringLiteral("S_Event"), QStringLiteral("FBillID"), 1);
            if (!code.isEmpty()) {
                rows.setValue(row, "FBillID", code);
                rows.setValue(row, "FBillCode", code);
            } else {
                rows.setValue(row, "FBillCode", rows.value(row, "FBillID"));
            }
            rows.setValue(row, "FBillDate", DM->GetServerDate());
        };
        // The printout names the period of the bill dates.
        d.printTitle = [](QWidget* w) {
            auto* events = static_cast<TfrmEvent*>(w);
            return QList<QPair<QString, QString>>{{QStringLiteral("开始日期"), events->dtBillFrom->text()},
                                                  {QStringLiteral("结束日期"), events->dtBillTo->text()}};
        };
        return d;
    }();
    return def;
}

namespace {
QLineEdit* box(QWidget* parent, QHBoxLayout* lay, const QString& label, const QString& name, int width = 90)
{
    lay->addWidget(new QLabel(label, parent));
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    lay->addWidget(e);
    return e;
}

DateBox* dateBox(QWidget* parent, QHBoxLayout* lay, const QString& name)
{
    auto* d = new DateBox(parent);
    d->setObjectName(name);
    lay->addWidget(d);
    return d;
}
} // namespace

TfrmEvent::TfrmEvent(QWidget* owner) : TListWindow(definition(), owner)
{
    DBGridEh1->setFrozenColumns(2);
    DBGridEh1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(6, 4, 6, 4);
    auto* line1 = new QHBoxLayout;
    auto* line2 = new QHBoxLayout;
    rows->addLayout(line1);
    rows->addLayout(line2);
    TxtClientCode = box(panel, line1, QStringLiteral("会员卡号"), QStringLiteral("TxtClientCode"));
    TxtClientName = box(panel, line1, QStringLiteral("车主姓名"), QStringLiteral("TxtClientName"));
    TxtBillCode = box(panel, line1, QStringLiteral("单号"), QStringLiteral("TxtBillCode"), 120);
    TxtUserName = box(panel, line1, QStringLiteral("经手人"), QStringLiteral("TxtUserName"));
    line1->addStretch(1);
    line2->addWidget(new QLabel(QStringLiteral("开单日期段"), panel));
    dtBillFrom = dateBox(panel, line2, QStringLiteral("dtBillFrom"));
    line2->addWidget(new QLabel(QStringLiteral("至"), panel));
    dtBillTo = dateBox(panel, line2, QStringLiteral("dtBillTo"));
    line2->addSpacing(12);
    line2->addWidget(new QLabel(QStringLiteral("提醒日期段"), panel));
    dtHintFrom = dateBox(panel, line2, QStringLiteral("dtHintFrom"));
    line2->addWidget(new QLabel(QStringLiteral("至"), panel));
    dtHintTo = dateBox(panel, line2, QStringLiteral("dtHintTo"));
    btnQuery = new QPushButton(QStringLiteral("查询"), panel);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    line2->addWidget(btnQuery);
    line2->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
    // The filters sit above the grid.
    if (auto* lay = qobject_cast<QVBoxLayout*>(layout())) lay->insertWidget(lay->indexOf(DBGridEh1), panel);

    ActionGuard::run([this] {
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        dtBillFrom->setText(TDM::MonthFirstDay(today).toString(Qt::ISODate));
        dtBillTo->setText(TDM::MonthLastDay(today).toString(Qt::ISODate));
    });
    dtHintFrom->setText({});
    dtHintTo->setText({});
}

bool TfrmEvent::applyFilter()
{
    if (dtBillFrom->text().isEmpty() || dtBillTo->text().isEmpty()) {
        Prompt::info(QStringLiteral("日期段不能为空!"));
        return false;
    }
    const Dialect& d = DM->AdoConn().dialect();
    SearchFilter f;
    f += SearchFilter::like(d, {"B.FClientCode"}, TxtClientCode->text());
    f += SearchFilter::like(d, {"B.FClientName"}, TxtClientName->text());
    f += SearchFilter::like(d, {"A.FBillCode"}, TxtBillCode->text());
    f += SearchFilter::like(d, {"A.FUserName"}, TxtUserName->text());
    if (!dtHintFrom->text().isEmpty()) f += SearchFilter{QStringLiteral(" And A.FHintDate>=?"), {dtHintFrom->text()}};
    if (!dtHintTo->text().isEmpty()) f += SearchFilter{QStringLiteral(" And A.FHintDate<=?"), {dtHintTo->text()}};
    f += SearchFilter{QStringLiteral(" And A.FBillDate>=? And A.FBillDate<=?"), {dtBillFrom->text(), dtBillTo->text()}};
    qryMain->setSql(definition().sql + f.sql + QStringLiteral(" Order By A.FBillDate, A.FBillCode"), f.params);
    return true;
}

void TfrmEvent::load()
{
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, definition().moduleCode);
    if (applyFilter()) table().load();
}

void TfrmEvent::btnQueryClick()
{
    if (applyFilter()) table().load();
}
