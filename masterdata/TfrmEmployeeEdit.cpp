/*
 * Registers the employee dialog under "frmEmployeeEdit": sixteen fields in two form columns, with
 * code, name and entry date required. Its check refuses a code that takenByOther finds on another
 * employee, and its lock freezes the name of an existing employee whose name other data still
 * uses.
 */
#include "masterdata/TfrmEmployeeEdit.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmEmployeeEdit, "frmEmployeeEdit")

const MasterDialogDef& TfrmEmployeeEdit::definition()
{
    static const MasterDialogDef def = [] {
        MasterDialogDef d;
        d.caption = QStringLiteral("员工资料");
        d.clientSize = {560, 330};
        d.formColumns = 2;
        // The empty first entry lets a row keep no education.
        const QStringList education = {"", "小学及以下", "初中", "高中", "中专", "大专", "本科", "硕士"};
        d.fields = {{"cxEmployeeCode", "员工编号", "FEmployeeCode", "员工编号不能为空!"},
                    {"cxName", "姓    名", "FName", "姓名不能为空!"},
                    {"cxSex", "性    别", "FSex", {}, MasterField::List, {"", "男", "女"}},
                    {"cxBirthDay", "出生日期", "FBirthDay", {}, MasterField::Date},
                    {"cxCard", "身 份 证", "FCard", {}},
                    {"cxCalendar", "最高学历", "FCalendar", {}, MasterField::List, education},
                    {"cxAddress", "家庭住址", "FAddress", {}},
                    {"cxPhone", "家庭电话", "FPhone", {}},
                    {"cxMobile", "手    机", "FMobile", {}},
                    {"cxEMail", "E-Mail", "FEMail", {}},
                    {"cxEnterTime", "入职日期", "FEnterTime", "入职日期不能为空!", MasterField::Date},
                    {"cxDuty", "职    务", "FDuty", {}},
                    {"cxGroup", "业 务 组", "FGroup", {}},
                    {"cxRemark", "备    注", "FRemark", {}},
                    {"cxOperation", "业务员", "FOperation", {}, MasterField::Check},
                    {"cxEnable", "是否在职", "FEnable", {}, MasterField::Check}};
        // Indices 14 and 15 are the check boxes cxOperation and cxEnable, left out of the enter
        // order; reordering the list above changes which fields these hit.
        d.fields[14].inEnterOrder = false;
        d.fields[15].inEnterOrder = false;
        d.rules.check = [](RowSet& rows, int row) -> std::optional<Refusal> {
            // The row's own FEmployeeID goes along with the trimmed code, so takenByOther can tell
            // this employee's row from the others.
            if (MasterRules::takenByOther("Bs_Employee", "FEmployeeID", rows.value(row, "FEmployeeID"), "FEmployeeCode",
                                          MasterRules::trimmed(rows, row, "FEmployeeCode")))
                return Refusal{QStringLiteral("员工编号已存在!")};
            return std::nullopt;
        };
        // Other data name the employee: a used name stays.
        d.rules.locked = [](RowSet& rows, int row) {
            const QString name = rows.value(row, "FName").toString();
            // Only in the Edit state and only for a non-empty name; while a row is being added the
            // name stays open.
            if (rows.state() == RowSet::Edit && !name.isEmpty() && DM->CheckDataUsed("Bs_Employee", "FName", false, name))
                return QStringList{"cxName"};
            return QStringList{};
        };
        return d;
    }();
    return def;
}

TfrmEmployeeEdit::TfrmEmployeeEdit(QWidget* owner) : TMasterEditDialog(definition(), owner)
{
    setObjectName(QStringLiteral("frmEmployeeEdit"));
}
