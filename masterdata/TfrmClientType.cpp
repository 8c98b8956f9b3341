/*
 * Registers the member level list under "frmClientType" on Bs_ClientType, keyed by FTypeID,
 * opening TfrmClientTypeEdit for a row and refusing to delete the built-in level.
 */
#include "masterdata/TfrmClientType.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/TfrmClientTypeEdit.h"

QARVO_REGISTER_WINDOW(TfrmClientType, "frmClientType")

// Level "1" ("零售") is built in.
const ListWindowDef& TfrmClientType::definition()
{
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmClientType");
        d.caption = QStringLiteral("会员等级设置");
        d.size = {620, 420};
        d.table = QStringLiteral("Bs_ClientType");
        d.keyField = QStringLiteral("FTypeID");
        d.sql = QStringLiteral("Select * From Bs_ClientType where 1=1");
        // Discount and the two point bounds are right aligned; the edit dialog binds the same
        // three columns to Number fields.
        d.columns = {GridColumn("FTypeName", "会员卡级别", 110), GridColumn("FDiscount", "折扣率％", 70).right(),
                     GridColumn("FUpMark", "积分区间(上)", 90).right(), GridColumn("FDownMark", "积分区间(下)", 90).right(),
                     GridColumn("FRemark", "备注", 180)};
        d.lookupToReopen = QStringLiteral("qryClientType");
        d.createDialog = [](QWidget* owner) { return new TfrmClientTypeEdit(owner); };
        // Sets FIsPF to 1 on the row it is given, the column the dialog's CBPF check box is bound
        // to.
        d.defaults = [](RowSet& rows, int row) { rows.setValue(row, "FIsPF", 1); };
        return d;
    }();
    return def;
}

const DeleteRules& TfrmClientType::deleteRules()
{
    static const DeleteRules rules = [] {
        DeleteRules r;
        // Level key "1", the same value TfrmClientTypeEdit compares with FTypeID to lock the
        // built-in level's name.
        r.builtInKey = QStringLiteral("1");
        r.builtInMessage = QStringLiteral("系统内置会员等级,不能删除！");
        return r;
    }();
    return rules;
}

TfrmClientType::TfrmClientType(QWidget* owner) : TMasterListWindow(definition(), deleteRules(), owner) {}
