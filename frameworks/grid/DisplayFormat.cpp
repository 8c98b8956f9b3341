/*
 * Formats numbers for grid cells from semicolon-separated patterns: parse turns one section into a
 * Section (literal prefix, placeholder counts, thousands flag, literal suffix), and formatSection
 * renders a non-negative value from it. apply picks the positive, negative or zero section by the
 * value's sign. withPlaces and upToPlaces rewrite patterns to a count of decimals, and placesFor
 * looks that count up in the shop's decimal-place settings so applyFor can format labels.
 * toSpreadsheet rebuilds each parsed section in spreadsheet notation.
 */
#include "frameworks/grid/DisplayFormat.h"

#include "database/DecimalPlaces.h"
#include "frameworks/grid/GridColumn.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// One parsed section. minInt counts the '0' placeholders before the point, maxDec counts all
// placeholders after it, and minDec is the position of the last '0' after it: "0.0#" gives minInt
// 1, minDec 1, maxDec 2.
struct Section {
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool thousands = false;
    bool hasNumber = false;
};

// Characters that belong to a number run; a quote or any other character ends the run.
bool isDigitChar(QChar c) { return c == '0' || c == '#' || c == ',' || c == '.'; }

// Walks the section once. Text before the first placeholder goes to prefix, and text after the run
// has ended goes to suffix; the quote characters themselves are dropped. Only the first run
// counts, so in "0 x 0" the second 0 is suffix text. "#,0.00 kg" gives thousands, minInt 1, minDec
// 2, maxDec 2 and suffix " kg".
Section parse(const QString& s)
{
    Section out;
    bool inNumber = false, afterNumber = false, decimals = false;
    QChar quote;
    for (const QChar c : s) {
        // Inside quotes every character is literal: it joins the suffix once a number has started,
        // else the prefix.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else (afterNumber || inNumber ? out.suffix : out.prefix) += c;
            continue;
        }
        // An opening quote ends a run in progress, so quoted text right after the digits is
        // suffix.
        if (c == '"' || c == '\'') {
            quote = c;
            if (inNumber) { inNumber = false; afterNumber = true; }
            continue;
        }
        // Once the run has ended, placeholder characters are plain suffix text.
        if (isDigitChar(c) && !afterNumber) {
            inNumber = out.hasNumber = true;
            // A '0' after the point raises minDec to the current decimal count, so "0.#0" gives
            // minDec 2, not 1.
            if (c == '.') decimals = true;
            else if (c == ',') out.thousands = true;
            else if (decimals) { ++out.maxDec; if (c == '0') out.minDec = out.maxDec; }
            else if (c == '0') ++out.minInt;
            continue;
        }
        if (inNumber) { inNumber = false; afterNumber = true; }
        (afterNumber ? out.suffix : out.prefix) += c;
    }
    return out;
}

QString formatSection(const Section& sec, double value)
{
    // A section without placeholders is pure text, shown whatever the value.
    if (!sec.hasNumber) return sec.prefix + sec.suffix;
    // Half away from zero, as entries are rounded (2.675 shows 2.68).
    QString digits = QString::number(DecimalPlaces::roundTo(value, sec.maxDec), 'f', sec.maxDec);
    // roundTo, then number with maxDec, gives exactly maxDec decimals. With "#,0.##", 1234.5
    // becomes "1234.50"; trimming then leaves "5", and grouping gives "1,234.5".
    QString intPart = digits.section('.', 0, 0);
    QString decPart = digits.section('.', 1);
    while (decPart.size() > sec.minDec && decPart.endsWith('0')) decPart.chop(1);
    // A lone zero integer is dropped when the pattern has no integer '0', so "#.##" shows 0.5 as
    // ".5". The integer is then padded to minInt digits.
    if (intPart == QLatin1String("0") && sec.minInt == 0) intPart.clear();
    while (intPart.size() < sec.minInt) intPart.prepend('0');
    // Commas are inserted every three digits from the right; i > 0 keeps a comma off the front.
    if (sec.thousands)
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, ',');
    QString text = intPart;
    // When every optional decimal was trimmed the point goes too, so 3 with "0.##" shows "3".
    if (!decPart.isEmpty()) text += '.' + decPart;
    return sec.prefix + text + sec.suffix;
}

// Wraps a literal for the spreadsheet, dropping any double quotes inside it; an empty literal adds
// nothing.
QString quoted(const QString& literal)
{
    return literal.isEmpty() ? QString() : '"' + QString(literal).remove('"') + '"';
}

} // namespace

