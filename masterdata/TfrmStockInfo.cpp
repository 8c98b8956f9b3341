/*
 * Describes the warehouse list window as data for TMasterListWindow, with delete rules that only
 * set a confirmation question. Both are built once in statics. New rows start with FDefault 0, and
 * edits open TfrmStockEdit.
 */
#include "masterdata/TfrmStockInfo.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/TfrmStockEdit.h"

QARVO_REGISTER_WINDOW(TfrmStockInfo, "frmStockInfo")

const ListWindowDef& TfrmStockInfo::definition()
{
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmStockInfo");
        d.caption = QStringLiteral("仓库设置");
        d.size = {700, 450};
        d.table = QStringLiteral("Bs_StockInfo");
        d.keyField = QStringLiteral("FStockID");
        d.moduleCode = QStringLiteral("Base004");
        d.sql = QStringLiteral("Select * From Bs_StockInfo");
        d.columns = {GridColumn("FStockName", "仓库名称", 120).footer("当前记录数:"),
                     GridColumn("FPrincipal", "负责人", 80).countFooter(),
                     GridColumn("FPhone", "联系电话", 110),
                     GridColumn("FAddress", "仓库地址", 180),
                     GridColumn("FDefault", "默认仓库", 60).check(),
                     GridColumn("FRemark", "备注", 150)};
        d.lookupToReopen = QStringLiteral("qryStock");
        d.createDialog = [](QWidget* owner) { return new TfrmStockEdit(owner); };
        // A new warehouse starts as non-default, so the dialog's single-default check applies only
        // once its box is ticked.
        d.defaults = [](RowSet& rows, int row) { rows.setValue(row, "FDefault", 0); };
        return d;
    }();
    return def;
}

const DeleteRules& TfrmStockInfo::deleteRules()
{
    static const DeleteRules rules = [] {
        DeleteRules r;
        // The question text is the same for every row, and both arguments are ignored.
        r.question = [](RowSet&, int) { return QStringLiteral("是否删除该仓库信息?"); };
        return r;
    }();
    return rules;
}

TfrmStockInfo::TfrmStockInfo(QWidget* owner) : TMasterListWindow(definition(), deleteRules(), owner) {}
