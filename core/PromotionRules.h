#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class BillLineSet;
class BillSession;

// The rules of promotions, discount bands and cash vouchers that do not need a window.
namespace PromotionRules {
// A number as the shop writes prices: at most two decimals, halves away from zero, no
// trailing zeros ("0.##"): 10.989 → "10.99", 102.0 → "102".
QString twoDecimals(double v);
// Day of a stored or typed date (date-time, date or "yyyy-mm-dd…" text); invalid when empty.
QDate dayOf(const QVariant& v);

// A promotion line's price, discount or promotion price changed: the other side follows.
// Price or discount → promotion price = price × discount / 100 (no discount: the price);
// promotion price → discount = promotion price / price × 100 (0 when either is 0).
void priceChanged(BillLineSet& lines, int row, const QString& field);

// The promotion of one goods on a day for up to two customer kinds ("全部", "会员"): the
// line of the most recent promotion whose period holds the day (latest bill date, then make
// time, then line number). A line without a kind counts as "全部", without a discount as 100.
struct Promotion {
    double price = 0;
    double discount = 100;
};
std::optional<Promotion> promotionFor(const QString& goodsID, const QString& type, const QString& type1, const QDate& day);

// The discount of the newest band bill whose period holds the day and whose band holds the
// amount (first ≤ amount ≤ end); none when no band applies.
std::optional<double> bandDiscountFor(double amount, const QDate& day);

// The face values of a voucher as printed: "50 元, 100 元".
QString faceValueText(const BillLineSet& money);

// "增加" on the band lines: appends a band when the last one has its three values.
bool addBand(BillSession& bill);
// Bands or face values that are filled (the trailing entry line does not count).
int filledLines(const BillSession& bill, int set);
// Removes entry lines left empty between filled ones.
void dropInnerBlankLines(BillSession& bill, int set);
} // namespace PromotionRules
