/*
 * Builds the bill-query window definitions as BillQueryDef values. Each public builder sets the
 * window identity, a header query for the bill list, text filters tied to header columns, the grid
 * columns, and one or more detail-line sections whose statements take the chosen bill's FBillID as
 * their one parameter. Anonymous helpers supply the shared pieces: filter and column factories,
 * goods-line SQL and columns, and the templates job, themed and stock. Builders start from a
 * template and then adjust it by index, so changing a template's list order shifts every later
 * insert or rename. all() returns fourteen definitions in header order.
 */
#include "billqueries/BillQueries.h"

#include "frameworks/billquery/TBillQueryWindow.h"

namespace {
using Filters = QList<BillQueryFilter>;

// Packs the strings in name, label, column order. The column is an SQL column reference such as
// A.FRemark, so it must use the same table alias as the header query it belongs to.
BillQueryFilter filter(const QString& name, const QString& label, const QString& column) { return {name, label, column}; }

// The filters most windows end with.
Filters common(const QString& alias, const QString& handler = QStringLiteral("FUserName"))
{
    // Returns the bill code, handler and remark filters in that order, each column prefixed with
    // alias. With an empty alias the columns stay bare, matching single-table headers; for
    // example, common("A.") gives A.FBillCode, A.FUserName and A.FRemark. Builders that insert a
    // partner filter at index 2 rely on this order.
    return {filter("edtBillCode", "单号", alias + "FBillCode"), filter("edtUserName", "经手人", alias + handler),
            filter("edtRemark", "备注", alias + "FRemark")};
}

// A money column is right-aligned, uses the money display format and has a footer that sums the
// column. Its width defaults to 80.
GridColumn money(const QString& field, const QString& caption, int width = 80)
{
    return GridColumn(field, caption, width).right().fmt(fmt::money).sumFooter();
}
// Same as money but with the quantity format and a default width of 60.
GridColumn quantity(const QString& field, const QString& caption, int width = 60)
{
    return GridColumn(field, caption, width).right().fmt(fmt::quantity).sumFooter();
}

// Goods lines of one table with the names of goods, unit, colour and warehouse; returns show
// their quantities and money negated.
QString goodsLines(const QString& table, bool negate = false, const QString& extra = {}, bool warehouse = true)
{
    // Selects the columns in a fixed order: list ID, goods description, quantity, price, discount,
    // money, remark, then any extra columns and the warehouse. The grid fields in goodsColumns use
    // these names.
    QString sql = QStringLiteral("select A.FListID,B.FGoodsCode,B.FGoodsName,B.FSpec,D.FChColourName,C.FChUnitName,");
    // coalesce turns a null quantity into 0 before it is negated, and AS keeps the name FAmount so
    // the grid field still matches. A returned line of 3 units shows -3.
    sql += negate ? QStringLiteral("-coalesce(A.FAmount,0) AS FAmount,") : QStringLiteral("A.FAmount,");
    sql += QStringLiteral("A.FPrice,A.FDiscount,");
    sql += negate ? QStringLiteral("-coalesce(A.FAllMoney,0) AS FAllMoney,") : QStringLiteral("A.FAllMoney,");
    // extra is pasted straight after A.FRemark, so it must start with a comma, as in
    // ",A.FPriceFrom". An empty string adds nothing.
    sql += QStringLiteral("A.FRemark") + extra;
    // The E.FStockName column and the join that defines E are switched by the same flag, so the
    // select never names an alias the statement lacks.
    if (warehouse) sql += QStringLiteral(",E.FStockName");
    sql += QStringLiteral(" from %1 A").arg(table);
    sql += QStringLiteral(" left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID"
                          " left join Bs_Unit C on A.FUnitID=C.FUnitID"
                          " left join Bs_Colour D on A.FColourID=D.FColourID");
    if (warehouse) sql += QStringLiteral(" left join Bs_StockInfo E on A.FStockID=E.FStockID");
    // The single ? takes the bill ID, and lines come in entry order by FListID.
    sql += QStringLiteral(" where A.FBillID=? order by A.FListID");
    return sql;
}

QList<GridColumn> goodsColumns(const QList<GridColumn>& before = {}, const QList<GridColumn>& after = {})
{
    // Five fixed description columns come first, then before, then quantity, price, discount and
    // money, then after. No remark column is added here, so callers pass one in after. The first
    // column holds the 合计 caption and the second counts the rows.
    QList<GridColumn> c = {GridColumn("FGoodsCode", "商品编号", 90).footer("合计"),
                           GridColumn("FGoodsName", "商品名称", 130).countFooter(),
                           GridColumn("FSpec", "规格型号", 70),
                           GridColumn("FChColourName", "颜色", 50),
                           GridColumn("FChUnitName", "单位", 45)};
    c << before << quantity("FAmount", "数量") << GridColumn("FPrice", "单价", 60).right().fmt(fmt::quantity)
      << GridColumn("FDiscount", "折扣率％", 60).right() << money("FAllMoney", "金额") << after;
    return c;
}

BillQueryLines lines(const QList<QPair<QString, QString>>& statements, const QList<GridColumn>& columns,
                     const QString& caption = QStringLiteral("明细信息"), const QString& suffix = QStringLiteral("1"))
{
    // statements pairs a key with an SQL statement. Builders use an empty key when one statement
    // serves every bill; otherwise each key equals an FBillType literal from their header query.
    // Sections within one definition get distinct suffixes such as 1, 2 and 3.
    return {caption, suffix, statements, columns};
}

// The three repair bills: a member's car, its items, parts and charges.
BillQueryDef job(const QString& main, const QString& items, const QString& goods, const QString& charges,
                 bool storedNames)
{
    // Holds everything the three repair windows share; the windows differ only in table names and
    // storedNames. Only this template sets a window size, 960 by 600.
    BillQueryDef d;
    d.size = {960, 600};
    // The trailing where 1=1 leaves the clause open for more conditions to be appended. The join
    // supplies the member code and name.
    d.headerSql = QStringLiteral("select A.*,B.FClientCode,B.FClientName from %1 A"
                                 " left join Bs_ClientInfo B on A.FClientID=B.FClientID where 1=1")
                      .arg(main);
    // The car number comes first. Every column is qualified because the header joins Bs_ClientInfo
    // as B.
    d.filters = {filter("edtCarNum", "车牌号", "A.FCarNum"), filter("edtBillCode", "单号", "A.FBillCode"),
                 filter("edtClientName", "车主姓名", "B.FClientName"), filter("edtJSMan", "经手人", "A.FJSMan"),
                 filter("edtRemark", "备注", "A.FRemark")};
    d.columns = {GridColumn("FBillCode", "单号", 125).footer("合计"),
                 GridColumn("FBillDate", "开单日期", 80).countFooter(),
                 GridColumn("FCarNum", "车牌号", 80),
                 GridColumn("FClientCode", "会员编号", 70),
                 GridColumn("FClientName", "车主姓名", 80),
                 GridColumn("FCarModel", "车型", 80),
                 GridColumn("FPhone", "电话", 100),
                 GridColumn("FMobile", "手机", 100),
                 GridColumn("FYWType", "业务类别", 70),
                 GridColumn("FServiceType", "维修方式", 70),
                 GridColumn("FJSMan", "经手人", 70),
                 money("FAllMoney", "总金额"),
                 GridColumn("FRemark", "备注", 170)};
    // Settlement lines keep the names they were settled under.
    const QString names = storedNames ? QStringLiteral("A.FGoodsName,A.FSpec,A.FChColourName,A.FChUnitName")
                                      : QStringLiteral("B.FGoodsName,B.FSpec,D.FChColourName,C.FChUnitName");
    // names is captured by reference and picks either the names stored on the line or the joined
    // descriptions. The goods code always comes from Bs_GoodsInfo, so the B, C and D joins stay
    // even when stored names are used. parts adds the warehouse column and its join, which only
    // the parts section asks for.
    auto jobLines = [&](const QString& table, bool parts) {
        QString sql = QStringLiteral("select A.FListID,B.FGoodsCode,") + names
            + QStringLiteral(",A.FAmount,A.FPrice,A.FDiscount,A.FAllMoney,A.FType,A.FRemark");
        if (parts) sql += QStringLiteral(",E.FStockName");
        sql += QStringLiteral(" from %1 A left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID"
                              " left join Bs_Unit C on A.FUnitID=C.FUnitID left join Bs_Colour D on A.FColourID=D.FColourID")
                   .arg(table);
        if (parts) sql += QStringLiteral(" left join Bs_StockInfo E on A.FStockID=E.FStockID");
        return sql + QStringLiteral(" where A.FBillID=? order by A.FListID");
    };
    // Reused in both the items and parts sections, so both show the settlement method the same
    // way.
    const GridColumn type = GridColumn("FType", "结算方式", 65);
    // Builds three sections with suffixes 1, 2 and 3. The items section captions the quantity 工时
    // at width 50 and has no colour or spec. The parts section reuses goodsColumns with type,
    // warehouse and remark appended. The charges section carries only code, name, money and
    // remark, and its name follows storedNames too.
    d.lines = {lines({{"", jobLines(items, false)}},
                     {GridColumn("FGoodsCode", "项目编号", 90).footer("合计"), GridColumn("FGoodsName", "项目名称", 140).countFooter(),
                      GridColumn("FChUnitName", "单位", 45), quantity("FAmount", "工时", 50),
                      GridColumn("FPrice", "单价", 60).right().fmt(fmt::quantity), GridColumn("FDiscount", "折扣率％", 60).right(),
                      money("FAllMoney", "金额"), type, GridColumn("FRemark", "备注", 160)},
                     "维修项目", "1"),
               lines({{"", jobLines(goods, true)}}, goodsColumns({}, {type, GridColumn("FStockName", "仓库名称", 70),
                                                                      GridColumn("FRemark", "备注", 160)}),
                     "维修配件", "2"),
               lines({{"", QStringLiteral("select A.FListID,B.FChargeCode,")
                               + (storedNames ? QStringLiteral("A.FChargeName") : QStringLiteral("B.FChargeName"))
                               + QStringLiteral(",A.FAllMoney,A.FRemark from %1 A"
                                                " left join Bs_ChargeInfo B on A.FChargeID=B.FChargeID"
                                                " where A.FBillID=? order by A.FListID")
                                     .arg(charges)}},
                     {GridColumn("FChargeCode", "费用编号", 90).footer("合计"), GridColumn("FChargeName", "费用名称", 160).countFooter(),
                      money("FAllMoney", "金额"), GridColumn("FRemark", "备注", 200)},
                     "其他费用", "3")};
    return d;
}

// Promotions, vouchers and discount bands: a theme and its period, no partner.
BillQueryDef themed(const QString& table)
{
    // The header reads a single table, so filters and orderBy use bare column names. The columns
    // are code, date, theme, start, end, handler and remark. Index 5 is the handler, where sales
    // and cash insert, and index 2 is the theme, which cash retitles.
    BillQueryDef d;
    d.headerSql = QStringLiteral("select * from %1 where 1=1").arg(table);
    d.dateColumn = QStringLiteral("FBillDate");
    // Newest bills come first; make time and then bill ID break ties between bills of the same
    // date.
    d.orderBy = QStringLiteral(" Order By FBillDate desc,FMakeTime desc,FBillID desc ");
    d.filters = {filter("edtBillCode", "单号", "FBillCode"), filter("edtName", "促销主题", "FName"),
                 filter("edtUserName", "经手人", "FUserName"), filter("edtRemark", "备注", "FRemark")};
    d.columns = {GridColumn("FBillCode", "单号", 125).footer("合计"),
                 GridColumn("FBillDate", "开单日期", 80).countFooter(),
                 GridColumn("FName", "促销主题", 150),
                 GridColumn("FFirstDate", "开始日期", 80),
                 GridColumn("FEndDate", "结束日期", 80),
                 GridColumn("FUserName", "经手人", 80),
                 GridColumn("FRemark", "备注", 170)};
    return d;
}

// The stock bills: no partner; `own` columns come after the date.
BillQueryDef stock(const QString& headerSql, const Filters& filters, const QList<GridColumn>& own, bool alias)
{
    // The columns come out as bill code and date, then own, then handler, total money and remark.
    // stockCheck retitles the second-last one, which is the total money column.
    BillQueryDef d;
    d.headerSql = headerSql;
    // Only headers without an alias get dateColumn and orderBy here. With alias true, both keep
    // whatever BillQueryDef starts with.
    if (!alias) {
        d.dateColumn = QStringLiteral("FBillDate");
        d.orderBy = QStringLiteral(" Order By FBillDate desc,FMakeTime desc,FBillID desc ");
    }
    d.filters = filters;
    d.columns = QList<GridColumn>{GridColumn("FBillCode", "单号", 125).footer("合计"),
                                  GridColumn("FBillDate", "开单日期", 80).countFooter()}
        + own
        + QList<GridColumn>{GridColumn("FUserName", "经手人", 80), money("FAllMoney", "总金额"),
                            GridColumn("FRemark", "备注", 170)};
    return d;
}
} // namespace

