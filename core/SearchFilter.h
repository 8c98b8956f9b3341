#pragma once
#include "database/Database.h"

#include <QStringList>

// A search box's condition: " And (code like %text% Or name like %text%)" with the text
// bound, so a quote is searched for and never executed; "%" and "_" keep their pattern
// meaning. Empty text gives no condition.
struct SearchFilter {
    QString sql;
    Params params;

    static SearchFilter like(const Dialect& dialect, const QStringList& columns, const QString& text);
    SearchFilter& operator+=(const SearchFilter& other);
    // " And column=?" with the value bound.
    static SearchFilter equals(const QString& column, const QVariant& value);
    static SearchFilter raw(const QString& sql) { return {sql, {}}; }
};
