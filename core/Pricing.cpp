/*
 * Prices sale lines by the automatic rule. reprice reads a per-bill cache (buyer, day, shop
 * switch, each goods item's candidates), picks the lowest offer for each line the rule owns,
 * totals the non-promotion lines to find a spending band, then writes price and discount (or money
 * for count cards) and the reason into FPriceFrom. install chains handlers onto a bill kind so
 * that goods, quantity, price, member and date changes and the normalise step all end in reprice.
 * The cache is a child object of the bill, so it goes when the bill does.
 */
#include "core/Pricing.h"

#include "core/BillKind.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/PromotionRules.h"

#include <QHash>
#include <cmath>

namespace {
const QString kFrom = QStringLiteral("FPriceFrom");
const QString kGoodsID = QStringLiteral("FGoodsID");
const QString kAmount = QStringLiteral("FAmount");
const QString kPrice = QStringLiteral("FPrice");
const QString kDiscount = QStringLiteral("FDiscount");
const QString kMoney = QStringLiteral("FAllMoney");

bool empty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
// A blank or zero discount counts as 100 per cent, that is no discount; 85 stays 85.
double percent(const QVariant& d) { return empty(d) || d.toDouble() == 0 ? 100.0 : d.toDouble(); }
bool discounts(double d) { return d > 0 && d < 100; }
// Rounds a combined discount to four decimals, so that 85 × 95 / 100 is stored as 80.75 without
// binary tail digits.
double tidy(double v) { return std::round(v * 10000.0) / 10000.0; }
double cents(double v) { return PromotionRules::twoDecimals(v).toDouble(); }

// What one sale knows while it is edited: the buyer, the day, the shop's setting and what
// each goods item may be sold at. Renewed when the bill, its member or its day changes.
class PriceCache : public QObject {
public:
    explicit PriceCache(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("pricingCache")); }
    QString billID, clientID;
    QDate day;
    bool on = false;
    Pricing::Buyer buyer;
    // Candidates per goods ID: reprice fills them lazily, and cacheOf clears them when the bill,
    // member or day changes.
    QHash<QString, Pricing::Candidates> goods;
};

PriceCache& cacheOf(BillSession& bill)
{
    auto* cache = bill.findChild<PriceCache*>(QStringLiteral("pricingCache"), Qt::FindDirectChildrenOnly);
    if (!cache) cache = new PriceCache(&bill);
    const QString billID = bill.billID();
    const QString clientID = bill.header(QStringLiteral("FClientID")).toString();
    QDate day = PromotionRules::dayOf(bill.header(QStringLiteral("FBillDate")));
    // A bill without a valid date is priced at the server's date, taken from the first ten
    // characters of its text.
    if (!day.isValid()) day = QDate::fromString(DM->GetServerDate().left(10), Qt::ISODate);
    // An empty bill ID always refreshes, so an unsaved bill rereads the switch and the buyer on
    // every call.
    if (cache->billID != billID || cache->clientID != clientID || cache->day != day || cache->billID.isEmpty()) {
        cache->billID = billID;
        cache->clientID = clientID;
        cache->day = day;
        cache->on = Pricing::enabled();
        cache->buyer = Pricing::buyerOf(clientID);
        cache->goods.clear();
    }
    return *cache;
}

QString withBand(const QString& from)
{
    // A list-price line that gets banded reads only 满额折扣; any other line keeps its reason, as in
    // "会员折扣，满额折扣".
    if (from == Pricing::kList) return Pricing::kBand;
    return from + QStringLiteral("，") + Pricing::kBand;
}

void computeMoney(BillSession& bill, int set, BillLineSet& lines, int row, bool moneyOnly)
{
    // A money-only set already had FAllMoney written directly, so the kind's own money calculation
    // is skipped.
    if (moneyOnly) return;
    const LineSetKind& k = bill.lineKind(set);
    if (k.lineMoney) k.lineMoney(bill, lines, row);
}

bool moneyOnlySet(const BillLineSet& lines) { return lines.fieldIndex(kPrice) < 0; }
} // namespace

// Price × discount / 100, with a blank or zero discount read as 100: 50 at 80 gives 40, and 50
// with none gives 50.
double Pricing::Offer::unit() const { return price * percent(discount) / 100.0; }

Pricing::Offer Pricing::lowest(const Candidates& c)
{
    const double goodsDiscount = percent(c.goodsDiscount);
    // The goods' own price starts as the best offer; it is labelled 原价 unless its discount really
    // lowers the price.
    Offer best{c.salePrice, c.goodsDiscount, discounts(goodsDiscount) ? kGoods : kList, false};
    auto consider = [&best](const Offer& o) {
        // A later offer must be lower by more than a tiny margin, so a tie keeps the earlier one.
        // With sale price 100, goods 90, level 85 and a promotion price of 80, the units are 90,
        // 85 and 80, and the promotion wins.
        if (o.unit() < best.unit() - 1e-9) best = o;
    };
    if (c.level && discounts(*c.level)) consider(Offer{c.salePrice, *c.level, kMember, false});
    if (c.promotion) consider(*c.promotion);
    if (c.allGoods) {
        Offer all = *c.allGoods;
        all.price = c.salePrice;
        consider(all);
    }
    return best;
}

