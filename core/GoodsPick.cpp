/*
 * Maps each bill window's key to a pick rule: which goods fields a line copies, fixed values,
 * where the stock comes from, which price becomes FPrice and how FDiscount is chosen. ruleFor
 * finds a window's rule, or a bare default for an unknown key. values builds a line's field map
 * from the rule, the target's header and discount box, and the chosen goods row, fetching unit and
 * colour names from DM's lookup lists when DM exists. writeAt and write put that map into the
 * target's BillLineSet and can keep a blank line at the end.
 */
#include "core/GoodsPick.h"

#include "core/BillLineSet.h"
#include "core/DataModule.h"
#include "core/LookupList.h"

namespace {
using R = GoodsPickRule;

// NULL, or text that is blank after trimming, counts as empty.
bool isEmpty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

R rule(const QString& key, const QString& table, R::Offer offer, const QStringList& fields, const QVariantMap& constants,
       R::Stock stock, const QString& price, R::Discount discount)
{
    R r;
    r.callerKey = key;
    r.lineTable = table;
    r.offer = offer;
    r.goodsFields = fields;
    r.constants = constants;
    r.stock = stock;
    r.priceField = price;
    r.discount = discount;
    return r;
}

QList<R> build()
{
    // Fixed values: most rules start the line at quantity 1; the service and prize rules also set
    // FType.
    const QVariantMap one = {{"FAmount", 1.0}};
    const QVariantMap paidByCustomer = {{"FType", QStringLiteral("客付")}, {"FAmount", 1.0}};
    const QStringList footNames = {"FCostPrice", "FGoodsName", "FSpec", "FChColourName", "FChUnitName"};
    QList<R> list = {
        rule("frmBuyMain", "B_BuyList", R::Offer::StockGoods, {"FBarCode"}, one, R::Stock::Goods, "FBuyPrice",
             R::Discount::BillBoxElseUnchanged),
        rule("frmBuyReturnMain", "B_ReturnList", R::Offer::StockGoods, {"FBarCode"}, one, R::Stock::Goods, "FBuyPrice",
             R::Discount::None),
        rule("frmSellMain", "S_SellList", R::Offer::StockGoods, {"FBarCode", "FCostPrice"}, one, R::Stock::Goods,
             "FSalePrice", R::Discount::BillBoxElseGoods),
        rule("frmSellReturnMain", "S_ReturnList", R::Offer::StockGoods, {"FBarCode", "FCostPrice"}, one, R::Stock::Goods,
             "FSalePrice", R::Discount::Goods),
        rule("frmSellSales", "S_SalesList", R::Offer::StockGoods, {}, {{"FType", QStringLiteral("全部")}}, R::Stock::None,
             "FSalePrice", R::Discount::DialogBoxElseGoods),
        rule("frmSellCash", "S_CashGoods", R::Offer::StockGoods, {}, {}, R::Stock::None, {}, R::Discount::None),
        rule("frmPosSellMain", "S_PosList", R::Offer::Both, {"FCostPrice"}, one, R::Stock::HeaderElseGoods, "FSalePrice",
             R::Discount::Goods),
        rule("frmClientTime", "S_TimeList", R::Offer::Services, {}, one, R::Stock::None, {}, R::Discount::None),
        rule("frmServiceMainItem", "WX_ServiceItem", R::Offer::Services, {"FCostPrice"}, paidByCustomer, R::Stock::None,
             "FSalePrice", R::Discount::Goods),
        rule("frmPrizeMainItem", "WX_PrizeItem", R::Offer::Services, {"FCostPrice"}, paidByCustomer, R::Stock::None,
             "FSalePrice", R::Discount::Goods),
        rule("frmServiceMainGoods", "WX_ServiceGoods", R::Offer::StockGoods, {"FCostPrice"}, paidByCustomer,
             R::Stock::HeaderElseGoods, "FSalePrice", R::Discount::Goods),
        rule("frmPrizeMainGoods", "WX_PrizeGoods", R::Offer::StockGoods, {"FCostPrice"}, paidByCustomer,
             R::Stock::HeaderElseGoods, "FSalePrice", R::Discount::Goods),
        rule("frmFootMainItem", "WX_FootItem", R::Offer::Services, footNames, paidByCustomer, R::Stock::None, "FSalePrice",
             R::Discount::Goods),
        rule("frmFootMainGoods", "WX_FootGoods", R::Offer::StockGoods, footNames, paidByCustomer,
             R::Stock::HeaderElseGoodsElseNull, "FSalePrice", R::Discount::Goods),
        rule("frmStockInitMain", "C_StockInitList", R::Offer::StockGoods, {"FBarCode"}, one, R::Stock::Goods, "FBuyPrice",
             R::Discount::None),
        rule("frmStockMoveMain", "C_StockMoveList", R::Offer::StockGoods, {"FBarCode"}, one, R::Stock::None, "FBuyPrice",
             R::Discount::None),
        rule("frmStockLoseMain", "C_StockLoseList", R::Offer::StockGoods, {"FBarCode"}, one, R::Stock::Goods, "FBuyPrice",
             R::Discount::None),
    };
    // Extras beyond the table's columns are set here, by key.
    for (R& r : list) {
        if (r.callerKey == QLatin1String("frmSellSales")) r.selectAll = r.discountBox = true;
        if (r.callerKey == QLatin1String("frmStockInitMain")) {
            r.selectAll = true;
            // The blank line appended after a pick starts unaudited.
            r.blankLine = {{"FAuditing", 0}};
        }
        if (r.callerKey == QLatin1String("frmStockMoveMain")) r.headerFields = {"FInStockID", "FOutStockID"};
        if (r.callerKey == QLatin1String("frmStockLoseMain")) r.headerFields = {"FType"};
    }
    return list;
}
} // namespace

