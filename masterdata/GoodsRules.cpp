/*
 * Holds the goods record rules, applied to a RowSet row. These cover new-row defaults, switching
 * between stock goods and non-stock service items, the save check, and fields locked once the
 * goods is used. The file also builds the WHERE fragments and bound parameters for browsing goods
 * by category or by search text.
 */
#include "masterdata/GoodsRules.h"

#include "core/DataModule.h"
#include "frameworks/grid/RowSet.h"

void GoodsRules::defaults(RowSet& rows, int row)
{
    // FEnable 0 is the enabled state: the list filter that hides disabled goods keeps only
    // FEnable=0. FProperty 1 makes the new row stock goods.
    rows.setValue(row, "FEnable", 0);
    for (const char* f : {"FBuyPrice", "FSalePrice", "FLowStock", "FInitAmount", "FInitCostPrice"}) rows.setValue(row, f, 0);
    rows.setValue(row, "FProperty", 1);
}

bool GoodsRules::isStockGoods(RowSet& rows, int row) { return rows.value(row, "FProperty").toInt() != 0; }

void GoodsRules::setStockGoods(RowSet& rows, int row, bool stock)
{
    // Becoming stock goods clears the maintenance interval and flag.
    if (stock) {
        rows.setValue(row, "FProperty", 1);
        rows.setValue(row, "FFoster", 0);
        rows.setValue(row, "FIsFoster", 0);
        return;
    }
    // Becoming a non-stock item zeroes the stock-related numbers and clears the warehouse, so none
    // of them is saved for it.
    for (const char* f : {"FBuyPrice", "FLowStock", "FMargin", "FInitAmount", "FInitCostPrice"}) rows.setValue(row, f, 0);
    rows.setValue(row, "FStockID", QVariant());
    rows.setValue(row, "FProperty", 0);
}

const QStringList& GoodsRules::stockControls()
{
    static const QStringList c = {"cxBuyPrice", "cxLowStock", "cxStock", "cxMargin", "gb1"};
    return c;
}

const QStringList& GoodsRules::serviceControls()
{
    static const QStringList c = {"cxFoster", "cxIsFoster"};
    return c;
}

std::optional<Refusal> GoodsRules::check(RowSet& rows, int row)
{
    // The code only has to be unique among other goods; the row's own FGoodsID is excluded.
    if (MasterRules::takenByOther("Bs_GoodsInfo", "FGoodsID", rows.value(row, "FGoodsID"), "FGoodsCode",
                                  MasterRules::trimmed(rows, row, "FGoodsCode")))
        return Refusal{QStringLiteral("商品编号已存在!")};
    const bool stock = isStockGoods(rows, row);
    if (stock && MasterRules::isBlank(rows.value(row, "FStockID"))) return Refusal{QStringLiteral("存放仓库不能为空!")};
    // An interval of 0 would remind every day: a maintenance item needs a positive one.
    if (!stock && rows.value(row, "FIsFoster").toInt() != 0
        && (MasterRules::isBlank(rows.value(row, "FFoster")) || rows.value(row, "FFoster").toDouble() <= 0))
        return Refusal{QStringLiteral("请输入保养周期!")};
    return std::nullopt;
}

QStringList GoodsRules::locked(RowSet& rows, int row)
{
    // Only rows being edited can be locked; a new row has no usage yet.
    if (rows.state() != RowSet::Edit) return {};
    if (!DM->CheckDataUsed("Bs_GoodsInfo", "FGoodsID", false, rows.value(row, "FGoodsID").toString())) return {};
    return {"cxGoodsCode", "cxUnit", "cxColour", "cxProperty1", "cxProperty2"};
}

std::optional<double> GoodsRules::purchasedCost(const QString& goodsID)
{
    // Yields a cost only for goods that appear in at least one B_BuyList row. An unknown ID or
    // goods never bought gives nullopt.
    const QList<QSqlRecord> r = DM->OpenSQL(QStringLiteral("Select FCostPrice From Bs_GoodsInfo G Where FGoodsID=? And "
                                                           "Exists(Select 1 From B_BuyList L Where L.FGoodsID=G.FGoodsID)"),
                                            {goodsID});
    if (r.isEmpty()) return std::nullopt;
    return r.first().value(0).toDouble();
}

namespace {
// The fragment starts with " And", so the base must already contain a WHERE clause.
QString disabledFilter(bool showDisabled) { return showDisabled ? QString() : QStringLiteral(" And FEnable=0"); }
} // namespace

GoodsRules::Filter GoodsRules::byCategory(const QString& base, const QString& typeKey, bool showDisabled)
{
    // An empty key (the root) gives no category condition and no parameters. The base must hold no
    // placeholders of its own, since the parameter list covers only the ones added here.
    if (typeKey.isEmpty()) return {base + disabledFilter(showDisabled), {}};
    return {base + disabledFilter(showDisabled) + QStringLiteral(" And FTypeID=?"), {typeKey}};
}

QString GoodsRules::containsPattern(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled first, so the escapes added for % and _ are not themselves escaped
    // again. For example, 5%_a becomes %5\%\_a%.
    escaped.replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
    return '%' + escaped + '%';
}

std::optional<GoodsRules::Filter> GoodsRules::bySearch(const QString& base, const QString& text, bool showDisabled)
{
    const QString t = text.trimmed();
    // Blank or all-space text gives no filter at all, not a match-everything filter.
    if (t.isEmpty()) return std::nullopt;
    const Dialect& d = DM->AdoConn().dialect();
    const QString pattern = containsPattern(t);
    // The same pattern is bound twice, first for the code placeholder and then for the name
    // placeholder, in that order.
    return Filter{base + QStringLiteral(" And (") + d.likeInsensitive("FGoodsCode") + QStringLiteral(" Or ")
                      + d.likeInsensitive("FGoodsName") + ')' + disabledFilter(showDisabled),
                  {pattern, pattern}};
}
