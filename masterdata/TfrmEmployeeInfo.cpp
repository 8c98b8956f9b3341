/*
 * Registers the employee list under "frmEmployeeInfo" on Bs_Employee, keyed by FEmployeeID with
 * code field FEmployeeCode and module Base007. Rows open in TfrmEmployeeEdit and get an entry date
 * and two flags by default; a delete asks whether the key or the name is still used.
 */
#include "masterdata/TfrmEmployeeInfo.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/TfrmEmployeeEdit.h"

#include <QDate>

QARVO_REGISTER_WINDOW(TfrmEmployeeInfo, "frmEmployeeInfo")

const ListWindowDef& TfrmEmployeeInfo::definition()
{
    // Built once on the first call; every later call returns the same definition.
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmEmployeeInfo");
        d.caption = QStringLiteral("员工资料");
        // No size is set here, unlike the other lists, so the ListWindowDef member keeps its own
        // value.
        d.table = QStringLiteral("Bs_Employee");
        d.keyField = QStringLiteral("FEmployeeID");
        d.codeField = QStringLiteral("FEmployeeCode");
        d.moduleCode = QStringLiteral("Base007");
        d.sql = QStringLiteral("Select * From Bs_Employee");
        d.columns = {GridColumn("FEmployeeCode", "员工编号", 70).footer("当前记录数:"),
                     GridColumn("FName", "姓名", 70).countFooter(),
                     GridColumn("FSex", "性别", 40).centred(),
                     GridColumn("FBirthDay", "出生日期", 80).centred(),
                     GridColumn("FCard", "身份证号码", 140),
                     GridColumn("FCalendar", "最高学历", 70),
                     GridColumn("FAddress", "家庭住址", 150),
                     GridColumn("FPhone", "家庭电话", 90),
                     GridColumn("FMobile", "手机", 90),
                     GridColumn("FEMail", "E-Mail", 100),
                     GridColumn("FEnterTime", "入职日期", 80).centred(),
                     GridColumn("FDuty", "职务", 70),
                     GridColumn("FGroup", "业务组", 70),
                     GridColumn("FRemark", "备注", 150)};
        d.lookupToReopen = QStringLiteral("qryEmployee");
        d.createDialog = [](QWidget* owner) { return new TfrmEmployeeEdit(owner); };
        d.defaults = [](RowSet& rows, int row) {
            // Today's date as yyyy-MM-dd text, filling the entry date the dialog requires.
            rows.setValue(row, "FEnterTime", QDate::currentDate().toString(Qt::ISODate));
            rows.setValue(row, "FEnable", 1); // in service
            // Matches the dialog's two check boxes: in service set to 1, salesperson to 0.
            rows.setValue(row, "FOperation", 0);
        };
        return d;
    }();
    return def;
}

// Bills keep the handling employee by name: both the key and the name are asked.
const DeleteRules& TfrmEmployeeInfo::deleteRules()
{
    static const DeleteRules rules = [] {
        DeleteRules r;
        r.usedBy = {{"FEmployeeID", "FEmployeeID"}, {"FName", "FName"}};
        return r;
    }();
    return rules;
}

TfrmEmployeeInfo::TfrmEmployeeInfo(QWidget* owner) : TMasterListWindow(definition(), deleteRules(), owner) {}
