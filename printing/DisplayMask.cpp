/*
 * Turns a value into display text under a mask. A mask containing a date token is applied with
 * QDateTime::toString. Any other mask is numeric: up to three ';'-separated sections for positive,
 * negative and zero values. Each section is a digit pattern of 0, #, ',' and '.' set between
 * literal text, whose quoted parts are printed as written. A value the mask cannot apply to is
 * shown plain.
 */
#include "printing/DisplayMask.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

// Splits on ';' outside quotes.
QStringList sections(const QString& mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            cur += c;
        } else if (c == ';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is always appended, so an empty mask gives one empty section, and
    // "0.00;(0.00)" gives "0.00" and "(0.00)".
    out << cur;
    return out;
}

QString unquote(const QString& s)
{
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

bool isPattern(QChar c) { return c == '0' || c == '#' || c == ',' || c == '.'; }

// One section applied to a non-negative value.
QString applySection(double value, const QString& section)
{
    // Find the digit pattern outside quotes.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') { quote = c; continue; }
        // A run starts only at 0 or #, so a comma or dot in the literal text before the digits is
        // not taken as pattern.
        if (isPattern(c) && (first >= 0 || c == '0' || c == '#')) {
            if (first < 0) first = i;
            last = i;
        } else if (first >= 0) {
            break; // the digit pattern is one run
        }
    }
    if (first < 0) return unquote(section);
    while (first > 0 && (section[first - 1] == ',' || section[first - 1] == '.')) --first;
    // The run has first been widened leftward over separators, so ".00" keeps its leading dot.
    const QString pattern = section.mid(first, last - first + 1);
    const QString prefix = unquote(section.left(first));
    const QString suffix = unquote(section.mid(last + 1));

    const int dot = pattern.indexOf('.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool thousands = intPart.contains(',');
    const int minInt = int(intPart.count('0'));
    const int minDec = int(decPart.count('0'));
    const int maxDec = int(decPart.count('0') + decPart.count('#'));

    // Rounds to the most decimals the pattern allows; trailing zeros are then trimmed down to the
    // required count. For 1234.5 under "#,##0.00" the digits are "1234.50", frac stays "50", and
    // the comma turns "1234" into "1,234", giving "1,234.50".
    QString digits = QString::number(value, 'f', maxDec);
    QString whole = digits, frac;
    if (maxDec > 0) {
        whole = digits.section('.', 0, 0);
        frac = digits.section('.', 1, 1);
        while (frac.size() > minDec && frac.endsWith('0')) frac.chop(1);
    }
    // With no required integer digit, a zero integer part vanishes: 0.5 under "#.##" gives ".5".
    if (whole == QLatin1String("0") && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend('0');
    if (thousands) {
        for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, ',');
    }
    QString number = whole;
    if (!frac.isEmpty()) number += '.' + frac;
    return prefix + number + suffix;
}

QDateTime asMoment(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    const QString s = v.toString().trimmed();
    // The text is first tried as a full timestamp in its first 19 characters, then as a date at
    // midnight in its first 10.
    QDateTime m = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (m.isValid()) return m;
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid() && (s.size() == 10 || s.size() > 10)) return QDateTime(d, QTime(0, 0));
    *ok = false;
    return {};
}

} // namespace

QString DisplayMask::formatNumber(double value, const QString& mask)
{
    const QStringList parts = sections(mask);
    // A negative value with a section of its own is formatted on its absolute value with no minus
    // sign, so "0.00;(0.00)" shows -3 as "(3.00)".
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty()) return applySection(-value, parts[1]);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty()) return applySection(0, parts[2]);
    // Every other value uses the first section on its absolute value. -0.004 under "0.00" yields
    // "0.00", which has no non-zero digit and so gets no minus.
    QString text = applySection(std::fabs(value), parts[0]);
    // A value that rounds to zero carries no sign.
    if (value < 0 && QRegularExpression(QStringLiteral("[1-9]")).match(text).hasMatch()) text.prepend('-');
    return text;
}

bool DisplayMask::isDateMask(const QString& mask)
{
    return QRegularExpression(QStringLiteral("(yy|MM|dd|HH|hh|mm|ss|M月|d日)")).match(mask).hasMatch();
}

QString DisplayMask::plain(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole doubles below 1e15 print without a decimal part, 3.0 as "3"; the rest use up to 15
        // significant digits.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

QString DisplayMask::format(const QVariant& value, const QString& mask)
{
    if (mask.isEmpty() || value.isNull() || !value.isValid()) return plain(value);
    if (isDateMask(mask)) {
        bool ok = false;
        const QDateTime m = asMoment(value, &ok);
        return ok ? m.toString(mask) : plain(value);
    }
    bool ok = false;
    // Numbers are read from the value's text, so the string "12.5" is formatted too, while text
    // that is no number is shown plain.
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok) return plain(value);
    return formatNumber(d, mask);
}
