#pragma once
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class BillLineSet;

// What a window offers the goods dialog when the dialog writes chosen goods into its lines.
// Bill windows implement it; the dialog finds its caller through it, not by window name.
class GoodsPickTarget {
public:
    virtual ~GoodsPickTarget() = default;
    virtual BillLineSet& pickLines() = 0;
    // A header value of the calling bill (FStockID, FType, FInStockID, FOutStockID).
    virtual QVariant pickHeader(const QString& field) const = 0;
    // The bill's own default-discount box; invalid or empty when it has none or it is empty.
    virtual QVariant pickDiscountBox() const { return {}; }
};

// How the goods dialog fills a line for one caller key: one row of a table.
struct GoodsPickRule {
    enum class Offer { StockGoods, Services, Both };
    enum class Stock { None, Goods, HeaderElseGoods, HeaderElseGoodsElseNull };
    enum class Discount { None, BillBoxElseUnchanged, BillBoxElseGoods, Goods, DialogBoxElseGoods };

    QString callerKey;
    QString lineTable;
    Offer offer = Offer::StockGoods;
    QStringList goodsFields;      // further fields copied from the goods row (FBarCode, FCostPrice, FGoodsName …)
    QVariantMap constants;        // FAmount 1, FType "客付" …
    Stock stock = Stock::None;
    QStringList headerFields;     // copied from the caller's header (FType, FInStockID, FOutStockID)
    QString priceField;           // goods price copied into FPrice; empty = none
    Discount discount = Discount::None;
    QVariantMap blankLine;        // values of the blank line appended after the pick
    bool selectAll = false;       // the dialog shows "全选"
    bool discountBox = false;     // the dialog shows its own discount box

    // The condition narrowing the goods offered (on the alias A of Bs_GoodsInfo).
    QString offerCondition() const;
};

namespace GoodsPick {
const QList<GoodsPickRule>& rules();
// The rule of a caller key; the stock-goods default for an unknown key.
GoodsPickRule ruleFor(const QString& callerKey);
// The values one goods row puts into a line by the rule.
QVariantMap values(const GoodsPickRule& rule, const GoodsPickTarget& target, const QSqlRecord& goods,
                   const QVariant& dialogDiscount = {});
// Writes one goods row into line `row` of the caller: a blank line is filled, a filled one
// gets the new goods; then, when `blankLine`, a new blank line follows a last line that has
// goods. The one rule of code entry and of the goods selector. `dialogDiscount` is the
// dialog's own box.
void writeAt(const GoodsPickRule& rule, GoodsPickTarget& target, int row, const QSqlRecord& goods,
             const QVariant& dialogDiscount = {}, bool blankLine = true);
// writeAt on the caller's blank last line.
void write(const GoodsPickRule& rule, GoodsPickTarget& target, const QSqlRecord& goods,
           const QVariant& dialogDiscount = {});
} // namespace GoodsPick
