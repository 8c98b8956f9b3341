#pragma once
#include <QList>
#include <QStringList>
#include <QVariantList>

// Rows of a procedure: field names and values in that order.
struct ProcedureRows {
    QStringList fields;
    QList<QVariantList> rows;

    // Field look-ups ignore case (PostgreSQL folds names).
    int field(const QString& name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QVariant value(int row, const QString& name) const { return rows.value(row).value(field(name)); }
};
