/*
 * Holds the decimal places of the company's quantities, prices and amounts and which columns
 * follow which, read from Sys_Company and Sys_DigSet by load(). One process-wide copy, replaced
 * through setCurrent(), is what current() hands out, and generation() counts the replacements so
 * holders can notice a change. places() looks a column up by table and field or by field alone,
 * and round() and text() apply the result.
 */
#include "database/DecimalPlaces.h"

#include "database/Schema.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Keys ignore case: ("Bs_Goods","FPrice") and ("bs_goods","fprice") both give "bs_goods.fprice".
QString keyOf(const QString& table, const QString& field) { return (table + '.' + field).toLower(); }

DecimalPlaces& running()
{
    static DecimalPlaces places;
    return places;
}
int runningGeneration = 0;
}

const DecimalPlaces& DecimalPlaces::current() { return running(); }

void DecimalPlaces::setCurrent(const DecimalPlaces& places)
{
    running() = places;
    ++runningGeneration;
}

int DecimalPlaces::generation() { return runningGeneration; }

DecimalPlaces DecimalPlaces::load(Database& db)
{
    DecimalPlaces d;
    const QList<QSqlRecord> company =
        db.rows(QStringLiteral("SELECT FAmountDig,FPriceDig,FMoneyDig FROM Sys_Company"));
    if (!company.isEmpty()) {
        // Without a company row the defaults of 2 stay; a NULL column gives 2, other values are
        // held to 0..5, so 7 becomes 5 and -1 becomes 0.
        auto clampDig = [](const QVariant& v) { return v.isNull() ? 2 : std::clamp(v.toInt(), 0, 5); };
        d.m_amount = clampDig(company.first().value(0));
        d.m_price = clampDig(company.first().value(1));
        d.m_money = clampDig(company.first().value(2));
    }
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT FTableName,FFieldName,FType FROM Sys_DigSet")))
        if (!r.value(0).toString().isEmpty() && !r.value(1).toString().isEmpty()) {
            const int type = r.value(2).toInt();
            d.m_types.insert(keyOf(r.value(0).toString(), r.value(1).toString()), type);
            const QString field = r.value(1).toString().toLower();
            const auto it = d.m_fieldTypes.constFind(field);
            // A field listed in several tables keeps its type only while all rows agree: types 2,
            // 2 give 2, but 2 then 3 gives 0, and a later 2 stays 0 because it is compared with 0.
            d.m_fieldTypes.insert(field, it == d.m_fieldTypes.constEnd() || *it == type ? type : 0);
        }
    return d;
}

int DecimalPlaces::typeByName(const QString& field)
{
    // The order decides mixed names: FDiscountPrice gets Fixed2, FPriceMoney gets Price,
    // FMoneyAmount gets Amount.
    if (field.contains(QLatin1String("Discount"), Qt::CaseInsensitive)) return Fixed2;
    if (field.contains(QLatin1String("Price"), Qt::CaseInsensitive)) return Price;
    if (field.contains(QLatin1String("Money"), Qt::CaseInsensitive)) return Amount;
    if (field.contains(QLatin1String("Amount"), Qt::CaseInsensitive)) return Quantity;
    return 0;
}

void DecimalPlaces::completeRows(Database& db)
{
    // Runs only while Sys_DigSet is empty, so rows edited later are never overwritten or added to.
    if (db.exists(QStringLiteral("SELECT 1 FROM Sys_DigSet"))) return;
    static const QStringList prefixes = {QStringLiteral("Bs_"), QStringLiteral("B_"), QStringLiteral("S_"),
                                         QStringLiteral("C_"), QStringLiteral("WX_")};
    for (const TableDef& t : Schema::instance().tables()) {
        if (std::none_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return t.name.startsWith(p); }))
            continue;
        for (const ColumnDef& c : t.columns) {
            // Only real columns in tables whose names start with one of the prefixes
            // (case-sensitive) get a row, and only when typeByName finds a type.
            if (c.type != ColType::Real) continue;
            const int type = typeByName(c.name);
            if (type)
                db.exec(QStringLiteral("INSERT INTO Sys_DigSet(FTableName,FFieldName,FType) VALUES(?,?,?)"),
                        {t.name, c.name, type});
        }
    }
}

int DecimalPlaces::placesOf(Type type) const
{
    switch (type) {
    case Quantity: return m_amount;
    case Price: return m_price;
    case Amount: return m_money;
    case Fixed2: return 2;
    }
    // Reached only for values outside the enum.
    return -1;
}

int DecimalPlaces::places(const QString& table, const QString& field) const
{
    if (table.isEmpty()) return placesOfField(field);
    const int type = m_types.value(keyOf(table, field), 0);
    // Unlisted columns (0) and types outside 1..4 give -1.
    return type >= Quantity && type <= Fixed2 ? placesOf(Type(type)) : -1;
}

int DecimalPlaces::placesOfField(const QString& field) const
{
    const int type = m_fieldTypes.value(field.toLower(), 0);
    return type >= Quantity && type <= Fixed2 ? placesOf(Type(type)) : -1;
}

double DecimalPlaces::roundTo(double value, int places)
{
    if (places < 0 || !std::isfinite(value)) return value;
    const double scale = std::pow(10.0, places);
    // A nudge of a few ulps keeps 2.675 (stored as 2.67499…) rounding to 2.68.
    const double scaled = value * scale;
    // The nudge grows with the scaled value, so it lifts only results lying just under a half;
    // copysign makes negatives mirror positives, so -2.675 gives -2.68.
    return std::round(scaled + std::copysign(std::abs(scaled) * 4 * std::numeric_limits<double>::epsilon(), scaled)) / scale;
}

double DecimalPlaces::round(const QString& table, const QString& field, double value) const
{
    return roundTo(value, places(table, field));
}

QString DecimalPlaces::text(const QString& table, const QString& field, double value) const
{
    const int p = places(table, field);
    // Unlisted columns show up to 15 significant digits, so 0.1 prints as 0.1 rather than its full
    // binary expansion.
    if (p < 0) return QString::number(value, 'g', 15);
    return QString::number(roundTo(value, p), 'f', p);
}
