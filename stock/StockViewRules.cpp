/*
 * Builds the SQL and parameters of the current-stock and low-stock views. A LIKE condition is
 * added for each filter text that is not blank, then the order is appended. Also checks the
 * filters of the movement and cost views, returning the refusing message or an empty string.
 */
#include "stock/StockViewRules.h"

namespace {
// A month entry left empty (year 0 or month 0) fails here.
bool validMonth(int year, int month) { return year >= 1990 && year <= 2099 && month >= 1 && month <= 12; }

void addLike(SearchFilter& f, const Dialect& dialect, const QString& column, const QString& text)
{
    // Whitespace-only text adds nothing. The text is trimmed before matching, so " ab " searches
    // for "ab".
    if (!text.trimmed().isEmpty()) f += SearchFilter::like(dialect, {column}, text.trimmed());
}
} // namespace

SearchFilter StockViewRules::currentStock(const Dialect& dialect, const GoodsFilter* filter)
{
    // "where 1=1" lets every following condition start with "and". The coalesce calls value a row
    // with a missing amount or cost price at 0.
    SearchFilter f = SearchFilter::raw(
        "select A.*,B.FGoodsCode,B.FGoodsName,B.FSpec,B.FCostPrice,\n"
        "C.FChUnitName,D.FChColourName,E.FTypeName,F.FStockName,\n"
        "coalesce(A.FAmount,0)*coalesce(B.FCostPrice,0) FAllMoney from C_StockMain A\n"
        "left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID\n"
        "left join Bs_Unit      C on B.FUnitID=C.FUnitID\n"
        "left join Bs_Colour    D on A.FColourID=D.FColourID\n"
        "left join Bs_Type      E on B.FTypeID=E.FTypeID\n"
        "left join Bs_StockInfo F on A.FStockID=F.FStockID\n"
        "where 1=1");
    // With no filter, every stock row is returned, including zero and negative quantities.
    if (filter) {
        addLike(f, dialect, "B.FGoodsCode", filter->code);
        addLike(f, dialect, "B.FGoodsName", filter->name);
        addLike(f, dialect, "B.FSpec", filter->spec);
        addLike(f, dialect, "F.FStockName", filter->stockName);
        if (filter->positiveOnly) f += SearchFilter::raw(" and coalesce(A.FAmount,0)>0");
        // A category matches by exact name, not by LIKE.
        if (!filter->typeName.isEmpty()) f += SearchFilter::equals("E.FTypeName", filter->typeName);
    }
    // The order must be appended last; a condition added after it would break the SQL.
    f += SearchFilter::raw(" order by B.FGoodsCode, F.FStockName");
    return f;
}

SearchFilter StockViewRules::lowStock(const Dialect& dialect, const GoodsFilter& filter)
{
    // E sums C_StockMain per goods and colour over all warehouses. A NULL colour becomes '' on
    // both sides, so colourless goods match colourless stock. For example, a minimum of 10 with
    // stock 4 gives FUnAmount 6. Stock of 10 excludes the row. Goods with no stock rows count as
    // stock 0 and show a shortfall of 10.
    SearchFilter f = SearchFilter::raw(
        "select A.FGoodsID,A.FGoodsCode,A.FGoodsName,A.FSpec,A.FColourID,C.FChColourName,A.FUnitID,B.FChUnitName,A.FTypeID,"
        "D.FTypeName,\n"
        "A.FLowStock,coalesce(E.FStockAmount,0) FStockAmount,coalesce(A.FLowStock,0)-coalesce(E.FStockAmount,0) FUnAmount"
        " from Bs_GoodsInfo A\n"
        "left join Bs_Unit      B on A.FUnitID=B.FUnitID\n"
        "left join Bs_Colour    C on A.FColourID=C.FColourID\n"
        "left join Bs_Type      D on A.FTypeID=D.FTypeID\n"
        "left join (select FGoodsID,coalesce(FColourID,'') FColourID,coalesce(sum(FAmount),0) FStockAmount from C_StockMain\n"
        "           group by FGoodsID,coalesce(FColourID,'') ) E On A.FGoodsID=E.FGoodsID and coalesce(A.FColourID,'')=E.FColourID\n"
        "where coalesce(A.FEnable,0)=0 and coalesce(A.FProperty,0)=1 and coalesce(A.FLowStock,0)>0"
        " and (coalesce(A.FLowStock,0)-coalesce(E.FStockAmount,0))>0");
    // The warehouse name and "positive only" filters do not apply to this view.
    addLike(f, dialect, "A.FGoodsCode", filter.code);
    addLike(f, dialect, "A.FGoodsName", filter.name);
    addLike(f, dialect, "A.FSpec", filter.spec);
    if (!filter.typeName.isEmpty()) f += SearchFilter::equals("D.FTypeName", filter.typeName);
    f += SearchFilter::raw(" order by A.FGoodsCode");
    return f;
}

QString StockViewRules::listFilterError(const QDate& from, const QDate& to, const QString& goodsID)
{
    // The checks run in order and the first failure is returned: dates, then date order, then the
    // goods.
    if (!from.isValid() || !to.isValid()) return QStringLiteral("日期段不能为空!");
    if (from > to) return QStringLiteral("开始日期不能大于结束日期！");
    if (goodsID.isEmpty()) return QStringLiteral("请选择商品！");
    return {};
}

QString StockViewRules::monthBound(int year, int month)
{
    // Zero-padding keeps text order equal to time order. 2024 and 3 give "2024-03"; without the
    // padding, "2024-10" would sort before "2024-9".
    return QString::number(year) + (month < 10 ? QStringLiteral("-0") : QStringLiteral("-")) + QString::number(month);
}

QString StockViewRules::moneyFilterError(int fromYear, int fromMonth, int toYear, int toMonth)
{
    if (!validMonth(fromYear, fromMonth) || !validMonth(toYear, toMonth)) return QStringLiteral("月份不能为空!");
    // Both bounds are valid here, so each has a four-digit year and the text comparison holds. For
    // example, "2024-11" against "2025-02" passes.
    if (monthBound(fromYear, fromMonth) > monthBound(toYear, toMonth)) return QStringLiteral("开始月份不能大于结束月份!");
    return {};
}