BillQueryDef BillQueries::buy()
{
    BillQueryDef d;
    d.className = "TfrmBuyBillSearch";
    d.windowKey = "frmBuyBillSearch";
    d.caption = "采购单据查询";
    d.moduleCode = "Buy004";
    // union all needs the same column list in each branch. Returns negate FAllMoney, with null
    // becoming 0, so in the summed total a purchase of 100 and a return of 30 show as 70.
    d.headerSql = "select A.*,B.FProviderCode,B.FProviderName from ("
                  "select '采购进货' AS FBillType,FBillID,FBillCode,FBillDate,FMakeTime,"
                  "FProviderID,FUserName,FAllMoney,FRemark from B_BuyMain"
                  " union all "
                  "select '采购退货' AS FBillType,FBillID,FBillCode,FBillDate,FMakeTime,FProviderID,"
                  "FUserName,-coalesce(FAllMoney,0) AS FAllMoney,FRemark from B_ReturnMain"
                  ") A"
                  " left join Bs_ProviderInfo B on A.FProviderID=B.FProviderID"
                  " where 1=1";
    // The concatenation gives bill type, code, handler, remark. Inserting at 2 puts the provider
    // after the code: type, code, provider, handler, remark.
    d.filters = Filters{filter("edtBillType", "单据类型", "A.FBillType")} + common("A.");
    d.filters.insert(2, filter("edtProviderName", "供货商", "B.FProviderName"));
    d.columns = {GridColumn("FBillType", "单据类型", 65).footer("合计"),
                 GridColumn("FBillCode", "单号", 125).countFooter(),
                 GridColumn("FBillDate", "开单日期", 80),
                 GridColumn("FProviderName", "供货商", 85),
                 GridColumn("FUserName", "经手人", 80),
                 money("FAllMoney", "总金额"),
                 GridColumn("FRemark", "备注", 170)};
    // Each statement's key is the FBillType literal the header gives that table. The return lines
    // are negated to match the negated header total.
    d.lines = {lines({{"采购进货", goodsLines("B_BuyList")}, {"采购退货", goodsLines("B_ReturnList", true)}},
                     goodsColumns({}, {GridColumn("FStockName", "仓库名称", 70), GridColumn("FRemark", "备注", 150)}))};
    return d;
}

