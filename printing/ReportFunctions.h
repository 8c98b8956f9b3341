#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// User functions that templates may call by name, matched without regard to case. A function
// returns an invalid QVariant when it cannot compute a value; the text then shows the error marker.
namespace ReportFunctions {
using Function = std::function<QVariant(const QVariantList& args)>;

void add(const QString& name, Function function);
void remove(const QString& name);
// nullptr when no such function is registered.
const Function* find(const QString& name);

// "SmallTOBig": the amount (first argument, as a number) in Chinese capital numerals through
// `toUpper`. A value that is not a number or is negative cannot be converted.
void registerSmallToBig(std::function<QString(double)> toUpper);
} // namespace ReportFunctions
