#pragma once
#include <QString>
#include <QVariant>

// Display masks of printed values.
//  Numbers: "#,0.00元;-#,0.00元" — sections for positive;negative;zero, '0' a digit always shown,
//  '#' a digit shown when significant, ',' thousands separators, '.' the decimal point, other
//  characters and quoted text printed as they are.
//  Dates and moments: Qt notation, "yyyy-MM-dd", "yyyy年M月d日", "yyyy-MM-dd HH:mm".
namespace DisplayMask {
QString format(const QVariant& value, const QString& mask);
QString formatNumber(double value, const QString& mask);
bool isDateMask(const QString& mask);
// Plain text of a value with no mask: whole doubles without ".0", dates as yyyy-MM-dd.
QString plain(const QVariant& value);
} // namespace DisplayMask
