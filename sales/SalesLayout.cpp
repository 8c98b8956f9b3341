/*
 * Builds the sales and return windows, plus the member header fields the receipt window reuses.
 * header() puts the member box, card entry, handler, date and remark in that order. An optional
 * `tied` predicate disables the member box and makes card entry refuse a member change. The sale
 * passes no predicate; the return passes hasTakenLines.
 */
#include "sales/SalesLayout.h"

#include "core/BillSession.h"
#include "frameworks/bill/TfrmAllBillParent.h"
#include "sales/ClientCard.h"
#include "sales/SalesKinds.h"

#include <QLineEdit>

namespace {
// codeWidth differs per window (116 for the sale, 118 for the return); warehouse, quantity, price
// and rate are editable, and the amount is red with a sum footer.
QList<GridColumn> goodsColumns(int codeWidth)
{
    return {GridColumn("FBarCode", "条形码", 125).code(),
            GridColumn("FGoodsCode", "商品编号", codeWidth).code().footer("合计："),
            GridColumn("FGoodsName", "商品名称", 210),
            GridColumn("FChUnitName", "单位", 53),
            GridColumn("FSpec", "规格型号", 110),
            GridColumn("FChColourName", "颜色", 53),
            GridColumn("FStockName", "存放仓库", 61).editable(),
            GridColumn("FAmount", "数量", 47).right().sumFooter().editable(),
            GridColumn("FPrice", "单价", 52).right().editable(),
            GridColumn("FDiscount", "折扣率%", 61).right().editable(),
            GridColumn("FAllMoney", "金额", 55).right().colour(Qt::red).sumFooter()};
}

const QStringList kActions = {"act_Add",  "act_Edit",    "act_Del",    "act_DelList", "act_Prior", "act_Next",
                              "act_Cancel", "act_Save", "act_Refresh", "act_Export", "act_Print"};

QList<BillHeaderField> header(std::function<bool(const BillSession&)> tied, const QString& tiedMessage)
{
    return {SalesLayout::memberBox(tied), SalesLayout::cardEntry(tied, tiedMessage), BillHeaderField::handler(),
            BillHeaderField::date("开单日期："), BillHeaderField::remark()};
}
} // namespace

BillHeaderField SalesLayout::memberBox(std::function<bool(const BillSession&)> tied)
{
    // Lists members from qryClientInfo, storing FClientID and showing FClientName.
    BillHeaderField f = BillHeaderField::lookup("TxtClientName", "会员姓名：", "FClientID", "qryClientInfo", "FClientID",
                                                "FClientName", "会员姓名", "TfrmSelClient");
    f.listCode = "FClientCode";
    // Without a predicate no enabledWhen is set; with one, the box is enabled only while the
    // member is not tied.
    if (tied) f.enabledWhen = [tied](const BillSession& b) { return !tied(b); };
    return f;
}

BillHeaderField SalesLayout::cardEntry(std::function<bool(const BillSession&)> tied, const QString& tiedMessage)
{
    BillHeaderField f;
    f.name = "TxtClientCode";
    f.label = "会员卡号：";
    f.kind = BillHeaderField::Entry;
    f.onEnter = [tied, tiedMessage](TfrmAllBillParent& w, const QString& text) {
        auto* box = qobject_cast<QLineEdit*>(w.headerControl("TxtClientCode"));
        BillSession& bill = w.session();
        // The tie is consulted only while editing; only a tied bill passes tiedMessage to
        // ClientCard::enter, otherwise it gets an empty string.
        const bool bound = tied && bill.isEditing() && tied(bill);
        // On success the typed number is cleared and the header redrawn; on failure while editing,
        // focus returns to the box so the number can be retyped.
        if (ClientCard::enter(bill, text, bound ? tiedMessage : QString())) {
            if (box) box->clear();
            w.showHeader();
        } else if (box && bill.isEditing()) {
            box->setFocus();
        }
    };
    return f;
}

BillWindowDef SalesLayout::sell()
{
    BillWindowDef d;
    d.kind = SalesKinds::sell();
    // The sale has no predicate, so its member stays changeable.
    d.header = header({}, {});
    // Wide enough for every column, "金额" and "备注" included.
    d.size = {1380, 597};
    d.grids = {{goodsColumns(116) << GridColumn("FPriceFrom", "价格来源", 150)
                                  << GridColumn("FReturnAmount", "退货数量", 61).right()
                                  << GridColumn("FRemark", "备注", 184).editable()}};
    d.actions = kActions;
    return d;
}

BillWindowDef SalesLayout::sellReturn()
{
    BillWindowDef d;
    d.kind = SalesKinds::sellReturn();
    // The return locks the member once any line comes from a sale.
    d.header = header(&SalesKinds::hasTakenLines, "已引用销售单，不能更改会员！");
    d.size = {1270, 597};
    d.grids = {{goodsColumns(118) << GridColumn("FSellBillCode", "销售单号", 125)
                                  << GridColumn("FRemark", "备注", 184).editable()}};
    d.actions = kActions;
    // Only the return gets "act_Quote", for taking over sale lines.
    d.actions << "act_Quote";
    return d;
}