QString DisplayFormat::apply(const QString& pattern, double value)
{
    // With no pattern the value shows up to 15 significant digits.
    if (pattern.isEmpty()) return QString::number(value, 'g', 15);
    const QStringList sections = pattern.split(';');
    // Zero uses the third section only when one exists. A negative value uses the second section
    // with its magnitude, so that section supplies its own sign text.
    if (value == 0 && sections.size() > 2) return formatSection(parse(sections.at(2)), 0);
    if (value < 0 && sections.size() > 1) return formatSection(parse(sections.at(1)), -value);
    // With a single section the magnitude is formatted and the minus is added afterwards.
    const QString text = formatSection(parse(sections.at(0)), std::fabs(value));
    // A negative value that shows only zeros is shown without its sign.
    if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")))) return '-' + text;
    return text;
}

// Changes only the decimals of each section, keeping prefix, suffix and integer part; a negative
// `places` returns the pattern unchanged. "#,0.00 kg" with 3 gives "#,0.000 kg"; "0.##%" with 0
// gives "0%".
QString DisplayFormat::withPlaces(const QString& pattern, int places)
{
    if (places < 0) return pattern;
    QStringList out;
    for (QString s : pattern.split(';')) {
        // The section's number is its first run of digit placeholders outside quotes.
        int start = -1, end = -1;
        QChar quote;
        for (int i = 0; i < s.size() && end < 0; ++i) {
            const QChar c = s.at(i);
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                if (start >= 0) end = i;
                continue;
            }
            if (c == '"' || c == '\'') {
                quote = c;
                if (start >= 0) end = i;
            } else if (isDigitChar(c)) {
                if (start < 0) start = i;
            } else if (start >= 0) {
                end = i;
            }
        }
        // A run that reaches the end of the section ends at its length.
        if (start >= 0 && end < 0) end = s.size();
        const int dot = start < 0 ? -1 : s.indexOf('.', start);
        // Only a point inside the run counts, so a section with no point is copied unchanged and a
        // '.' in the suffix is ignored.
        if (dot >= 0 && dot < end) {
            // The section counts as fixed when any '0' follows the point, so "0.#0" becomes
            // "0.000" for 3 places.
            const bool fixed = s.mid(dot + 1, end - dot - 1).contains('0');
            const QString decimals = places > 0 ? '.' + QString(places, fixed ? '0' : '#') : QString();
            s = s.left(dot) + decimals + s.mid(end);
        }
        out << s;
    }
    return out.join(';');
}

QString DisplayFormat::upToPlaces(int places)
{
    // Optional decimals only: 2 gives "0.##", and 0 or less gives "0".
    return places > 0 ? QStringLiteral("0.") + QString(places, '#') : QStringLiteral("0");
}

// Each section is rebuilt from its parsed counts rather than its text: "#,0.##" becomes
// "#,##0.##".
QString DisplayFormat::toSpreadsheet(const QString& pattern)
{
    QStringList out;
    for (const QString& s : pattern.split(';')) {
        const Section sec = parse(s);
        QString number;
        if (sec.hasNumber) {
            number = sec.thousands ? QStringLiteral("#,##") : QString();
            number += sec.minInt > 0 ? QString(sec.minInt, '0') : QStringLiteral("#");
            // With no integer '0', a thousands pattern is "#,###", so zero shows no integer digit.
            if (sec.thousands && sec.minInt == 0) number = QStringLiteral("#,###");
            if (sec.maxDec > 0) number += '.' + QString(sec.minDec, '0') + QString(sec.maxDec - sec.minDec, '#');
        }
        QString prefix = sec.prefix, sign;
        // A leading '-' stays outside the quotes as a sign the spreadsheet reads: "-#,0.00" gives
        // "-#,##0.00".
        if (prefix.startsWith('-')) { sign = QStringLiteral("-"); prefix.remove(0, 1); }
        out << sign + quoted(prefix) + number + quoted(sec.suffix);
    }
    return out.join(';');
}

bool DisplayFormat::isNumber(const QVariant& v)
{
    // Judged by stored type only: a string holding digits is not a number here.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// A field named in the decimal-place list wins over the pattern. Otherwise only the exact money
// and quantity patterns map to places; any other pattern, the rate format included, gives -1 and
// is used as declared.
int DisplayFormat::placesFor(const QString& field, const QString& pattern)
{
    const DecimalPlaces& places = DecimalPlaces::current();
    const int byField = field.isEmpty() ? -1 : places.placesOfField(field);
    if (byField >= 0) return byField;
    if (pattern == fmt::money) return places.placesOf(DecimalPlaces::Amount);
    if (pattern == fmt::quantity) return places.placesOf(DecimalPlaces::Quantity);
    return -1;
}

QString DisplayFormat::applyFor(const QString& field, const QString& pattern, double value)
{
    const int p = placesFor(field, pattern);
    // Derives the format the same way as GridModel::displayFormat, so labels match the cells.
    // Without places the pattern is kept, an empty pattern becomes upToPlaces, and any other
    // pattern goes through withPlaces.
    return apply(p < 0 ? pattern : pattern.isEmpty() ? upToPlaces(p) : withPlaces(pattern, p), value);
}
