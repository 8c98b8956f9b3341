/*
 * Builds the window definitions of the purchase bill and the purchase return from shared parts.
 * The header is a provider lookup, handler, a date with each window's own label, and a remark. The
 * grid uses one goods column list up to the money column, and both windows share one action list.
 * Each window then appends its own trailing columns. The return also gets the quote action for
 * taking purchase lines over.
 */
#include "purchasing/PurchaseLayout.h"

#include "purchasing/PurchaseKinds.h"

namespace {
QList<BillHeaderField> header(const QString& dateLabel)
{
    return {BillHeaderField::lookup("cxProviderName", "供 货 商：", "FProviderID", "qryProvider", "FProviderID", "FProviderName",
                                    "供货商资料", "TfrmSelProvider"),
            BillHeaderField::handler(), BillHeaderField::date(dateLabel), BillHeaderField::remark()};
}

// The columns both bills share, up to the money.
QList<GridColumn> goodsColumns(int codeWidth)
{
    // Quantity and money are summed in the footer. Only stock, quantity, price and discount are
    // editable here, plus the remark each window appends.
    return {GridColumn("FBarCode", "条形码", 110).code(),
            GridColumn("FGoodsCode", "商品编号", codeWidth).code().footer("合计："),
            GridColumn("FGoodsName", "商品名称", 141),
            GridColumn("FChUnitName", "单位", 53),
            GridColumn("FSpec", "规格型号", 55),
            GridColumn("FChColourName", "颜色", 53),
            GridColumn("FStockName", "存放仓库", 61).editable(),
            GridColumn("FAmount", "数量", 47).right().sumFooter().editable(),
            GridColumn("FPrice", "单价", 52).right().editable(),
            GridColumn("FDiscount", "折扣率%", 61).right().editable(),
            GridColumn("FAllMoney", "金额", 55).right().colour(Qt::red).sumFooter()};
}

const QStringList kActions = {"act_Add",  "act_Edit",    "act_Del",    "act_DelList", "act_Prior", "act_Next",
                              "act_Cancel", "act_Save", "act_Refresh", "act_Export", "act_Print"};
} // namespace

BillWindowDef PurchaseLayout::buy()
{
    BillWindowDef d;
    d.kind = PurchaseKinds::buy();
    d.header = header("收货日期：");
    // Wide enough for every column, "金额" and "备注" included.
    d.size = {1080, 597};
    // The purchase shows how much of each line has been returned; that column is read-only.
    d.grids = {{goodsColumns(122) << GridColumn("FReturnAmount", "退货数量", 61).right()
                                  << GridColumn("FRemark", "备注", 184).editable()}};
    d.actions = kActions;
    return d;
}

BillWindowDef PurchaseLayout::buyReturn()
{
    BillWindowDef d;
    d.kind = PurchaseKinds::buyReturn();
    d.header = header("退货日期：");
    d.size = {1120, 597};
    // The return shows the purchase bill code each line came from, in place of a returned
    // quantity.
    d.grids = {{goodsColumns(111) << GridColumn("FBuyBillCode", "采购单号", 130)
                                  << GridColumn("FRemark", "备注", 184).editable()}};
    d.actions = kActions;
    // Only the return adds act_Quote on top of the shared actions.
    d.actions << "act_Quote";
    return d;
}
