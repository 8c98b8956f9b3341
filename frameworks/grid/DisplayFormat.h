#pragma once
#include <QString>

// Number display formats of the grids: sections "positive;negative;zero", digit
// placeholders 0 (always) and # (when needed), "," for thousands, other characters and
// quoted text as they are ("%" included: rates are held in percent).
namespace DisplayFormat {
QString apply(const QString& pattern, double value);
// The same format in spreadsheet notation, for exported cells.
QString toSpreadsheet(const QString& pattern);
} // namespace DisplayFormat
