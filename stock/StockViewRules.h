#pragma once
#include "core/SearchFilter.h"

#include <QDate>
#include <QString>

// The stock views' queries and filter checks, without a window.
namespace StockViewRules {
// The filters of the current-stock and low-stock windows; empty texts filter nothing.
struct GoodsFilter {
    QString code, name, spec;
    QString stockName;        // current stock only
    bool positiveOnly = false; // "库存数量大于零"; current stock only
    QString typeName;         // the selected category; empty on "所有类别"
};

// "现有库存": every stock row with goods, unit, colour, category and warehouse names and
// its value at the cost price; `filter` none = all rows (zero stock included).
SearchFilter currentStock(const Dialect& dialect, const GoodsFilter* filter);
// "库存报警": goods not disabled, stocked, with a minimum above 0, whose stock of their own
// colour over all warehouses is below it; the shortfall is minimum − stock.
SearchFilter lowStock(const Dialect& dialect, const GoodsFilter& filter);

// "库存变动": the message refusing the filters, empty when they pass.
QString listFilterError(const QDate& from, const QDate& to, const QString& goodsID);
// "库存成本": year and month bounds ("2024-03"); months 1–12, years 1990–2099.
QString monthBound(int year, int month);
QString moneyFilterError(int fromYear, int fromMonth, int toYear, int toMonth);
} // namespace StockViewRules
