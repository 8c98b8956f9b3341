#include "core/MoneyToUpper.h"

#include <cmath>

namespace {

// Rounds half up to one decimal place on the decimal text, so that 0.25 and 1.15 round up
// as a cashier expects.
QString toTenths(double value)
{
    QString s = QString::number(value, 'f', 10);
    const int dot = s.indexOf('.');
    const bool up = s.at(dot + 2) >= QLatin1Char('5');
    s.truncate(dot + 2);
    if (!up) return s;
    for (int i = s.size() - 1; i >= 0; --i) {
        if (s.at(i) == QLatin1Char('.')) continue;
        if (s.at(i) != QLatin1Char('9')) {
            s[i] = QChar(s.at(i).unicode() + 1);
            return s;
        }
        s[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + s;
}

} // namespace

QString MoneyToUpper(double amount)
{
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Units of the places -1 (tenths) to 11.
    static const QString units = QStringLiteral("角元拾佰仟万拾佰仟亿十佰仟");

    if (!std::isfinite(amount)) return {};
    const QString text = toTenths(std::fabs(amount));
    if (text.indexOf('.') > 12) return {};

    QString result;
    bool nonZero = false;
    int place = -1;
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) continue;
        const int digit = c.digitValue();
        nonZero = nonZero || digit != 0;
        const QChar numeral = numerals.at(digit);
        if (digit == 0 && place == 1)
            result.prepend(numeral);
        else
            result.prepend(QString(numeral) + units.at(place + 1));
        ++place;
    }
    if (amount < 0 && nonZero) result.prepend(QStringLiteral("负"));
    return result;
}
