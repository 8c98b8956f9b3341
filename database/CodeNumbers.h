#pragma once
#include <QStringList>

// How visible codes and bill numbers look. Bill tables have a prefix of their own, so that
// bill IDs stay unique across all bill tables: prefix + yyyymmdd + sequence of the day.
// Master tables get a zero-padded running number in their code column.
namespace CodeNumbers {
QString billPrefix(const QString& table);     // empty for tables that are not bills
QStringList billTables();                     // the tables that have a prefix (lower case)
QString codeColumn(const QString& table, const QString& field); // column a flag-1 code is stored in
} // namespace CodeNumbers
