/*
 * Defines the two kinds of other money, income and expense, and the list window that shows either
 * one. Each kind is a function-local static built by make(); its listDef() turns its texts and
 * table into a list definition with an add/edit dialog and defaults for new rows. The window holds
 * a reference to its kind, adds a filter panel above the grid, and on load or query rebuilds the
 * SQL from the date, item and remark boxes, then shows the sum of all items before the start day
 * as the opening amount.
 */
#include "accounts/TOtherMoneyWindow.h"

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
#include "frameworks/list/TListEditDialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The values follow the member order of OtherMoneyKind, from className to dialogClass, so
// reordering the struct's fields changes what each one receives.
OtherMoneyKind make(bool income)
{
    if (income)
        return {"TfrmOtherIn", "frmOtherIn", "其他收入", "finance002", "Bs_OtherIn", "FIncludeID", "收入项目", "收入金额", "TfrmOtherInEdit"};
    return {"TfrmOtherOut", "frmOtherOut", "其他支出", "finance003", "Bs_OtherOut", "FPayOutID", "支出项目", "支出金额", "TfrmOtherOutEdit"};
}

EditDialogDef dialogOf(const OtherMoneyKind& k)
{
    EditDialogDef d;
    d.caption = k.caption;
    d.clientSize = {385, 236};
    EditField date{"cxDate", "发生时间", "FDate"};
    date.kind = EditField::Date;
    // The required prompt is built from the caption, e.g. "请输入收入项目!" for income.
    EditField item{"cxItemName", k.itemCaption, "FItemName", QStringLiteral("请输入%1!").arg(k.itemCaption)};
    EditField money{"cxItemMoney", k.moneyCaption, "FItemMoney", QStringLiteral("请输入%1!").arg(k.moneyCaption)};
    money.kind = EditField::Number;
    EditField remark{"cxRemark", "摘    要", "FRemark"};
    remark.kind = EditField::Memo;
    d.fields = {date, item, money, remark};
    return d;
}

// Runs once during static initialisation and registers both kinds; the lambda keeps a pointer to a
// function-local static that lives until the program ends, so each factory call can safely pass *k
// to the window.
const bool registered = [] {
    for (const OtherMoneyKind* k : {&OtherMoneyKind::income(), &OtherMoneyKind::expense()})
        WindowRegistry::add({k->className, k->windowKey, [k](QWidget* owner) -> QWidget* { return new TOtherMoneyWindow(*k, owner); }});
    return true;
}();
} // namespace

const OtherMoneyKind& OtherMoneyKind::income()
{
    // Built once, on the first call; TOtherMoneyWindow keeps a reference to this object, which
    // stays valid for the program's lifetime.
    static const OtherMoneyKind k = make(true);
    return k;
}

const OtherMoneyKind& OtherMoneyKind::expense()
{
    static const OtherMoneyKind k = make(false);
    return k;
}

ListWindowDef OtherMoneyKind::listDef() const
{
    ListWindowDef d;
    d.windowKey = windowKey;
    d.caption = caption;
    d.size = {720, 480};
    d.table = table;
    d.keyField = keyField;
    d.moduleCode = module;
    // "Where 1=1" lets applyFilter append its " And ..." clauses directly to this text.
    d.sql = QStringLiteral("Select * From %1 Where 1=1").arg(table);
    d.columns = {GridColumn("FDate", "发生时间", 70).centred(),
                 GridColumn("FItemName", itemCaption, 120).footer("金额合计："),
                 GridColumn("FItemMoney", moneyCaption, 120).right().fmt(fmt::money).sumFooter(),
                 GridColumn("FRemark", "摘要", 275)};
    const EditDialogDef dialog = dialogOf(*this);
    // The dialog definition and class name are captured by value, so the factory does not depend
    // on the object that produced this definition.
    const QString cls = dialogClass;
    d.createDialog = [dialog, cls](QWidget* owner) {
        auto* dlg = new TListEditDialog(dialog, owner);
        dlg->setObjectName(cls);
        return dlg;
    };
    // The amount starts empty, so the dialog asks for it.
    d.defaults = [](RowSet& rows, int row) {
        // New items start on the server's date.
        rows.setValue(row, "FDate", DM->GetServerDate());
        rows.setValue(row, "FItemMoney", QVariant());
    };
    return d;
}

