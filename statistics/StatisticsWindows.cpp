/*
 * Declares the statistics windows as data. Helpers build shared filter and column lists;
 * goodsBillFamily, repairFamily and counterAndStock each assemble a group of StatWindowDef values;
 * statisticsWindows joins the groups in that order. Windows in a group share a stored procedure
 * and differ in the last argument to window(). Summary windows carry chart fields and, except the
 * counter window, a drill naming the class and module of a detail window built in the same group.
 * Cost and profit columns are added hidden, and statisticsWindows registers them as unseen for
 * each window that holds them hidden.
 */
#include "statistics/StatisticsWindows.h"

#include "database/statistics/StatisticsProcedures.h"
#include "frameworks/grid/UnseenColumns.h"

QARVO_REGISTER_STAT_WINDOWS(statistics, statisticsWindows)

namespace {
using StatDecl::drill;
using StatDecl::money;
using StatDecl::qty;
using StatDecl::window;

// The letters default to C for the goods fields, D for the category and E for the colour. The
// counter window passes D, E and F, leaving C to its two member filters.
QList<StatFilterDef> goodsFilters(const QString& goods = "C", const QString& type = "D", const QString& colour = "E")
{
    return {{"商品编号", "TxtCode", goods, "FGoodsCode"},
            {"商品名称", "TxtName", goods, "FGoodsName"},
            {"商品类别", "TxtTypeName", type, "FTypeName"},
            {"规格型号", "TxtSpec", goods, "FSpec"},
            {"颜色", "TxtColourName", colour, "FChColourName"}};
}

// Totals per goods item, with footer("合计") on the code, countFooter() on the name and sumFooter()
// on quantity and amount. Passing price false drops the average-price column, as the counter
// window does.
QList<GridColumn> goodsTotals(bool price = true)
{
    QList<GridColumn> c = {GridColumn("FGoodsCode", "商品编号", 100).footer("合计"),
                           GridColumn("FGoodsName", "商品名称", 150).countFooter(),
                           GridColumn("FSpec", "规格型号", 90),
                           GridColumn("FColourName", "颜色", 60),
                           GridColumn("FUnitName", "单位", 50),
                           qty("FAmount", "数量").sumFooter()};
    if (price) c << money("FPrice", "平均单价", 90);
    c << money("FAllMoney", "金额").sumFooter();
    return c;
}

// Cost and gross profit of sold goods, kept unseen (see statisticsWindows).
QList<GridColumn> profitColumns()
{
    // statisticsWindows calls this again and registers a caption only where a window holds a
    // column of the same field that is not visible. Removing hidden() here therefore also removes
    // the registration.
    return {money("FCostMoney", "成本金额").sumFooter().hidden(), money("FGainMoney", "毛利").sumFooter().hidden()};
}

QList<GridColumn> billLines(const QString& codeField, const QString& codeCaption, const QString& nameField,
                            const QString& nameCaption)
{
    // One row per bill line. The caller supplies the partner code and name columns, so purchase
    // and sales lines share the rest. Discount is right-aligned in quantity format.
    return {GridColumn("FBillType", "单据类型", 80).footer("合计"),
            GridColumn("FBillCode", "单号", 130).countFooter(),
            GridColumn("FBillDate", "开单日期", 85),
            GridColumn(codeField, codeCaption, 90),
            GridColumn(nameField, nameCaption, 110),
            GridColumn("FUserName", "业务员", 70),
            GridColumn("FGoodsCode", "商品编号", 90),
            GridColumn("FGoodsName", "商品名称", 130),
            GridColumn("FSpec", "规格型号", 80),
            GridColumn("FTypeName", "商品类别", 80),
            GridColumn("FColourName", "颜色", 50),
            GridColumn("FUnitName", "单位", 50),
            GridColumn("FStockName", "仓库名称", 80),
            qty("FAmount", "数量").sumFooter(),
            money("FPrice", "单价", 90),
            GridColumn("FDiscount", "折扣率％", 70).right().fmt(fmt::quantity),
            money("FAllMoney", "金额").sumFooter(),
            GridColumn("FRemark", "备注", 150)};
}

// The purchase and sales families: one shape, their partner apart.
QList<StatWindowDef> goodsBillFamily(bool purchase)
{
    // Every choice below hangs on purchase. Purchase windows use modules Tj001 to Tj004 and sales
    // ones Tj005 to Tj008, added as partners, staff, goods and lines with last arguments "1" to
    // "4".
    const StatProcedure proc = purchase ? StatProcedure(sp_B_BuyCollect) : StatProcedure(sp_S_SellCollect);
    const QString partnerID = purchase ? "FProviderID" : "FClientID";
    const QString code = purchase ? "FProviderCode" : "FClientCode";
    const QString name = purchase ? "FProviderName" : "FClientName";
    // listClass and listModule name the lines window built last, which is the drill target of the
    // other three.
    const QString listClass = purchase ? "TfrmBuyGoodsList" : "TfrmSellGoodsList";
    const QString listModule = purchase ? "Tj004" : "Tj008";
    const QString nameBox = purchase ? "TxtProviderName" : "TxtClientName";
    const QString total = purchase ? "采购总金额" : "销售总金额";
    QList<StatWindowDef> out;

    StatWindowDef partners = purchase
        ? window("TfrmBuyProviderCollect", "frmBuyProviderCollect", "供货商统计", "Tj001", proc, "1")
        : window("TfrmSellClientCollect", "frmSellClientCollect", "会员销售统计", "Tj005", proc, "1");
    // Only the purchase partner window gets a fixed size; the sales one is left as window()
    // returns it.
    if (purchase) partners.window.size = {752, 474};
    partners.filters = {{purchase ? "供货商编号" : "会员编号", "TxtCode", "B", code},
                        {purchase ? "供货商名称" : "会员姓名", "TxtName", "B", name}};
    partners.window.columns = {GridColumn(code, purchase ? "供货商编号" : "会员卡号", 150).footer("合计"),
                               GridColumn(name, purchase ? "供货商名称" : "会员姓名", 200).countFooter(),
                               money("FAllMoney", total, 150).sumFooter()};
    // Sales windows append the hidden cost and profit columns. Purchase windows have none, so
    // statisticsWindows registers nothing for them.
    if (!purchase) partners.window.columns << profitColumns();
    partners.chartLabel = name;
    partners.chartValue = "FAllMoney";
    // The drill fills the lines window's nameBox (TxtProviderName or TxtClientName) from the row's
    // name column, with partnerID given in both trailing fields.
    partners.drill = drill(listClass, listModule, {{nameBox, name, "B", partnerID, partnerID}});
    out << partners;

    StatWindowDef users = purchase
        ? window("TfrmBuyEmployeeCollect", "frmBuyEmployeeCollect", "业务员采购统计", "Tj002", proc, "2")
        : window("TfrmSellEmployeeCollect", "frmSellEmployeeCollect", "业务员销售统计", "Tj006", proc, "2");
    users.filters = {{"业务员", "TxtName", "A", "FUserName"}};
    users.window.columns = {GridColumn("FUserName", "业务员", 150).footer("合计"), money("FAllMoney", total, 150).sumFooter()};
    if (!purchase) users.window.columns << profitColumns();
    // Only the two staff windows set frozen, and both set it to 0.
    users.frozen = 0;
    users.chartLabel = "FUserName";
    users.chartValue = "FAllMoney";
    users.drill = drill(listClass, listModule, {{"TxtUserName", "FUserName", "A", "FUserName", "FUserName"}});
    out << users;

    StatWindowDef goods = purchase
        ? window("TfrmBuyGoodsCollect", "frmBuyGoodsCollect", "商品采购统计", "Tj003", proc, "3")
        : window("TfrmSellGoodsCollect", "frmSellGoodsCollect", "商品销售排行", "Tj007", proc, "3");
    goods.filters = goodsFilters();
    goods.window.columns = goodsTotals();
    if (!purchase) goods.window.columns << profitColumns();
    goods.chartLabel = "FGoodsName";
    goods.chartValue = "FAllMoney";
    goods.chartDetails = {"FSpec", "FColourName"};
    // Both the code and the name box of the lines window are filled, each paired with FGoodsID.
    goods.drill = drill(listClass, listModule,
                        {{"TxtCode", "FGoodsCode", "C", "FGoodsID", "FGoodsID"}, {"TxtName", "FGoodsName", "C", "FGoodsID", "FGoodsID"}});
    out << goods;

    StatWindowDef lines = purchase
        ? window("TfrmBuyGoodsList", "frmBuyGoodsList", "商品采购明细", "Tj004", proc, "4")
        : window("TfrmSellGoodsList", "frmSellGoodsList", "商品销售明细", "Tj008", proc, "4");
    // The lines window takes the goods filters plus bill type, partner name and salesman. Its
    // partner box is nameBox, the same box the partner drill fills, so the two must stay in step.
    lines.filters = goodsFilters() + QList<StatFilterDef>{{"单据类型", "TxtBillType", "A", "FBillType"},
                                                          {purchase ? "供应商名称" : "会员姓名", nameBox, "B", name},
                                                          {"业务员", "TxtUserName", "A", "FUserName"}};
    lines.window.columns = billLines(code, purchase ? "供应商编号" : "会员卡号", name, purchase ? "供应商名称" : "会员姓名");
    if (!purchase) lines.window.columns << profitColumns();
    out << lines;
    return out;
}

QList<GridColumn> repairHeadColumns()
{
    return {GridColumn("FAccountType", "结算方式", 70).footer("合计"), GridColumn("FBillCode", "单号", 130).countFooter(),
            GridColumn("FBillDate", "开单日期", 85),         GridColumn("FClientCode", "会员卡号", 90),
            GridColumn("FClientName", "车主姓名", 80),        GridColumn("FCarNum", "车牌号", 80),
            GridColumn("FJSMan", "经手人", 60),               GridColumn("FSXMan", "送修人", 60),
            GridColumn("FZXMan", "主修人", 60)};
}

QList<StatWindowDef> repairFamily()
{
    QList<StatWindowDef> out;
    // The first four repair windows share this procedure with last arguments "1" to "4". The
    // dispatch windows further down use a second procedure with "1" and "2".
    const StatProcedure proc = sp_WX_ServiceCollect;
    const QList<StatFilterDef> itemFilters = {{"项目编号", "TxtCode", "C", "FGoodsCode"},
                                              {"项目名称", "TxtName", "C", "FGoodsName"},
                                              {"结算方式", "TxtAccountType", "A", "FAccountType"}};
    // handOver serves both the item and the parts drill. Code and name are paired with FGoodsID,
    // and the account type is passed with itself in both trailing fields.
    const QList<StatHandOver> handOver = {{"TxtCode", "FGoodsCode", "C", "FGoodsID", "FGoodsID"},
                                          {"TxtName", "FGoodsName", "C", "FGoodsID", "FGoodsID"},
                                          {"TxtAccountType", "FAccountType", "A", "FAccountType", "FAccountType"}};

    StatWindowDef items = window("TfrmServiceItemCollect", "frmServiceItemCollect", "维修项目汇总", "WX009", proc, "1");
    items.filters = itemFilters;
    items.window.columns = {GridColumn("FAccountType", "结算方式", 80).footer("合计"),
                            GridColumn("FGoodsCode", "项目编号", 100).countFooter(),
                            GridColumn("FGoodsName", "项目名称", 150),
                            GridColumn("FUnitName", "单位", 50),
                            qty("FAmount", "工时").sumFooter(),
                            money("FPrice", "平均单价", 90),
                            money("FAllMoney", "金额").sumFooter()};
    items.chartLabel = "FGoodsName";
    items.chartValue = "FAllMoney";
    items.chartDetails = {"FAccountType"};
    // Drills to the item lines window defined next (TfrmServiceItemList, WX010).
    items.drill = drill("TfrmServiceItemList", "WX010", handOver);
    out << items;

    // Like every lines window in the file, this one has no chart fields or drill of its own.
    StatWindowDef itemLines = window("TfrmServiceItemList", "frmServiceItemList", "维修项目明细", "WX010", proc, "2");
    itemLines.filters = itemFilters + QList<StatFilterDef>{{"车牌号", "TxtCarNum", "A", "FCarNum"},
                                                           {"车主姓名", "TxtClientName", "B", "FClientName"}};
    // Repair detail rows start with the bill head columns from repairHeadColumns, then the item's
    // own columns.
    itemLines.window.columns = repairHeadColumns()
        + QList<GridColumn>{GridColumn("FGoodsCode", "项目编号", 90), GridColumn("FGoodsName", "项目名称", 130),
                            GridColumn("FTypeName", "项目类别", 80), GridColumn("FUnitName", "单位", 50),
                            qty("FAmount", "工时").sumFooter(), money("FPrice", "单价", 90),
                            GridColumn("FDiscount", "折扣率％", 70).right().fmt(fmt::quantity),
                            money("FAllMoney", "金额").sumFooter(), GridColumn("FRemark", "备注", 150)};
    out << itemLines;

    StatWindowDef parts = window("TfrmServiceGoodsCollect", "frmServiceGoodsCollect", "维修配件汇总", "WX007", proc, "3");
    parts.filters = goodsFilters();
    parts.window.columns = {GridColumn("FAccountType", "结算方式", 80).footer("合计"),
                            GridColumn("FGoodsCode", "商品编号", 100).countFooter(),
                            GridColumn("FGoodsName", "商品名称", 150),
                            GridColumn("FSpec", "规格型号", 80),
                            GridColumn("FColourName", "颜色", 50),
                            GridColumn("FUnitName", "单位", 50),
                            qty("FAmount", "数量").sumFooter(),
                            money("FPrice", "平均单价", 90),
                            money("FAllMoney", "金额").sumFooter()};
    parts.chartLabel = "FGoodsName";
    parts.chartValue = "FAllMoney";
    parts.chartDetails = {"FSpec", "FColourName", "FAccountType"};
    // Drills to the parts lines window below (TfrmServiceGoodsList, WX008), reusing the item
    // drill's hand-over.
    parts.drill = drill("TfrmServiceGoodsList", "WX008", handOver);
    out << parts;

    StatWindowDef partLines = window("TfrmServiceGoodsList", "frmServiceGoodsList", "维修配件明细", "WX008", proc, "4");
    partLines.filters = goodsFilters() + QList<StatFilterDef>{{"车牌号", "TxtCarNum", "A", "FCarNum"},
                                                              {"车主姓名", "TxtClientName", "B", "FClientName"},
                                                              {"结算方式", "TxtAccountType", "A", "FAccountType"}};
    partLines.window.columns = repairHeadColumns()
        + QList<GridColumn>{GridColumn("FGoodsCode", "商品编号", 90), GridColumn("FGoodsName", "商品名称", 130),
                            GridColumn("FSpec", "规格型号", 80), GridColumn("FTypeName", "商品类别", 80),
                            GridColumn("FColourName", "颜色", 50), GridColumn("FUnitName", "单位", 50),
                            GridColumn("FStockName", "仓库名称", 80), qty("FAmount", "数量").sumFooter(),
                            money("FPrice", "单价", 90), GridColumn("FDiscount", "折扣率％", 70).right().fmt(fmt::quantity),
                            money("FAllMoney", "金额").sumFooter(), GridColumn("FRemark", "备注", 150)};
    out << partLines;

    const StatProcedure send = sp_WX_ServiceSendCollect;
    // Dispatch windows group by employee. Their filters use letter H with FEmployeeCode and FName.
    StatWindowDef workers = window("TfrmServiceSendCollect", "frmServiceSendCollect", "维修派工查询", "WX005", send, "1");
    workers.filters = {{"员工编号", "TxtCode", "H", "FEmployeeCode"}, {"员工姓名", "TxtName", "H", "FName"}};
    workers.window.columns = {GridColumn("FEmployeeCode", "员工编号", 100).footer("合计"),
                              GridColumn("FEmployeeName", "员工姓名", 120).countFooter(),
                              qty("FAmount", "分配工时", 100).sumFooter(),
                              money("FAllMoney", "分配提成", 120).sumFooter(),
                              GridColumn("FSendNum", "分配次数", 90).right().fmt(fmt::count).sumFooter()};
    workers.chartLabel = "FEmployeeName";
    workers.chartValue = "FAllMoney";
    // Drills to the dispatch lines window (TfrmServiceSendList, WX006) by FEmployeeID.
    workers.drill = drill("TfrmServiceSendList", "WX006", {{"TxtEmployeeName", "FEmployeeName", "H", "FEmployeeID", "FEmployeeID"}});
    out << workers;

    StatWindowDef sendLines = window("TfrmServiceSendList", "frmServiceSendList", "维修派工明细", "WX006", send, "2");
    // These filters are spelled out rather than taken from goodsFilters, each with its own letter.
    sendLines.filters = {{"项目编号", "TxtCode", "E", "FGoodsCode"},
                         {"项目名称", "TxtName", "E", "FGoodsName"},
                         {"车牌号", "TxtCarNum", "B", "FCarNum"},
                         {"车主姓名", "TxtClientName", "D", "FClientName"},
                         {"员工姓名", "TxtEmployeeName", "H", "FName"}};
    // Here the bill code carries the 合计 footer and the repair date the countFooter().
    sendLines.window.columns = {GridColumn("FWXBillCode", "维修单号", 130).footer("合计"),
                                GridColumn("FWxBillDate", "维修日期", 85).countFooter(),
                                GridColumn("FClientCode", "会员卡号", 90),
                                GridColumn("FClientName", "车主姓名", 80),
                                GridColumn("FPhone", "联系电话", 90),
                                GridColumn("FMobile", "移动电话", 100),
                                GridColumn("FCarNum", "车牌号", 80),
                                GridColumn("FCarBrand", "汽车品牌", 80),
                                GridColumn("FCarModel", "车型", 80),
                                GridColumn("FInDate", "进厂日期", 85),
                                GridColumn("FOutDate", "出厂日期", 85),
                                GridColumn("FYWType", "业务类别", 70),
                                GridColumn("FServiceType", "维修类型", 70),
                                GridColumn("FGoodsCode", "项目编号", 90),
                                GridColumn("FGoodsName", "项目名称", 120),
                                GridColumn("FUnitName", "单位", 50),
                                GridColumn("FEmployeeCode", "员工编号", 80),
                                GridColumn("FEmployeeName", "员工姓名", 80),
                                qty("FAmount", "分配工时", 80).sumFooter(),
                                money("FAllMoney", "分配提成", 100).sumFooter(),
                                GridColumn("FRemark", "备注", 150)};
    out << sendLines;
    return out;
}

QList<StatWindowDef> counterAndStock()
{
    QList<StatWindowDef> out;
    // The counter window passes an empty last argument to window(), has no drill, and its chart
    // lists spec and colour as details.
    StatWindowDef pos = window("TfrmPosGoodsCollect", "frmPosGoodsCollect", "收银明细", "Tj021", sp_S_PosCollect, {});
    pos.filters = QList<StatFilterDef>{{"会员卡号", "TxtClientCode", "C", "FClientCode"}, {"会员名称", "TxtClientName", "C", "FClientName"}}
        + goodsFilters("D", "E", "F");
    // goodsTotals(false) leaves out the average price; the cost and profit columns follow, hidden.
    pos.window.columns = goodsTotals(false) + profitColumns();
    pos.chartLabel = "FGoodsName";
    pos.chartValue = "FAllMoney";
    pos.chartDetails = {"FSpec", "FColourName"};
    out << pos;

    // Both stock windows share these filters. The name filter passes extra fields: a Text kind, an
    // empty field and a caption.
    const QList<StatFilterDef> stockFilters = {{"商品类别", "TxtTypeName", "B", "FTypeName"},
                                               {"商品编号", "TxtGoodsCode", "A", "FGoodsCode"},
                                               {"商品名称", "TxtGoodsName", "A", "FGoodsName", StatFilterDef::Kind::Text, {}, "商品名称"},
                                               {"规格型号", "TxtSpec", "A", "FSpec"}};
    // Both stock windows use this procedure with "1" and "2" and set stockBox and sortable alike.
    StatWindowDef summary = window("TfrmGoodsStockCollect", "frmGoodsStockCollect", "商品出入库汇总表", "Tj022", Sp_C_StockCollect, "1");
    summary.filters = stockFilters;
    summary.stockBox = true;
    summary.sortable = false;
    summary.window.columns = {GridColumn("FGoodsCode", "商品编号", 100).footer("合计"),
                              GridColumn("FGoodsName", "商品名称", 150).countFooter(),
                              GridColumn("FSpec", "规格型号", 80),
                              GridColumn("FTypeName", "商品类别", 80),
                              GridColumn("FChColourName", "颜色", 50),
                              GridColumn("FChUnitName", "单位", 50),
                              qty("FFirstAmount", "期初数量").sumFooter(),
                              qty("FInAmount", "本期入库").sumFooter(),
                              qty("FOutAmount", "本期出库").sumFooter(),
                              qty("FEndAmount", "期末结存").sumFooter()};
    summary.chartLabel = "FGoodsName";
    // The stock chart plots the outgoing quantity rather than an amount.
    summary.chartValue = "FOutAmount";
    summary.chartDetails = {"FSpec", "FChColourName"};
    summary.drill = drill("TfrmGoodsStockList", "Tj023",
                          {{"TxtGoodsCode", "FGoodsCode", "A", "FGoodsID", "FGoodsID"},
                           {"TxtGoodsName", "FGoodsName", "A", "FGoodsID", "FGoodsID"}});
    // Of the drills built in this file, only this one sets copyStock.
    summary.drill->copyStock = true;
    out << summary;

    StatWindowDef moves = window("TfrmGoodsStockList", "frmGoodsStockList", "商品出入库明细表", "Tj023", Sp_C_StockCollect, "2");
    moves.filters = stockFilters;
    moves.stockBox = true;
    moves.sortable = false;
    // Only the moves window sets queryOnShow false and headingRows true.
    moves.queryOnShow = false;
    moves.headingRows = true;
    // These are the only columns in the file with no footer at all.
    moves.window.columns = {GridColumn("FBillType", "单据类型", 90), GridColumn("FBillDate", "开单日期", 90),
                            GridColumn("FBillCode", "单据编号", 160), qty("FInAmount", "入库数量", 90),
                            qty("FOutAmount", "出库数量", 90), qty("FStockAmount", "库存数量", 90)};
    out << moves;
    return out;
}
} // namespace

QList<StatWindowDef> statisticsWindows()
{
    // The order is purchase, sales, repair, then counter and stock. On each call, every column
    // that is not visible and matches a profit field has its caption declared under that window's
    // key.
    const QList<StatWindowDef> all = goodsBillFamily(true) + goodsBillFamily(false) + repairFamily() + counterAndStock();
    // Cost and margin serve the windows' sums; staff never see them.
    for (const StatWindowDef& d : all)
        for (const GridColumn& c : profitColumns())
            for (const GridColumn& has : d.window.columns)
                if (has.field == c.field && !has.visible) UnseenColumns::declare(d.window.windowKey, {c.caption});
    return all;
}