BillQueryDef BillQueries::buyAccount()
{
    BillQueryDef d;
    d.className = "TfrmBuyAccountSearch";
    d.windowKey = "frmBuyAccountSearch";
    d.caption = "付款单据查询";
    d.moduleCode = "Buy005";
    d.headerSql = "select A.*,B.FProviderCode,B.FProviderName,C.FBankName from B_AccountPay A"
                  " left join Bs_ProviderInfo B on A.FProviderID=B.FProviderID"
                  " left join Bs_BankInfo C on A.FBankID=C.FBankID where 1=1";
    // Same shape as buy: payment type, code, provider inserted at 2, then handler and remark.
    d.filters = Filters{filter("edtPayType", "付款类型", "A.FPayType")} + common("A.");
    d.filters.insert(2, filter("edtProviderName", "供货商", "B.FProviderName"));
    d.columns = {GridColumn("FPayType", "付款类型", 80).footer("合计"),
                 GridColumn("FBillCode", "单号", 125).countFooter(),
                 GridColumn("FBillDate", "开单日期", 80),
                 GridColumn("FProviderName", "供货商", 100),
                 GridColumn("FBankName", "付款帐户", 80),
                 money("FAllMoney", "付款金额"),
                 GridColumn("FUserName", "经手人", 80),
                 GridColumn("FRemark", "备注", 170)};
    // select * means every field named in these columns must be a real column of B_AccountPayList.
    // The single unqualified ? takes the bill ID.
    d.lines = {lines({{"", "select * from B_AccountPayList where FBillID=? order by FListID"}},
                     {GridColumn("FBillType", "单据类型", 80).footer("合计"), GridColumn("FBuyBillCode", "单号", 125).countFooter(),
                      GridColumn("FBuyBillDate", "开单日期", 80), money("FAllMoney", "总金额"), money("FPayMoney", "已付金额"),
                      money("FUnPayMoney", "未付金额"), money("FPayMent", "本次付款"), money("FDisMoney", "折扣金额"),
                      money("FRealMoney", "实付金额"), GridColumn("FRemark", "备注", 150)})};
    d.openKind = "采购付款";
    return d;
}

