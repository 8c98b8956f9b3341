/*
 * Picker of sales for a return. TfrmTakeOverPicker does the work from the return kind's take-over
 * settings; this class only registers under "frmSelSell", the pickerKey those settings name, and
 * sets the columns of the bill list and of the line list.
 */
#include "sales/TfrmSelSell.h"

#include "frameworks/WindowRegistry.h"
#include "sales/SalesKinds.h"

QARVO_REGISTER_WINDOW(TfrmSelSell, "frmSelSell")

TfrmSelSell::TfrmSelSell(QWidget* owner) : TfrmTakeOverPicker(SalesKinds::sellReturn().lines().takeOver, owner)
{
    // Bill numbers and dates whole; the goods names as long as the shop's goods are.
    setColumns({GridColumn("FBillCode", "单号", 130), GridColumn("FBillDate", "开单日期", 90),
                GridColumn("FClientName", "车主姓名", 80), GridColumn("FUserName", "经手人", 80),
                GridColumn("FAllMoney", "总金额", 85).right().fmt(fmt::money), GridColumn("FRemark", "备注", 120)},
               {GridColumn("FGoodsCode", "商品编号", 80), GridColumn("FGoodsName", "商品名称", 160),
                GridColumn("FSpec", "规格型号", 80), GridColumn("FChColourName", "颜色", 65),
                GridColumn("FChUnitName", "单位", 50), GridColumn("FAmount", "数量", 65).right(),
                GridColumn("FPrice", "单价", 65).right(), GridColumn("FDiscount", "折扣率％", 65).right(),
                GridColumn("FAllMoney", "金额", 75).right().fmt(fmt::money), GridColumn("FStockName", "进货仓库", 80),
                GridColumn("FRemark", "备注", 120)});
}