QString GoodsPickRule::offerCondition() const
{
    switch (offer) {
    // Services are goods with FProperty 0 (NULL counts as 0) and stock goods those with 1; Both
    // adds no filter. The condition expects the goods table under alias A.
    case Offer::Services: return QStringLiteral(" and coalesce(A.FProperty,0)=0 ");
    case Offer::StockGoods: return QStringLiteral(" and coalesce(A.FProperty,0)=1 ");
    case Offer::Both: break;
    }
    return {};
}

const QList<GoodsPickRule>& GoodsPick::rules()
{
    // Built once, on the first call.
    static const QList<GoodsPickRule> list = build();
    return list;
}

GoodsPickRule GoodsPick::ruleFor(const QString& callerKey)
{
    for (const GoodsPickRule& r : rules())
        if (r.callerKey == callerKey) return r;
    // An unknown key gives a default rule carrying only the key; values then copies just the four
    // base fields.
    GoodsPickRule r;
    r.callerKey = callerKey;
    return r;
}

QVariantMap GoodsPick::values(const GoodsPickRule& rule, const GoodsPickTarget& target, const QSqlRecord& goods,
                              const QVariant& dialogDiscount)
{
    // A NULL field, or one the record lacks, becomes an empty string rather than NULL.
    auto goodsValue = [&goods](const QString& f) { return goods.value(f).isNull() ? QVariant(QString()) : goods.value(f); };
    QVariantMap values;
    // These four are copied under every rule.
    for (const char* f : {"FGoodsID", "FGoodsCode", "FUnitID", "FColourID"}) values.insert(f, goodsValue(f));
    for (const QString& f : rule.goodsFields) values.insert(f, goodsValue(f));
    // Unit and colour names a line stores: the goods row carries only their keys.
    static const struct {
        const char *name, *list, *key;
    } names[] = {{"FChUnitName", "qryUnit", "FUnitID"}, {"FChColourName", "qryColour", "FColourID"}};
    for (const auto& n : names) {
        const QString name = QString::fromLatin1(n.name);
        // A name is looked up only when the rule copies it, the goods row has it blank and DM
        // exists.
        if (!rule.goodsFields.contains(name) || !isEmpty(goods.value(name)) || !DM) continue;
        const QVariant key = goods.value(QString::fromLatin1(n.key));
        if (isEmpty(key)) continue;
        // The name comes from the shared list by the goods row's key; no match gives an empty
        // string.
        const QVariant shown = DM->lookup(QString::fromLatin1(n.list)).lookup(key, name);
        values.insert(name, shown.isNull() ? QVariant(QString()) : shown);
    }
    // Header values are copied as given, for example the in and out stock of a move.
    for (const QString& f : rule.headerFields) values.insert(f, target.pickHeader(f));
    switch (rule.stock) {
    case GoodsPickRule::Stock::None: break;
    case GoodsPickRule::Stock::Goods: values.insert("FStockID", goodsValue("FStockID")); break;
    case GoodsPickRule::Stock::HeaderElseGoods:
    case GoodsPickRule::Stock::HeaderElseGoodsElseNull: {
        const QVariant header = target.pickHeader("FStockID");
        // A blank header stock falls back to the goods row: header blank and goods "02" gives
        // "02". Under ElseNull, both blank gives NULL instead of an empty string.
        QVariant stock = !isEmpty(header) ? header : goodsValue("FStockID");
        if (rule.stock == GoodsPickRule::Stock::HeaderElseGoodsElseNull && isEmpty(stock)) stock = QVariant();
        values.insert("FStockID", stock);
        break;
    }
    }
    // Fixed values go in after the goods fields, so they overwrite any field of the same name.
    for (auto it = rule.constants.begin(); it != rule.constants.end(); ++it) values.insert(it.key(), it.value());
    // Converted to a number; a NULL or missing price becomes 0.
    if (!rule.priceField.isEmpty()) values.insert("FPrice", goods.value(rule.priceField).toDouble());
    const QVariant box = target.pickDiscountBox();
    switch (rule.discount) {
    case GoodsPickRule::Discount::None: break;
    // A blank bill box leaves FDiscount out of the map, so the line keeps its current discount.
    case GoodsPickRule::Discount::BillBoxElseUnchanged:
        if (!isEmpty(box)) values.insert("FDiscount", box.toDouble());
        break;
    case GoodsPickRule::Discount::BillBoxElseGoods:
        // The box value is stored as typed, not converted; the fallback is the goods row's raw
        // FDiscount.
        values.insert("FDiscount", !isEmpty(box) ? box : goods.value("FDiscount"));
        break;
    case GoodsPickRule::Discount::Goods: values.insert("FDiscount", goods.value("FDiscount")); break;
    case GoodsPickRule::Discount::DialogBoxElseGoods:
        values.insert("FDiscount", !isEmpty(dialogDiscount) ? dialogDiscount : goods.value("FDiscount"));
        break;
    }
    return values;
}

