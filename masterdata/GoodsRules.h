#pragma once
#include "database/Database.h"
#include "masterdata/MasterRules.h"

#include <QStringList>
#include <optional>

class RowSet;

// The rules of goods and services, without windows: defaults of a new row, the switch
// between stock goods and service, the closing checks, the locks of goods in use and the
// filters of the goods list.
namespace GoodsRules {
void defaults(RowSet& rows, int row);

// Stock goods keep a warehouse, prices, margin and low-stock limit and lose the
// maintenance mark; a service clears all stock values and may be a maintenance item.
void setStockGoods(RowSet& rows, int row, bool stock);
bool isStockGoods(RowSet& rows, int row);
// Controls enabled only for stock goods, and only for services.
const QStringList& stockControls();
const QStringList& serviceControls();

// After the required fields: duplicate number, warehouse of stock goods, interval of a
// maintenance service.
std::optional<Refusal> check(RowSet& rows, int row);
// The cost price of goods that have purchases: the database keeps it from the purchase
// lines, and the dialog shows it read-only. Without purchases (nullopt) the dialog edits
// the opening cost FInitCostPrice, which is the cost price until the first purchase.
std::optional<double> purchasedCost(const QString& goodsID);
// Goods other data use keep their number, unit, colour and kind.
QStringList locked(RowSet& rows, int row);

// A statement of the goods list: the base text with bound conditions.
struct Filter {
    QString sql;
    Params params;
};
// The goods of one category (not of its sub-categories); the root (empty key): all.
Filter byCategory(const QString& base, const QString& typeKey, bool showDisabled);
// Number or name containing the text; nothing for an empty text.
std::optional<Filter> bySearch(const QString& base, const QString& text, bool showDisabled);
// A LIKE pattern finding `text` anywhere, its own wildcards taken literally (escape '\').
QString containsPattern(const QString& text);
} // namespace GoodsRules
