#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class BillLineSet;
class BillSession;
struct BillKind;

// What a customer pays for a line of a sale (the counter, the wholesale sale, the count-card
// sale): the lowest of the goods' own discount, the member level's discount and a promotion
// in force on the bill's day (its goods line, or a "全部商品" promotion's header discount),
// for everyone or, for a member, for members. Then the spending band of a discount bill in
// force takes its discount off the lines no promotion priced, by their total.
//
// A line priced by the rule says why in FPriceFrom; a price or discount typed by hand is
// kept ("手工改价"), and so is a line from before the rule (no FPriceFrom). The shop turns
// the rule off with "自动计价" (Sys_Company.FAutoPrice).
namespace Pricing {

inline const QString kList = QStringLiteral("原价");
inline const QString kGoods = QStringLiteral("商品折扣");
inline const QString kMember = QStringLiteral("会员折扣");
inline const QString kBand = QStringLiteral("满额折扣");
inline const QString kPromotion = QStringLiteral("促销："); // followed by the theme
inline const QString kTyped = QStringLiteral("手工改价");
inline const QString kDefault = QStringLiteral("默认折扣"); // the wholesale bill's own box

// A price and a discount in per cent (0 or none = 100) and why.
struct Offer {
    double price = 0;
    QVariant discount;
    QString from;
    bool promotion = false;
    double unit() const;
};

// What competes for one goods item.
struct Candidates {
    double salePrice = 0;
    QVariant goodsDiscount;
    std::optional<double> level;       // the member level's discount; members only
    std::optional<Offer> promotion;    // the goods' own promotion line
    std::optional<Offer> allGoods;     // a "全部商品" promotion
};
// The lowest unit price; on a tie the goods' own, then the member level, then a promotion.
Offer lowest(const Candidates& c);

// The buyer: a member (any member but the walk-in "0") and the level's discount.
struct Buyer {
    bool member = false;
    double level = 100;
};
Buyer buyerOf(const QString& clientID);
Candidates candidatesFor(const QString& goodsID, const Buyer& buyer, const QDate& day);
// The band discount for a total of band-priced lines on a day; none when no band holds it.
std::optional<double> bandFor(double total, const QDate& day);
// "自动计价" of the shop.
bool enabled();

// Whether a line's FPriceFrom says the rule priced it (and may price it again).
bool isAuto(const QVariant& from);

// Prices every line of the set the rule owns, then the band. Lines that keep a hand-typed or
// older price keep it; their money is not touched.
void reprice(BillSession& bill, int set);
// Makes the kind's line set follow the rule: a line gets its price when it gets goods, a typed
// price or discount is kept, quantity, member and date changes price again. `moneyOnly`: the
// lines have no price column (count cards): the rule sets FAllMoney from the quantity.
void install(BillKind& kind, int set = 0, bool moneyOnly = false);

// Σ price × quantity of the lines with goods ("原价合计").
double listTotal(const BillLineSet& lines);
} // namespace Pricing