TOtherMoneyWindow::TOtherMoneyWindow(const OtherMoneyKind& kind, QWidget* owner)
    : TListWindow(kind.listDef(), owner), m_kind(kind)
{
    auto* panel = new FilterPanel(this);
    cxItemName = panel->text(0, kind.itemCaption, QStringLiteral("cxItemName"), 120);
    panel->label(0, QStringLiteral("时间段"));
    cxBeginDate = panel->date(0, QStringLiteral("cxBeginDate"));
    panel->label(0, QStringLiteral("至"));
    cxEndDate = panel->date(0, QStringLiteral("cxEndDate"));
    panel->line(0)->addStretch(1);
    cxRemark = panel->text(1, QStringLiteral("摘要"), QStringLiteral("cxRemark"), 200);
    cxInit = panel->text(1, QStringLiteral("期初金额："), QStringLiteral("cxInit"), 100);
    cxInit->setReadOnly(true);
    cxInit->setAlignment(Qt::AlignRight);
    btnQuery = panel->queryButton(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
    for (QLineEdit* e : {cxItemName, cxRemark})
        connect(e, &QLineEdit::returnPressed, this, ActionGuard::slot([this] { btnQueryClick(); }));
    // The panel goes right above the grid when the window's layout is a QVBoxLayout; otherwise it
    // is not placed in any layout.
    if (auto* lay = qobject_cast<QVBoxLayout*>(layout())) lay->insertWidget(lay->indexOf(DBGridEh1), panel);

    // Both date boxes start on the server's date, so the first query covers today only.
    ActionGuard::run([this] {
        const QString today = DM->GetServerDate();
        cxBeginDate->setText(today);
        cxEndDate->setText(today);
    });
}

double TOtherMoneyWindow::openingAmount(const OtherMoneyKind& kind, const QString& day)
{
    // coalesce gives 0 when no earlier items exist; FDate<day is strict, so items on the start day
    // belong to the period, not to the opening amount.
    return DM->QueryValue(QStringLiteral("Select coalesce(Sum(FItemMoney),0) From %1 Where FDate<?").arg(kind.table), {day}).toDouble();
}

bool TOtherMoneyWindow::applyFilter()
{
    const QString from = cxBeginDate->text(), to = cxEndDate->text();
    if (from.isEmpty() || to.isEmpty()) {
        Prompt::hint(QStringLiteral("请选择查询日期段!"));
        (from.isEmpty() ? cxBeginDate : cxEndDate)->setFocus();
        return false;
    }
    if (PeriodRefused(cxBeginDate, cxEndDate)) return false;
    const Dialect& d = DM->AdoConn().dialect();
    SearchFilter f;
    if (!from.isEmpty()) f += SearchFilter{QStringLiteral(" And FDate>=?"), {from}};
    // The end day is whole: items entered with a time on it count.
    if (!to.isEmpty()) {
        const QDate end = QDate::fromString(to, Qt::ISODate);
        // With an end day D the condition is FDate < D+1; text that does not parse as an ISO date
        // is passed unchanged.
        f += SearchFilter{QStringLiteral(" And FDate<?"), {end.isValid() ? end.addDays(1).toString(Qt::ISODate) : to}};
    }
    f += SearchFilter::like(d, {"FItemName"}, cxItemName->text().trimmed());
    f += SearchFilter::like(d, {"FRemark"}, cxRemark->text().trimmed());
    // Items of the same day are ordered by their key after the date.
    qryMain->setSql(def().sql + f.sql + QStringLiteral(" Order By FDate, %1").arg(m_kind.keyField), f.params);
    // The opening amount is for the start day, shown with two decimals.
    cxInit->setText(QString::number(openingAmount(m_kind, from), 'f', 2));
    return true;
}

void TOtherMoneyWindow::load()
{
    // The toolbar rights for the current role and this kind's module are applied before each load.
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, m_kind.module);
    if (applyFilter()) table().load();
}

void TOtherMoneyWindow::btnQueryClick()
{
    if (applyFilter()) table().load();
}