Pricing::Buyer Pricing::buyerOf(const QString& clientID)
{
    Buyer b;
    // An empty ID or the walk-in "0" is not a member, and neither is an ID without a client row.
    if (clientID.isEmpty() || clientID == QLatin1String("0")) return b;
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("select T.FDiscount from Bs_ClientInfo A left join Bs_ClientType T on A.FTypeID=T.FTypeID where A.FClientID=?"),
        {clientID});
    if (rows.isEmpty()) return b;
    b.member = true;
    // The left join keeps a client that has no type: that client is a member at level 100, which
    // means no discount.
    b.level = percent(rows.first().value(0));
    return b;
}

Pricing::Candidates Pricing::candidatesFor(const QString& goodsID, const Buyer& buyer, const QDate& day)
{
    Candidates c;
    const QList<QSqlRecord> goods =
        DM->OpenSQL(QStringLiteral("select FSalePrice, FDiscount from Bs_GoodsInfo where FGoodsID=?"), {goodsID});
    if (!goods.isEmpty()) {
        c.salePrice = goods.first().value(0).toDouble();
        c.goodsDiscount = goods.first().value(1);
    }
    if (buyer.member) c.level = buyer.level;
    const QString from = day.toString(Qt::ISODate), until = day.addDays(1).toString(Qt::ISODate);
    // A member matches lines for everyone and lines for members; any other buyer matches only
    // lines for everyone.
    const QString members = buyer.member ? QStringLiteral("会员") : QStringLiteral("全部");
    // The newest promotion line of the goods for the buyer (a line without a kind is for everyone).
    const QList<QSqlRecord> line = DM->OpenSQL(
        QStringLiteral("select A.FPrice, coalesce(A.FDiscount,100), B.FName from S_SalesList A "
                       "join S_SalesMain B on A.FBillID=B.FBillID "
                       "where A.FGoodsID=? and coalesce(A.FType,'全部') in ('全部', ?) and coalesce(B.FIsAll,0)=0 "
                       "and B.FFirstDate<? and B.FEndDate>=? "
                       "order by B.FBillDate desc, B.FMakeTime desc, A.FListID desc"),
        {goodsID, members, until, from});
    if (!line.isEmpty())
        c.promotion = Offer{line.first().value(0).toDouble(), line.first().value(1).toDouble(),
                            kPromotion + line.first().value(2).toString(), true};
    const QList<QSqlRecord> all = DM->OpenSQL(
        QStringLiteral("select FDiscount, FName from S_SalesMain where coalesce(FIsAll,0)=1 and FFirstDate<? and FEndDate>=? "
                       "and coalesce(FDiscount,0)>0 order by FBillDate desc, FMakeTime desc"),
        {until, from});
    if (!all.isEmpty())
        c.allGoods = Offer{c.salePrice, all.first().value(0).toDouble(), kPromotion + all.first().value(1).toString(), true};
    return c;
}

std::optional<double> Pricing::bandFor(double total, const QDate& day)
{
    if (total <= 0) return std::nullopt;
    return PromotionRules::bandDiscountFor(cents(total), day);
}

bool Pricing::enabled()
{
    const QString v = DM->QueryValue(QStringLiteral("select coalesce(FAutoPrice,1) from Sys_Company"));
    // No company row or no value leaves the rule on; only "0" turns it off.
    return v.isEmpty() || v != QLatin1String("0");
}

bool Pricing::isAuto(const QVariant& from)
{
    const QString f = from.toString();
    if (f.isEmpty()) return false;
    // This is a prefix match, so "促销：" with any theme counts. 手工改价, 默认折扣 and an empty reason do
    // not count, and reprice leaves those lines alone.
    for (const QString& p : {kList, kGoods, kMember, kBand, kPromotion})
        if (f.startsWith(p)) return true;
    return false;
}