BillQueryDef BillQueries::sell()
{
    BillQueryDef d;
    d.className = "TfrmSellBillSearch";
    d.windowKey = "frmSellBillSearch";
    d.caption = "销售单据查询";
    d.moduleCode = "Sell005";
    d.toolbarRights = false; // the main window tests the entry right; "删除" checks its own
    // Only counter sales carry voucher money. The other two branches select 0 AS FVoucherMoney to
    // keep the three column lists aligned, and wholesale returns negate their total.
    d.headerSql = "select A.*,B.FClientCode,B.FClientName from ("
                  "select '会员销售' AS FBillType,FBillID,FBillCode,FBillDate,FMakeTime,"
                  "FClientID,FUserName,FAllMoney,coalesce(FVoucherMoney,0) AS FVoucherMoney,FRemark from S_PosMain"
                  " union all "
                  "select '批发销售' AS FBillType,FBillID,FBillCode,FBillDate,FMakeTime,"
                  "FClientID,FUserName,FAllMoney,0 AS FVoucherMoney,FRemark from S_SellMain"
                  " union all "
                  "select '批发退货' AS FBillType,FBillID,FBillCode,FBillDate,FMakeTime,FClientID,"
                  "FUserName,-coalesce(FAllMoney,0) AS FAllMoney,0 AS FVoucherMoney,FRemark from S_ReturnMain"
                  ") A"
                  " left join Bs_ClientInfo B on A.FClientID=B.FClientID"
                  " where 1=1";
    d.filters = Filters{filter("edtBillType", "单据类型", "A.FBillType")} + common("A.");
    d.filters.insert(2, filter("edtClientName", "会员姓名", "B.FClientName"));
    d.columns = {GridColumn("FBillType", "单据类型", 65).footer("合计"),
                 GridColumn("FBillCode", "单号", 125).countFooter(),
                 GridColumn("FBillDate", "开单日期", 80),
                 GridColumn("FClientCode", "会员编号", 70),
                 GridColumn("FClientName", "会员姓名", 85),
                 GridColumn("FUserName", "经手人", 80),
                 money("FAllMoney", "总金额"),
                 money("FVoucherMoney", "抵用券金额"),
                 GridColumn("FRemark", "备注", 170)};
    // All three statements yield FPriceFrom for the shared column. The return statement supplies
    // an empty string under that name, and its quantities and money are negated.
    d.lines = {lines({{"会员销售", goodsLines("S_PosList", false, ",A.FPriceFrom")},
                      {"批发销售", goodsLines("S_SellList", false, ",A.FPriceFrom")},
                      {"批发退货", goodsLines("S_ReturnList", true, ",'' AS FPriceFrom")}},
                     goodsColumns({}, {GridColumn("FPriceFrom", "价格来源", 100), GridColumn("FStockName", "仓库名称", 70),
                                       GridColumn("FRemark", "备注", 150)})),
               // Only counter sales take vouchers; the other kinds find none.
               lines({{"", "select A.FListID,B.FName,A.FMoney,A.FAmount,A.FAllMoney from S_PosVoucher A"
                                   " left join S_CashMain B on A.FCashBillID=B.FBillID where A.FBillID=? order by A.FListID"}},
                     {GridColumn("FName", "抵用券", 150).footer("合计"), GridColumn("FMoney", "面额", 70).right().fmt(fmt::money),
                      quantity("FAmount", "张数"), money("FAllMoney", "抵用金额")},
                     QStringLiteral("抵用券"), QStringLiteral("2"))};
    // prepend puts act_Del ahead of whatever actions BillQueryDef already holds.
    d.actions.prepend("act_Del");
    return d;
}

