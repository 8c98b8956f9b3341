/*
 * Registers the colour list under "frmColourInfo" as a plain TListWindow on Bs_Colour, opening
 * TfrmColourEdit for a row; it has no delete rules of its own.
 */
#include "masterdata/TfrmColourInfo.h"

#include "frameworks/WindowRegistry.h"
#include "masterdata/TfrmColourEdit.h"

QARVO_REGISTER_WINDOW(TfrmColourInfo, "frmColourInfo")

const ListWindowDef& TfrmColourInfo::definition()
{
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmColourInfo");
        d.caption = QStringLiteral("商品颜色");
        d.size = {615, 432};
        d.table = QStringLiteral("Bs_Colour");
        d.keyField = QStringLiteral("FColourID");
        d.sql = QStringLiteral("Select * From Bs_Colour");
        // The first column's footer holds the label and the second's the row count, so the two
        // read as one caption and number.
        d.columns = {GridColumn("FChColourName", "中文名称", 80).centred().footer("当前记录数:"),
                     GridColumn("FEnColourName", "英文名称", 120).centred().countFooter(),
                     GridColumn("FRemark", "备注", 210).centred()};
        d.lookupToReopen = QStringLiteral("qryColour");
        d.createDialog = [](QWidget* owner) { return new TfrmColourEdit(owner); };
        return d;
    }();
    return def;
}

TfrmColourInfo::TfrmColourInfo(QWidget* owner) : TListWindow(definition(), owner) {}
