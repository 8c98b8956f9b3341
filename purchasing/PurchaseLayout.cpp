#include "purchasing/PurchaseLayout.h"

#include "purchasing/PurchaseKinds.h"

namespace {
QList<BillHeaderField> header(const QString& dateLabel)
{
    BillHeaderField provider{"cxProviderName", "供 货 商：", "FProviderID", BillHeaderField::Lookup};
    provider.list = "qryProvider";
    provider.listValue = "FProviderID";
    provider.listShown = "FProviderName";
    provider.listCaption = "供货商资料";
    provider.picker = "TfrmSelProvider";
    BillHeaderField handler{"cxUserName", "经 手 人：", "FUserName", BillHeaderField::Lookup};
    handler.list = "qryEmployee";
    handler.listValue = "FName";
    handler.listShown = "FName";
    handler.listCaption = "经手人";
    handler.picker = "TfrmSelEmployee";
    BillHeaderField date{"cxBillDate", dateLabel, "FBillDate", BillHeaderField::Date};
    BillHeaderField remark{"cxRemark", "备    注：", "FRemark", BillHeaderField::Text};
    remark.span = 2;
    return {provider, handler, date, remark};
}

// The columns both bills share, up to the money.
QList<GridColumn> goodsColumns(int codeWidth)
{
    return {GridColumn("FBarCode", "条形码", 100).editable(),
            GridColumn("FGoodsCode", "商品编号", codeWidth).editable().footer("合计："),
            GridColumn("FGoodsName", "商品名称", 141),
            GridColumn("FChUnitName", "单位", 53),
            GridColumn("FSpec", "规格型号", 55),
            GridColumn("FChColourName", "颜色", 53),
            GridColumn("FStockName", "存放仓库", 61).editable(),
            GridColumn("FAmount", "数量", 47).right().sumFooter().editable(),
            GridColumn("FPrice", "单价", 52).right().editable(),
            GridColumn("FDiscount", "折扣率%", 52).right().editable(),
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
    d.columns = goodsColumns(122) << GridColumn("FReturnAmount", "退货数量", 61).right()
                                  << GridColumn("FRemark", "备注", 184).editable();
    d.actions = kActions;
    return d;
}

BillWindowDef PurchaseLayout::buyReturn()
{
    BillWindowDef d;
    d.kind = PurchaseKinds::buyReturn();
    d.header = header("退货日期：");
    d.columns = goodsColumns(111) << GridColumn("FBuyBillCode", "采购单号", 80)
                                  << GridColumn("FRemark", "备注", 184).editable();
    d.actions = kActions;
    d.actions << "act_Quote";
    return d;
}