BillQueryDef BillQueries::sellAccount()
{
    BillQueryDef d;
    d.className = "TfrmSellAccountSearch";
    d.windowKey = "frmSellAccountSearch";
    d.caption = "收款单据查询";
    d.moduleCode = "Sell006";
    d.headerSql = "select A.*,B.FClientCode,B.FClientName,C.FBankName from S_AccountPay A"
                  " left join Bs_ClientInfo B on A.FClientID=B.FClientID"
                  " left join Bs_BankInfo C on A.FBankID=C.FBankID where 1=1";
    // Mirrors buyAccount, with the member name inserted at index 2, after the bill code.
    d.filters = Filters{filter("edtPayType", "收款类型", "A.FPayType")} + common("A.");
    d.filters.insert(2, filter("edtClientName", "会员姓名", "B.FClientName"));
    d.columns = {GridColumn("FPayType", "收款类型", 80).footer("合计"),
                 GridColumn("FBillCode", "单号", 125).countFooter(),
                 GridColumn("FBillDate", "开单日期", 80),
                 GridColumn("FClientCode", "会员编号", 70),
                 GridColumn("FClientName", "会员姓名", 85),
                 GridColumn("FBankName", "收款帐户", 80),
                 money("FAllMoney", "收款金额"),
                 GridColumn("FUserName", "经手人", 80),
                 GridColumn("FRemark", "备注", 170)};
    d.lines = {lines({{"", "select * from S_AccountPayList where FBillID=? order by FListID"}},
                     {GridColumn("FBillType", "单据类型", 80).footer("合计"), GridColumn("FSellBillCode", "单号", 125).countFooter(),
                      GridColumn("FSellBillDate", "开单日期", 80), money("FAllMoney", "总金额"), money("FPayMoney", "已收金额"),
                      money("FUnPayMoney", "未收金额"), money("FPayMent", "本次收款"), money("FDisMoney", "折扣金额"),
                      money("FRealMoney", "实收金额"), GridColumn("FRemark", "备注", 150)})};
    d.openKind = "销售收款";
    return d;
}

