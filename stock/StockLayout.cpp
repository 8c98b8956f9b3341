/*
 * Builds the window definitions of the four stock bills from shared pieces. base gives the kind,
 * the window size and the common toolbar. header puts each bill's own fields before date, handler
 * and remark. Every grid starts with the goods columns. The initial stock bill adds the audit
 * action. Stocktaking replaces quantity and amount with book, counted and difference columns, and
 * names a selector window.
 */
#include "stock/StockLayout.h"

#include "core/BillSession.h"
#include "stock/StockKinds.h"

namespace {
// This list is shared by all four windows. Only init appends act_Audit to it.
const QStringList kActions = {"act_Add",    "act_Edit", "act_Del",     "act_DelList", "act_Prior", "act_Next",
                              "act_Cancel", "act_Save", "act_Refresh", "act_Export",  "act_Print"};

// Every warehouse field looks up qryStock through FStockID and FStockName. Only the widget name,
// label, bill field and caption differ between them.
BillHeaderField warehouse(const QString& name, const QString& label, const QString& field, const QString& caption)
{
    return BillHeaderField::lookup(name, label, field, "qryStock", "FStockID", "FStockName", caption);
}

// The bill's own fields come first, followed by date, handler and remark in that order.
QList<BillHeaderField> header(const QList<BillHeaderField>& own)
{
    return own + QList<BillHeaderField>{BillHeaderField::date("开单日期："), BillHeaderField::handler(), BillHeaderField::remark()};
}

// Code, name, unit, model, colour: the leading columns of every stock bill.
QList<GridColumn> goods()
{
    return {GridColumn("FBarCode", "条形码", 110).code(),
            GridColumn("FGoodsCode", "商品编号", 110).code().footer("合计："),
            GridColumn("FGoodsName", "商品名称", 141),
            GridColumn("FChUnitName", "单位", 53),
            GridColumn("FSpec", "规格型号", 70),
            GridColumn("FChColourName", "颜色", 53)};
}

QList<GridColumn> amountAndMoney()
{
    // Quantity, price and remark are editable. The amount is derived, so it is not editable; it is
    // shown in red and summed in the footer.
    return {GridColumn("FAmount", "数量", 60).right().sumFooter().editable(),
            GridColumn("FPrice", "单价", 60).right().editable(),
            GridColumn("FAllMoney", "金额", 70).right().colour(Qt::red).sumFooter(),
            GridColumn("FRemark", "备注", 160).editable()};
}

BillWindowDef base(const BillKind& kind)
{
    BillWindowDef d;
    d.kind = kind;
    d.size = {780, 560};
    d.actions = kActions;
    return d;
}
} // namespace

BillWindowDef StockLayout::init()
{
    BillWindowDef d = base(StockKinds::init());
    d.header = header({});
    // There is one grid. Its warehouse column is editable, because this bill has no header
    // warehouse.
    d.grids = {{goods() << GridColumn("FStockName", "存放仓库", 80).editable() << amountAndMoney()}};
    // Only this window gets the audit action. TfrmStockInitMain connects it.
    d.actions << "act_Audit";
    return d;
}

BillWindowDef StockLayout::move()
{
    BillWindowDef d = base(StockKinds::move());
    d.header = header({warehouse("cxOutStockName", "调出仓库：", "FOutStockID", "调出仓库"),
                       warehouse("cxInStockName", "调入仓库：", "FInStockID", "调入仓库")});
    // The line warehouse columns are not editable. The kind copies the header warehouses into the
    // lines at save.
    d.grids = {{goods() << GridColumn("FOutStockName", "调出仓库", 80) << GridColumn("FInStockName", "调入仓库", 80)
                        << amountAndMoney()}};
    return d;
}

BillWindowDef StockLayout::lose()
{
    BillWindowDef d = base(StockKinds::lose());
    BillHeaderField type;
    type.name = "cxType";
    type.label = "损溢类型：";
    type.field = "FType";
    // A fixed choice between 报损 and 报溢. The kind turns the sign of every line on this value.
    type.kind = BillHeaderField::Choice;
    type.choices = {"报损", "报溢"};
    d.header = header({type});
    d.grids = {{goods() << GridColumn("FStockName", "存放仓库", 80).editable() << amountAndMoney()}};
    return d;
}

BillWindowDef StockLayout::check()
{
    BillWindowDef d = base(StockKinds::check());
    // The counted warehouse is chosen before the first line and stays while lines exist
    // (the kind fixes it).
    d.header = header({warehouse("cxStockName", "盘点仓库：", "FStockID", "盘点仓库")});
    LineGridDef grid;
    // The book quantity is read-only and the counted quantity is editable. The difference is
    // computed as counted − book: for example, 8 counted against 10 on the book gives −2.
    grid.columns = goods() << GridColumn("FStockName", "盘点仓库", 80)
                           << GridColumn("FStockAmount", "仓库数量", 70).right().sumFooter()
                           << GridColumn("FCheckAmount", "盘点数量", 70).right().sumFooter().editable()
                           << GridColumn("FAmount", "盈亏数量", 70).right().sumFooter()
                           << GridColumn("FPrice", "单价", 60).right().editable()
                           << GridColumn("FAllMoney", "盈亏金额", 70).right().colour(Qt::red).sumFooter()
                           << GridColumn("FRemark", "备注", 160).editable();
    // Names the selection window that the stocktaking window's picker also opens.
    grid.selector = "TfrmSelStockGoods";
    d.grids = {grid};
    return d;
}
