/*
 * Describes the warehouse edit dialog as data for TMasterEditDialog, and builds it once in a
 * static. Its save rules lock the warehouse table first. They then refuse a row that would become
 * a second default warehouse.
 */
#include "masterdata/TfrmStockEdit.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmStockEdit, "frmStockEdit")

const MasterDialogDef& TfrmStockEdit::definition()
{
    static const MasterDialogDef def = [] {
        MasterDialogDef d;
        d.caption = QStringLiteral("仓库设置");
        d.clientSize = {385, 260};
        d.fields = {{"cxStockName", "仓库名称", "FStockName", "仓库名称不能为空!"},
                    {"cxPrincipal", "负 责 人", "FPrincipal", {}},
                    {"cxPhone", "联系电话", "FPhone", {}},
                    {"cxAddress", "仓库地址", "FAddress", {}},
                    {"cxRemark", "备    注", "FRemark", {}, MasterField::Memo},
                    {"cxDefault", "默认仓库", "FDefault", {}, MasterField::Check}};
        // Only the FDefault check box is left out of the Enter order.
        d.fields.last().inEnterOrder = false;
        d.rules.requiredCaption = QStringLiteral("系统信息");
        // At most one default warehouse, also when two workstations save at once: the
        // check and the write run in one transaction that holds off other saves.
        d.rules.lockForSave = [](Database& db) {
            // SQLite skips the table lock. Other databases take SHARE ROW EXCLUSIVE, which keeps
            // other writers out of Bs_StockInfo until the transaction ends.
            if (!db.dialect().isSQLite()) db.exec(QStringLiteral("LOCK TABLE Bs_StockInfo IN SHARE ROW EXCLUSIVE MODE"));
        };
        d.rules.check = [](RowSet& rows, int row) -> std::optional<Refusal> {
            // Only a row marked default is checked. It is refused when the count of other default
            // rows (those with a different FStockID) reads anything but "0". For example, one
            // other default row gives "1", and the refusal points at cxDefault.
            if (rows.value(row, "FDefault").toInt() != 0
                && DM->QueryValue(QStringLiteral("Select Count(*) From Bs_StockInfo Where FDefault=1 and FStockID<>?"),
                                  {rows.value(row, "FStockID").toString()})
                    != QLatin1String("0"))
                return Refusal{QStringLiteral("默认仓库只能有一个!"), QStringLiteral("系统信息"), QStringLiteral("cxDefault")};
            return std::nullopt;
        };
        return d;
    }();
    return def;
}

TfrmStockEdit::TfrmStockEdit(QWidget* owner) : TMasterEditDialog(definition(), owner) { setObjectName(QStringLiteral("frmStockEdit")); }
