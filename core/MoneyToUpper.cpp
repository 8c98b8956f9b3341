#include "core/MoneyToUpper.h"

#include <QList>
#include <QStringList>

#include <cmath>

namespace {

const QString kNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// The amount in fen, rounded half up on the decimal text (0.125 -> 13 fen, as a cashier
// expects), or -1 when it has more than twelve integer digits.
qint64 toFen(double value)
{
    QString s = QString::number(value, 'f', 6);
    const int dot = s.indexOf('.');
    if (dot > 12) return -1;
    const bool up = s.at(dot + 3) >= QLatin1Char('5');
    const qint64 fen = s.left(dot).toLongLong() * 100 + s.mid(dot + 1, 2).toLongLong() + (up ? 1 : 0);
    return fen >= 1000000000000LL * 100 ? -1 : fen;
}

// Yuan in capital numerals, four places to a group (万, 亿): zeros inside a run read as one 零,
// trailing zeros of a group and empty groups are not read.
QString spellYuan(qint64 yuan)
{
    static const QString places = QStringLiteral("仟佰拾");
    static const QStringList groupUnits = {QString(), QStringLiteral("万"), QStringLiteral("亿")};
    QList<int> groups; // lowest first
    for (qint64 y = yuan; y > 0; y /= 10000) groups.prepend(int(y % 10000));
    QString out;
    bool zeroPending = false;
    for (int g = 0; g < groups.size(); ++g) {
        const int value = groups.at(g);
        const int unitIndex = groups.size() - 1 - g;
        if (value == 0) {
            zeroPending = !out.isEmpty();
            continue;
        }
        int divisor = 1000;
        for (int p = 0; p < 4; ++p, divisor /= 10) {
            const int digit = value / divisor % 10;
            if (digit == 0) {
                zeroPending = zeroPending || !out.isEmpty();
                continue;
            }
            if (zeroPending) out += kNumerals.at(0);
            zeroPending = false;
            out += kNumerals.at(digit);
            if (p < 3) out += places.at(p);
        }
        out += groupUnits.at(unitIndex);
    }
    return out;
}

} // namespace

QString MoneyToUpper(double amount)
{
    if (!std::isfinite(amount)) return {};
    const qint64 fen = toFen(std::fabs(amount));
    if (fen < 0) return {};
    const qint64 yuan = fen / 100;
    const int jiao = int(fen / 10 % 10), cents = int(fen % 10);

    QString result;
    if (yuan > 0) result = spellYuan(yuan) + QStringLiteral("元");
    if (jiao == 0 && cents == 0) {
        result += yuan > 0 ? QStringLiteral("整") : QStringLiteral("零元整");
    } else {
        // 壹仟元零伍角: a zero units digit before the jiao is read; 壹佰元零伍分: so is a zero jiao.
        if (yuan > 0 && (yuan % 10 == 0 || jiao == 0)) result += kNumerals.at(0);
        if (jiao > 0) result += kNumerals.at(jiao) + QStringLiteral("角");
        if (cents > 0) result += kNumerals.at(cents) + QStringLiteral("分");
    }
    if (amount < 0 && fen > 0) result.prepend(QStringLiteral("负"));
    return result;
}
