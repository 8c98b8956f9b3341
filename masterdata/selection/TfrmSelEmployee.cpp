/*
 * Builds the employee selection dialog over Bs_Employee, searched by code or name, with the
 * employee list's definition and delete rules behind the toolbar. choose() takes one of two paths.
 * For frmServiceSend it writes a worker line tied to that window's current FBillID and FListID,
 * and the dialog stays open for more. For any other caller the employee's FName, not its key, goes
 * to DM->SelID and the dialog closes.
 */
#include "masterdata/selection/TfrmSelEmployee.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "masterdata/MasterRules.h"
#include "masterdata/TfrmEmployeeInfo.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/selection/LinePicks.h"
#include "masterdata/selection/SelectionCallers.h"

QARVO_REGISTER_WINDOW(TfrmSelEmployee, "frmSelEmployee")

const SelectDialogDef& TfrmSelEmployee::definition()
{
    static const SelectDialogDef def = [] {
        SelectDialogDef d;
        d.caption = QStringLiteral("选择员工");
        d.windowKey = QStringLiteral("frmSelEmployee");
        d.size = {460, 420};
        d.listLabel = QStringLiteral("员工信息");
        d.queryHint = QStringLiteral("输入员工编号或姓名");
        d.baseSql = QStringLiteral("Select * From Bs_Employee Where 1=1");
        d.orderBy = QStringLiteral(" Order By FEmployeeCode");
        d.searchColumns = {QStringLiteral("FEmployeeCode"), QStringLiteral("FName")};
        d.rightsModule = QStringLiteral("Base007");
        d.queryIsDefault = true;
        d.columns = {GridColumn("FEmployeeCode", "员工编号", 100), GridColumn("FName", "员工姓名", 160)};
        return d;
    }();
    return def;
}

TfrmSelEmployee::TfrmSelEmployee(QWidget* owner) : TSelectDialog(definition(), employeeMaintenance(), owner) {}

void TfrmSelEmployee::choose(int sourceRow)
{
    if (m_callerKey == QLatin1String("frmServiceSend")) {
        auto* send = SelectionCallers::find<TakesWorkers>(m_callerKey);
        BillLineSet* lines = send ? send->workerLines() : nullptr;
        // If the dispatch window is not registered or has no worker lines, the click does nothing
        // and the dialog stays open.
        if (!lines) return;
        // The bill and list keys are read from the dispatch window at each click, so the new line
        // belongs to whichever item is current there at that moment.
        LinePicks::writeWorker(*lines, record(sourceRow), send->currentItem(QStringLiteral("FBillID")),
                               send->currentItem(QStringLiteral("FListID")));
        send->linesTaken();
        return;
    }
    // The name is what the caller receives, so two employees sharing a name cannot be told apart
    // here.
    DM->SelID = qryMain->value(sourceRow, QStringLiteral("FName")).toString();
    close();
}

SelectMaintenance TfrmSelEmployee::employeeMaintenance()
{
    SelectMaintenance m;
    m.list = &TfrmEmployeeInfo::definition();
    m.remove = [](ListTable& table, int row) { return MasterRules::remove(TfrmEmployeeInfo::deleteRules(), table, row); };
    return m;
}