void GoodsPick::writeAt(const GoodsPickRule& rule, GoodsPickTarget& target, int row, const QSqlRecord& goods,
                        const QVariant& dialogDiscount, bool blankLine)
{
    BillLineSet& lines = target.pickLines();
    // An out-of-range row such as −1 is replaced by the blank line ensureBlankLine returns.
    if (row < 0 || row >= lines.lineCount()) row = lines.ensureBlankLine();
    // The goods' name and unit show at once, without reading the goods list again.
    if (DM) {
        // Errors are ignored: remembering only feeds the display, and the line is written anyway.
        try {
            DM->lookup(QStringLiteral("qryGoodsInfo")).remember(goods);
        } catch (const DbError&) {
        }
    }
    lines.setValues(row, values(rule, target, goods, dialogDiscount));
    if (!blankLine) return;
    const int last = lines.lineCount() - 1;
    // A line is appended only when the last one is not blank, so repeated picks keep a single
    // trailing blank, which gets the rule's blankLine values.
    if (!lines.isBlank(last)) {
        const int blank = lines.appendLine();
        lines.setValues(blank, rule.blankLine);
    }
}

void GoodsPick::write(const GoodsPickRule& rule, GoodsPickTarget& target, const QSqlRecord& goods, const QVariant& dialogDiscount)
{
    BillLineSet& lines = target.pickLines();
    // Always fills the blank line ensureBlankLine returns, passing no blankLine argument, so
    // writeAt's default decides whether a trailing blank is added.
    writeAt(rule, target, lines.ensureBlankLine(), goods, dialogDiscount);
}