BillQueryDef BillQueries::sales()
{
    BillQueryDef d = themed("S_SalesMain");
    d.className = "TfrmSalesBillSearch";
    d.windowKey = "frmSalesBillSearch";
    d.caption = "促销单据查询";
    d.moduleCode = "Sell009";
    // Inserting at 5 and then at 6 gives end date, all-goods check, discount, handler, remark. The
    // second index already counts the first insert.
    d.columns.insert(5, GridColumn("FIsAll", "全部商品", 60).check());
    d.columns.insert(6, GridColumn("FDiscount", "折扣", 50).right().fmt(fmt::rate));
    // The promotion lines carry no quantity or line money, so nothing here has a sum footer. The
    // original price and the promotion price both use the quantity format.
    d.lines = {lines({{"", "select A.FListID,B.FGoodsCode,B.FGoodsName,B.FSpec,D.FChColourName,C.FChUnitName,"
                           "A.FType,A.FPrice,A.FDiscount,A.FSalesPrice,A.FRemark from S_SalesList A"
                           " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID"
                           " left join Bs_Unit C on A.FUnitID=C.FUnitID"
                           " left join Bs_Colour D on A.FColourID=D.FColourID"
                           " where A.FBillID=? order by A.FListID"}},
                     {GridColumn("FGoodsCode", "商品编号", 90).footer("合计"), GridColumn("FGoodsName", "商品名称", 130).countFooter(),
                      GridColumn("FSpec", "规格型号", 70), GridColumn("FChColourName", "颜色", 50),
                      GridColumn("FChUnitName", "单位", 45), GridColumn("FType", "促销对象", 70),
                      GridColumn("FPrice", "原价", 60).right().fmt(fmt::quantity), GridColumn("FDiscount", "折扣率%", 60).right(),
                      GridColumn("FSalesPrice", "促销价", 60).right().fmt(fmt::quantity), GridColumn("FRemark", "备注", 160)})};
    d.openKind = "促销单";
    return d;
}

BillQueryDef BillQueries::cash()
{
    BillQueryDef d = themed("S_CashMain");
    d.className = "TfrmCashBillSearch";
    d.windowKey = "frmCashBillSearch";
    d.caption = "现金抵用卷查询";
    d.moduleCode = "Sell010";
    // Index 2 is themed's theme column, given a voucher caption here.
    d.columns[2].caption = "抵用卷名称";
    // At index 5 the all-goods check sits between the end date and the handler.
    d.columns.insert(5, GridColumn("FIsAll", "全部商品", 60).check());
    // Has two sections: the goods the voucher covers (suffix 1) and its amounts (suffix 2). The
    // second statement reads a single table and so uses no aliases.
    d.lines = {lines({{"", "select A.FListID,B.FGoodsCode,B.FGoodsName,B.FSpec,D.FChColourName,C.FChUnitName,"
                           "A.FRemark from S_CashGoods A"
                           " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID"
                           " left join Bs_Unit C on A.FUnitID=C.FUnitID"
                           " left join Bs_Colour D on A.FColourID=D.FColourID"
                           " where A.FBillID=? order by A.FListID"}},
                     {GridColumn("FGoodsCode", "商品编号", 90).footer("合计"), GridColumn("FGoodsName", "商品名称", 140).countFooter(),
                      GridColumn("FChUnitName", "单位", 45), GridColumn("FSpec", "规格型号", 70),
                      GridColumn("FChColourName", "颜色", 50), GridColumn("FRemark", "备注", 180)},
                     "抵用商品列表", "1"),
               lines({{"", "select FListID,FMoney,FRemark from S_CashMoney where FBillID=? order by FListID"}},
                     {money("FMoney", "抵用卷金额", 175), GridColumn("FRemark", "备注", 180)}, "现金抵用卷金额", "2")};
    d.openKind = "现金抵用卷";
    return d;
}

BillQueryDef BillQueries::discount()
{
    BillQueryDef d = themed("S_DiscountMain");
    d.className = "TfrmDiscountBillSearch";
    d.windowKey = "frmDiscountBillSearch";
    d.caption = "优惠折扣单查询";
    d.moduleCode = "Sell012";
    // Each line is a money band with its discount. The first column carries 合计 and the second
    // counts the bands; no column is summed.
    d.lines = {lines({{"", "select FListID,FFirstMoney,FEndMoney,FDiscount,FRemark from S_DiscountList"
                           " where FBillID=? order by FListID"}},
                     {GridColumn("FFirstMoney", "起始金额", 120).right().fmt(fmt::money).footer("合计"),
                      GridColumn("FEndMoney", "结束金额", 120).right().fmt(fmt::money).countFooter(),
                      GridColumn("FDiscount", "折扣%", 120).right(), GridColumn("FRemark", "备注", 250)})};
    d.openKind = "优惠折扣单";
    return d;
}