void Pricing::reprice(BillSession& bill, int set)
{
    if (!bill.isEditing()) return;
    PriceCache& cache = cacheOf(bill);
    if (!cache.on) return;
    BillLineSet& lines = bill.lines(set);
    const bool moneyOnly = moneyOnlySet(lines);

    struct Priced {
        int row;
        Offer offer;
    };
    QList<Priced> priced;
    // Summed over all rule-owned lines before any line is written, because the band depends on the
    // whole total.
    long double bandBase = 0;
    for (int r = 0; r < lines.lineCount(); ++r) {
        if (lines.isBlank(r) || !isAuto(lines.value(r, kFrom))) continue;
        const QString goodsID = lines.value(r, kGoodsID).toString();
        auto it = cache.goods.find(goodsID);
        if (it == cache.goods.end()) it = cache.goods.insert(goodsID, candidatesFor(goodsID, cache.buyer, cache.day));
        const Offer o = lowest(*it);
        priced << Priced{r, o};
        // Promotion-priced lines neither join the band total nor take its discount.
        if (!o.promotion) bandBase += o.unit() * lines.value(r, kAmount).toDouble();
    }
    const std::optional<double> band = bandFor(static_cast<double>(bandBase), cache.day);
    const bool banded = band && discounts(*band);

    for (const Priced& p : priced) {
        Offer o = p.offer;
        if (banded && !o.promotion) {
            // The band multiplies the line's discount: a member's 85 under a band of 95 becomes
            // 80.75, and a blank discount becomes 95.
            o.discount = tidy(percent(o.discount) * *band / 100.0);
            o.from = withBand(o.from);
        }
        if (moneyOnly) {
            lines.setValue(p.row, kMoney, o.unit() * lines.value(p.row, kAmount).toDouble());
        } else {
            lines.setValue(p.row, kPrice, o.price);
            lines.setValue(p.row, kDiscount, o.discount);
        }
        lines.setValue(p.row, kFrom, o.from);
        computeMoney(bill, set, lines, p.row, moneyOnly);
    }
}

void Pricing::install(BillKind& kind, int set, bool moneyOnly)
{
    LineSetKind& k = kind.lineSets[set];
    const QStringList typed = moneyOnly ? QStringList{kMoney} : QStringList{kPrice, kDiscount};
    const QStringList reprices = {kGoodsID, kAmount, kPrice, kDiscount, kMoney};

    auto previous = k.lineChanged;
    k.lineChanged = [previous, set, moneyOnly, reprices](BillSession& bill, BillLineSet& lines, int row, const QString& field) {
        // Each handler calls the one it replaces first, so earlier hooks and repeated installs
        // keep working.
        if (previous) previous(bill, lines, row, field);
        // A negative row reprices whatever the field is; a change to a row outside these fields
        // does nothing.
        if (row >= 0 && !reprices.contains(field, Qt::CaseInsensitive)) return;
        // New goods on a filled line: mark how the line is priced before repricing, and do nothing
        // when the rule is off.
        if (row >= 0 && field.compare(kGoodsID, Qt::CaseInsensitive) == 0 && !lines.isBlank(row)) {
            if (!cacheOf(bill).on) return;
            const QVariant box = bill.pickDiscountBox();
            if (!moneyOnly && !empty(box)) {
                // The wholesale bill's default discount is the clerk's own choice for the line.
                lines.setValue(row, kFrom, kDefault);
                // 默认折扣 is not an automatic reason, so the reprice below leaves this discount
                // alone.
                lines.setValue(row, kDiscount, box.toDouble());
                computeMoney(bill, set, lines, row, moneyOnly);
            } else {
                // 原价 makes the line rule-owned, so the reprice below prices it.
                lines.setValue(row, kFrom, kList);
            }
        }
        // The whole set is repriced, since a change to one line moves the band total for all
        // lines.
        reprice(bill, set);
    };
    auto previousTyped = k.lineTyped;
    k.lineTyped = [previousTyped, typed](BillSession& bill, BillLineSet& lines, int row, const QString& field) {
        if (previousTyped) previousTyped(bill, lines, row, field);
        if (row < 0 || lines.isBlank(row) || !typed.contains(field, Qt::CaseInsensitive)) return;
        // Only a rule-owned line becomes 手工改价; a 默认折扣 line or an older line keeps its reason.
        if (isAuto(lines.value(row, kFrom))) lines.setValue(row, kFrom, kTyped);
    };
    auto previousHeader = kind.headerChanged;
    kind.headerChanged = [previousHeader, set](BillSession& bill, const QString& field) {
        if (previousHeader) previousHeader(bill, field);
        if (field.compare(QStringLiteral("FClientID"), Qt::CaseInsensitive) == 0
            || field.compare(QStringLiteral("FBillDate"), Qt::CaseInsensitive) == 0)
            reprice(bill, set);
    };
    // The bill is saved at the prices the rule gives now (a promotion may have ended).
    auto previousNormalise = kind.normalise;
    kind.normalise = [previousNormalise, set](BillSession& bill) {
        if (previousNormalise) previousNormalise(bill);
        reprice(bill, set);
    };
}

double Pricing::listTotal(const BillLineSet& lines)
{
    long double sum = 0;
    for (int r = 0; r < lines.lineCount(); ++r)
        if (!lines.isBlank(r)) sum += lines.value(r, kPrice).toDouble() * lines.value(r, kAmount).toDouble();
    return static_cast<double>(sum);
}
