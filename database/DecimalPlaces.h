#pragma once
#include "database/Database.h"

#include <QHash>
#include <QString>

// Decimal places of the columns Sys_DigSet lists: quantities, prices and amounts follow the
// company's FAmountDig, FPriceDig and FMoneyDig; type 4 always two places. Values are rounded
// where they are typed and shown; what is stored is never rounded away.
class DecimalPlaces {
public:
    enum Type { Quantity = 1, Price = 2, Amount = 3, Fixed2 = 4 };

    static DecimalPlaces load(Database& db);
    // Fills Sys_DigSet from the declared bill and master tables where it has no rows yet.
    static void completeRows(Database& db);
    // The type a column would get by its name; 0 when none.
    static int typeByName(const QString& field);

    // The places the running program shows and takes: loaded with the company values (at
    // login and whenever the settings are saved); `generation` rises with every change.
    static const DecimalPlaces& current();
    static void setCurrent(const DecimalPlaces& places);
    static int generation();

    // -1 when the column follows no setting. Without a table the field name decides, when every
    // table listing that name gives it the same type (query results, joined lists).
    int places(const QString& table, const QString& field) const;
    int placesOfField(const QString& field) const;
    int placesOf(Type type) const;
    // Rounded half away from zero at the column's places; unchanged when it has none.
    double round(const QString& table, const QString& field, double value) const;
    QString text(const QString& table, const QString& field, double value) const;
    static double roundTo(double value, int places);

private:
    int m_amount = 2, m_price = 2, m_money = 2;
    QHash<QString, int> m_types; // "table.field" (lower case) -> type
    QHash<QString, int> m_fieldTypes; // "field" (lower case) -> type; 0 when tables disagree
};