BillQueryDef BillQueries::stockInit()
{
    // common({}) leaves the filters bare to match the header, which has no join. alias false makes
    // stock set the date column and the ordering.
    BillQueryDef d = stock("select * from C_StockInitMain where 1=1", common({}),
                           {GridColumn("FAuditing", "启用", 45).check()}, false);
    d.className = "TfrmStockInitBillSearch";
    d.windowKey = "frmStockInitBillSearch";
    d.caption = "初始库存单据查询";
    d.moduleCode = "Stock008";
    // The warehouse is passed in before, so it shows ahead of the quantity rather than at the end
    // as in buy.
    d.lines = {lines({{"", goodsLines("C_StockInitList")}},
                     goodsColumns({GridColumn("FStockName", "仓库名称", 70)}, {GridColumn("FRemark", "备注", 150)}))};
    d.openKind = "初始化库存";
    return d;
}

BillQueryDef BillQueries::stockMove()
{
    // Bs_StockInfo is joined twice, as B for the destination and C for the source. Both are
    // renamed so the two FStockName values do not collide. alias is true because the header's
    // columns are qualified.
    BillQueryDef d = stock("select A.*,B.FStockName AS FInStockName,C.FStockName AS FOutStockName from C_StockMoveMain A"
                           " left join Bs_StockInfo B on A.FInStockID=B.FStockID"
                           " left join Bs_StockInfo C on A.FOutStockID=C.FStockID where 1=1",
                           Filters{filter("edtInStockName", "调入仓库", "B.FStockName"),
                                   filter("edtOutStockName", "调出仓库", "C.FStockName")}
                               + common("A."),
                           {GridColumn("FOutStockName", "调出仓库", 80), GridColumn("FInStockName", "调入仓库", 80)}, true);
    d.className = "TfrmStockMoveBillSearch";
    d.windowKey = "frmStockMoveBillSearch";
    d.caption = "仓库调拨单据查询";
    d.moduleCode = "Stock009";
    // The lines join the warehouse table twice as well, with E as the source and F as the
    // destination. goodsLines has only one warehouse join, so this statement is written out in
    // full.
    d.lines = {lines({{"", "select A.FListID,B.FGoodsCode,B.FGoodsName,B.FSpec,D.FChColourName,C.FChUnitName,"
                           "E.FStockName AS FOutStockName,F.FStockName AS FInStockName,"
                           "A.FAmount,A.FPrice,A.FDiscount,A.FAllMoney,A.FRemark from C_StockMoveList A"
                           " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID"
                           " left join Bs_Unit C on A.FUnitID=C.FUnitID"
                           " left join Bs_Colour D on A.FColourID=D.FColourID"
                           " left join Bs_StockInfo E on A.FOutStockID=E.FStockID"
                           " left join Bs_StockInfo F on A.FInStockID=F.FStockID"
                           " where A.FBillID=? order by A.FListID"}},
                     goodsColumns({GridColumn("FOutStockName", "调出仓库", 70), GridColumn("FInStockName", "调入仓库", 70)},
                                  {GridColumn("FRemark", "备注", 150)}))};
    d.openKind = "仓库调拨";
    return d;
}

BillQueryDef BillQueries::stockLose()
{
    // The loss type filter comes first; the header reads one table, so common gets an empty alias.
    BillQueryDef d = stock("select * from C_StockLoseMain where 1=1",
                           Filters{filter("edtType", "损溢类型", "FType")} + common({}),
                           {GridColumn("FType", "损溢类型", 65)}, false);
    d.className = "TfrmStockLoseBillSearch";
    d.windowKey = "frmStockLoseBillSearch";
    d.caption = "报损报溢单据查询";
    d.moduleCode = "Stock010";
    d.lines = {lines({{"", goodsLines("C_StockLoseList")}},
                     goodsColumns({GridColumn("FStockName", "仓库名称", 70)}, {GridColumn("FRemark", "备注", 150)}))};
    d.openKind = "报损报溢";
    return d;
}

