#pragma once
#include <QString>
#include <QVariant>

// Number display formats of the grids: sections "positive;negative;zero", digit
// placeholders 0 (always) and # (when needed), "," for thousands, other characters and
// quoted text as they are ("%" included: rates are held in percent).
namespace DisplayFormat {
QString apply(const QString& pattern, double value);
// The pattern with `places` decimals in every section that shows decimals: fixed ("0.00")
// stay fixed, optional ("0.##") stay optional; a section of whole numbers stays whole.
QString withPlaces(const QString& pattern, int places);
// The format of a column that declares none but follows the decimal places: up to `places`.
QString upToPlaces(int places);
// The places a value of `field` shown with `pattern` follows: the field's where the shop's
// decimal-place list names it, else the money or quantity places for those formats; -1: none.
int placesFor(const QString& field, const QString& pattern);
// `value` of `field` as a grid column with `pattern` shows it (labels beside the grids).
QString applyFor(const QString& field, const QString& pattern, double value);
// The same format in spreadsheet notation, for exported cells.
QString toSpreadsheet(const QString& pattern);
// Whether a cell value is a number (sorted and exported as one).
bool isNumber(const QVariant& v);
} // namespace DisplayFormat
