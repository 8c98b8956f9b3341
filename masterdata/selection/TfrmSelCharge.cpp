/*
 * Builds the charge selection dialog from a static SelectDialogDef over Bs_ChargeInfo, the charge
 * list's own definition and delete rules for the toolbar, and a cancel button added to the search
 * bar. choose() first looks for a caller registered under m_callerKey that takes charges. If there
 * is one, the row is written into that caller's charge lines and the dialog stays open; otherwise
 * FChargeID goes to DM->SelID and the dialog closes. done() reopens the qryCharge lookup after the
 * base class has finished.
 */
#include "masterdata/selection/TfrmSelCharge.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "masterdata/MasterRules.h"
#include "masterdata/TfrmChargeInfo.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/selection/LinePicks.h"
#include "masterdata/selection/SelectionCallers.h"

#include <QHBoxLayout>
#include <QPushButton>

QARVO_REGISTER_WINDOW(TfrmSelCharge, "frmSelCharge")

const SelectDialogDef& TfrmSelCharge::definition()
{
    // Built once, on the first call, and shared by every instance; a function-local static is
    // initialised exactly once, even across threads.
    static const SelectDialogDef def = [] {
        SelectDialogDef d;
        d.caption = QStringLiteral("选择费用");
        d.windowKey = QStringLiteral("frmSelCharge");
        d.size = {520, 420};
        d.listLabel = QStringLiteral("费用信息");
        d.queryHint = QStringLiteral("输入费用编号或名称");
        d.baseSql = QStringLiteral("Select * From Bs_ChargeInfo Where 1=1");
        d.orderBy = QStringLiteral(" Order By FChargeCode");
        d.searchColumns = {QStringLiteral("FChargeCode"), QStringLiteral("FChargeName")};
        // The maintenance buttons obey the charge list's rights.
        d.rightsModule = QStringLiteral("Base006");
        d.queryIsDefault = true;
        d.columns = {GridColumn("FChargeCode", "费用编号", 90), GridColumn("FChargeName", "费用名称", 160),
                     GridColumn("FRemark", "备注", 160)};
        return d;
    }();
    return def;
}

TfrmSelCharge::TfrmSelCharge(QWidget* owner) : TSelectDialog(definition(), chargeMaintenance(), owner)
{
    btnExit = new QPushButton(QStringLiteral("取消"), searchBar());
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    // The search bar's layout is taken to be a QHBoxLayout, so the button lands after the base
    // class's own search controls.
    static_cast<QHBoxLayout*>(searchBar()->layout())->addWidget(btnExit);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmSelCharge::choose(int sourceRow)
{
    // A charge-taking caller keeps the dialog open; if it has no charge lines, the click writes
    // nothing and still returns without closing.
    if (auto* bill = SelectionCallers::find<TakesCharges>(m_callerKey)) {
        if (BillLineSet* lines = bill->chargeLines()) {
            // The whole row goes over as a record; the caller decides through writesChargeName()
            // whether the charge name is copied into the line as well.
            LinePicks::writeCharge(*lines, record(sourceRow), bill->writesChargeName());
            bill->linesTaken();
        }
        return;
    }
    DM->SelID = qryMain->value(sourceRow, QStringLiteral("FChargeID")).toString();
    close();
}

void TfrmSelCharge::done(int r)
{
    TSelectDialog::done(r);
    // Reopened after every close, so the qryCharge lookup is read again once charges may have been
    // added, edited or deleted from this dialog's toolbar.
    DM->reopenLookup(QStringLiteral("qryCharge"));
}

SelectMaintenance TfrmSelCharge::chargeMaintenance()
{
    SelectMaintenance m;
    m.list = &TfrmChargeInfo::definition();
    // Deleting applies the charge list's own delete rules.
    m.remove = [](ListTable& table, int row) { return MasterRules::remove(TfrmChargeInfo::deleteRules(), table, row); };
    return m;
}