BillQueryDef BillQueries::stockCheck()
{
    BillQueryDef d = stock("select A.*,B.FStockName from C_StockCheckMain A"
                           " left join Bs_StockInfo B on A.FStockID=B.FStockID where 1=1",
                           Filters{filter("edtStockName", "盘点仓库", "B.FStockName")} + common("A."),
                           {GridColumn("FStockName", "盘点仓库", 80)}, true);
    d.className = "TfrmStockCheckBillSearch";
    d.windowKey = "frmStockCheckBillSearch";
    d.caption = "仓库盘点单据查询";
    d.moduleCode = "Stock011";
    // Here the stock columns are code, date, FStockName, handler, FAllMoney and remark. size()-2
    // is FAllMoney, which is retitled 盈亏金额.
    d.columns[d.columns.size() - 2].caption = "盈亏金额";
    // extra adds the book and counted quantities. The columns are written out because they drop
    // the discount, show three summed quantities and caption FAmount as the difference.
    d.lines = {lines({{"", goodsLines("C_StockCheckList", false, ",A.FStockAmount,A.FCheckAmount")}},
                     {GridColumn("FGoodsCode", "商品编号", 90).footer("合计"), GridColumn("FGoodsName", "商品名称", 130).countFooter(),
                      GridColumn("FSpec", "规格型号", 70), GridColumn("FChColourName", "颜色", 50),
                      GridColumn("FChUnitName", "单位", 45), GridColumn("FStockName", "盘点仓库", 70),
                      quantity("FStockAmount", "仓库数量", 65), quantity("FCheckAmount", "盘点数量", 65),
                      quantity("FAmount", "盈亏数量", 65), GridColumn("FPrice", "单价", 60).right().fmt(fmt::quantity),
                      money("FAllMoney", "盈亏金额"), GridColumn("FRemark", "备注", 150)})};
    d.openKind = "仓库盘点";
    return d;
}

BillQueryDef BillQueries::service()
{
    // storedNames false makes the lines show the current goods and charge records' names.
    BillQueryDef d = job("WX_ServiceMain", "WX_ServiceItem", "WX_ServiceGoods", "WX_ServiceCharge", false);
    d.className = "TfrmServiceBillSearch";
    d.windowKey = "frmServiceBillSearch";
    d.caption = "维修单据查询";
    d.moduleCode = "WX004";
    d.openKind = "维修单";
    return d;
}

BillQueryDef BillQueries::prize()
{
    BillQueryDef d = job("WX_PrizeMain", "WX_PrizeItem", "WX_PrizeGoods", "WX_PrizeCharge", false);
    d.className = "TfrmPrizeBillSearch";
    d.windowKey = "frmPrizeBillSearch";
    d.caption = "估算单据查询";
    d.moduleCode = "WX012";
    d.openKind = "估算单";
    return d;
}

BillQueryDef BillQueries::foot()
{
    // storedNames true makes the lines show the names saved on the settlement lines themselves.
    BillQueryDef d = job("WX_FootMain", "WX_FootItem", "WX_FootGoods", "WX_FootCharge", true);
    d.className = "TfrmFootBillSearch";
    d.windowKey = "frmFootBillSearch";
    d.caption = "结算单据查询";
    d.moduleCode = "WX014";
    // Index 2 falls after the bill code and date in job's columns, so the settlement type comes
    // before the car number.
    d.columns.insert(2, GridColumn("FBillType", "结算类型", 60).centred());
    d.openKind = "结算单";
    return d;
}

QList<BillQueryDef> BillQueries::all()
{
    // Each builder runs anew on every call, so the list holds fresh definitions in the header's
    // declaration order.
    return {buy(),        buyAccount(), sell(),      sellAccount(), sales(),   cash(),    discount(),
            stockInit(),  stockMove(),  stockLose(), stockCheck(),  service(), prize(),   foot()};
}

QARVO_REGISTER_BILL_QUERY(BillQueries::buy)
QARVO_REGISTER_BILL_QUERY(BillQueries::buyAccount)
QARVO_REGISTER_BILL_QUERY(BillQueries::sellAccount)
QARVO_REGISTER_BILL_QUERY(BillQueries::sales)
QARVO_REGISTER_BILL_QUERY(BillQueries::cash)
QARVO_REGISTER_BILL_QUERY(BillQueries::discount)
QARVO_REGISTER_BILL_QUERY(BillQueries::stockInit)
QARVO_REGISTER_BILL_QUERY(BillQueries::stockMove)
QARVO_REGISTER_BILL_QUERY(BillQueries::stockLose)
QARVO_REGISTER_BILL_QUERY(BillQueries::stockCheck)
QARVO_REGISTER_BILL_QUERY(BillQueries::service)
QARVO_REGISTER_BILL_QUERY(BillQueries::prize)
QARVO_REGISTER_BILL_QUERY(BillQueries::foot)
