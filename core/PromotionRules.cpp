/*
 * Holds the bill-independent rules shared by the promotion, band and voucher windows. They cover
 * the shop's rounding, reading a day, and keeping a promotion line's price, discount and promotion
 * price consistent. They also find the promotion or band in force by taking the newest bill whose
 * period covers the day, and tidy band and face-value lines.
 */
#include "core/PromotionRules.h"

#include "core/BillSession.h"
#include "core/DataModule.h"

#include <QDateTime>
#include <cmath>

namespace {
bool empty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

void setNumber(BillLineSet& lines, int row, const QString& field, const QString& text)
{
    // Values pass through text, so the stored number is already rounded to the shop's two
    // decimals.
    lines.setValue(row, field, text.toDouble());
}
} // namespace

QString PromotionRules::twoDecimals(double v)
{
    // Products like 24.69 × 50 / 100 land just below the half in binary; the shop reads
    // them as the decimal half and rounds it up.
    const long double scaled = static_cast<long double>(v) * 100.0L;
    // The nudge is in cent units and points away from zero. 24.69 × 50 / 100 is 12.3449… in
    // binary, scaled to 1234.4999…; with the nudge it rounds to 1235, printed as "12.35".
    const long double nudge = scaled >= 0 ? 1e-7L : -1e-7L;
    const long double cents = std::round(scaled + nudge);
    QString s = QString::number(static_cast<double>(cents / 100.0L), 'f', 2);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    // A tiny negative such as -0.004 rounds to "-0.00", is stripped to "-0" and is shown as 0.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QDate PromotionRules::dayOf(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    // Text keeps only its first ten characters, so a date-time string yields its date; text that
    // does not parse gives an invalid date.
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

void PromotionRules::priceChanged(BillLineSet& lines, int row, const QString& field)
{
    const QString price = QStringLiteral("FPrice"), discount = QStringLiteral("FDiscount"),
                  sales = QStringLiteral("FSalesPrice");
    if (field.compare(price, Qt::CaseInsensitive) == 0 || field.compare(discount, Qt::CaseInsensitive) == 0) {
        // A blank price is written as 0 first, so the line always shows a number.
        if (empty(lines.value(row, price))) lines.setValue(row, price, 0.0);
        const double p = lines.value(row, price).toDouble();
        const QVariant d = lines.value(row, discount);
        // A zero discount means none: price 80 with discount 75 gives 60, and with 0 gives 80.
        if (!empty(d) && d.toDouble() != 0)
            setNumber(lines, row, sales, twoDecimals(d.toDouble() * p / 100));
        else
            setNumber(lines, row, sales, twoDecimals(p));
    } else if (field.compare(sales, Qt::CaseInsensitive) == 0) {
        if (empty(lines.value(row, price))) lines.setValue(row, price, 0.0);
        if (empty(lines.value(row, sales))) lines.setValue(row, sales, 0.0);
        const double p = lines.value(row, price).toDouble();
        const double s = lines.value(row, sales).toDouble();
        // In reverse, price 80 and promotion price 60 give discount 75.
        if (p != 0 && s != 0)
            setNumber(lines, row, discount, twoDecimals(s / p * 100));
        else
            lines.setValue(row, discount, 0.0);
    }
}

std::optional<PromotionRules::Promotion> PromotionRules::promotionFor(const QString& goodsID, const QString& type,
                                                                      const QString& type1, const QDate& day)
{
    // By day: the period holds the day when it starts before the next day and ends on it or later.
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("select A.FPrice, coalesce(A.FDiscount,100) as FDiscount from S_SalesList A "
                       "left join S_SalesMain B on A.FBillID=B.FBillID "
                       "where A.FGoodsID=? and (coalesce(A.FType,'全部')=? or coalesce(A.FType,'全部')=?) "
                       "and B.FFirstDate<? and B.FEndDate>=? "
                       "order by B.FBillDate desc, B.FMakeTime desc, A.FListID desc"),
        {goodsID, type, type1, day.addDays(1).toString(Qt::ISODate), day.toString(Qt::ISODate)});
    if (rows.isEmpty()) return std::nullopt;
    return Promotion{rows.first().value(0).toDouble(), rows.first().value(1).toDouble()};
}

std::optional<double> PromotionRules::bandDiscountFor(double amount, const QDate& day)
{
    // The amount is bound twice, once for each band edge, and both edges are inclusive; where
    // bands overlap, the newest band bill wins.
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("select A.FDiscount from S_DiscountList A join S_DiscountMain B on A.FBillID=B.FBillID "
                       "where A.FFirstMoney<=? and A.FEndMoney>=? and B.FFirstDate<? and B.FEndDate>=? "
                       "order by B.FBillDate desc, B.FMakeTime desc, A.FListID desc"),
        {amount, amount, day.addDays(1).toString(Qt::ISODate), day.toString(Qt::ISODate)});
    if (rows.isEmpty()) return std::nullopt;
    return rows.first().value(0).toDouble();
}

QString PromotionRules::faceValueText(const BillLineSet& money)
{
    QStringList parts;
    for (int r = 0; r < money.lineCount(); ++r) {
        const QVariant v = money.value(r, QStringLiteral("FMoney"));
        if (empty(v)) continue;
        // 'g' with 15 digits prints 50 as "50" and 12.5 as "12.5", without padding zeros.
        parts << QString::number(v.toDouble(), 'g', 15) + QStringLiteral(" 元");
    }
    return parts.join(QStringLiteral(", "));
}

bool PromotionRules::addBand(BillSession& bill)
{
    if (!bill.isEditing()) return false;
    BillLineSet& bands = bill.lines(0);
    // An empty set just gets its first line. Otherwise the last line must have all three values,
    // so blank entry lines never pile up.
    const int last = bands.lineCount() - 1;
    if (last >= 0) {
        for (const char* f : {"FFirstMoney", "FEndMoney", "FDiscount"})
            if (empty(bands.value(last, QString::fromLatin1(f)))) return false;
    }
    bands.appendLine();
    return true;
}

int PromotionRules::filledLines(const BillSession& bill, int set)
{
    const BillLineSet& lines = bill.lines(set);
    int n = 0;
    for (int r = 0; r < lines.lineCount(); ++r)
        if (!lines.isBlank(r)) ++n;
    return n;
}

void PromotionRules::dropInnerBlankLines(BillSession& bill, int set)
{
    BillLineSet& lines = bill.lines(set);
    // Starts at the second-to-last line so the trailing entry line stays, and walks backwards so a
    // removal never shifts a row not yet visited.
    for (int r = lines.lineCount() - 2; r >= 0; --r)
        if (lines.isBlank(r)) lines.removeLine(r);
}
