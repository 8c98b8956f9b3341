#pragma once
#include <QVariant>

// Line money: price × quantity × discount / 100 when a discount is set and not 0, else
// price × quantity. Worked out in extended precision and never rounded.
inline double LineMoney(const QVariant& price, const QVariant& amount, const QVariant& discount)
{
    const long double p = price.toDouble();
    const long double a = amount.toDouble();
    const long double d = discount.isNull() ? 0.0L : static_cast<long double>(discount.toDouble());
    return static_cast<double>(d != 0.0L ? p * a * d / 100.0L : p * a);
}
