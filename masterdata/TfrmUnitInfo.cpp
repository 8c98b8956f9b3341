/*
 * Describes the unit list for the plain TListWindow: table Bs_Unit keyed by FUnitID, three centred
 * columns with the record-count footer, and TfrmUnitEdit for edits. Unlike the provider and
 * warehouse lists, it sets no code field, module code, defaults or delete rules.
 */
#include "masterdata/TfrmUnitInfo.h"

#include "frameworks/WindowRegistry.h"
#include "masterdata/TfrmUnitEdit.h"

QARVO_REGISTER_WINDOW(TfrmUnitInfo, "frmUnitInfo")

const ListWindowDef& TfrmUnitInfo::definition()
{
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmUnitInfo");
        d.caption = QStringLiteral("商品单位");
        d.size = {615, 432};
        d.table = QStringLiteral("Bs_Unit");
        d.keyField = QStringLiteral("FUnitID");
        d.sql = QStringLiteral("Select * From Bs_Unit");
        d.columns = {GridColumn("FChUnitName", "中文名称", 80).centred().footer("当前记录数:"),
                     GridColumn("FEnUnitName", "英文名称", 120).centred().countFooter(),
                     GridColumn("FRemark", "备注", 210).centred()};
        d.lookupToReopen = QStringLiteral("qryUnit");
        d.createDialog = [](QWidget* owner) { return new TfrmUnitEdit(owner); };
        return d;
    }();
    return def;
}

TfrmUnitInfo::TfrmUnitInfo(QWidget* owner) : TListWindow(definition(), owner) {}
