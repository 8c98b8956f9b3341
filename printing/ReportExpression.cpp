/*
 * Parses and evaluates the bracketed expressions found in report texts. A recursive-descent Parser
 * builds a tree of shared const Node objects, with precedence rising from comparison through
 * additive (+, -, &), term (*, /) and unary to primary; parse keeps finished trees in a cache
 * keyed by source text. evalNode walks a tree against an EvalContext, resolving names through the
 * current row, the master row, title values and then built-in names, and sending calls to
 * aggregates, built-in functions or ReportFunctions. Every failure is thrown as ExprError and
 * turned into an error string by evaluate; expandText replaces each [..] in a text by its
 * formatted value or by kErrorPrefix plus the reason.
 */
#include "printing/ReportExpression.h"

#include "printing/DisplayMask.h"
#include "printing/ReportFunctions.h"

#include <QDateTime>
#include <QHash>
#include <cmath>
#include <memory>

const QString ReportExpression::kErrorPrefix = QStringLiteral("#错误:");

namespace {

// Thrown from both parsing and evaluation; only evaluate catches it.
struct ExprError {
    QString reason;
};

// Children live in args: operands for Unary and Binary, arguments for Call; being const and
// shared, one cached tree can be evaluated many times.
struct Node {
    enum Kind { Number, String, Name, Call, Unary, Binary } kind;
    QVariant value;  // Number, String
    QString text;    // Name: the name; Call: function; Unary/Binary: operator
    std::vector<std::shared_ptr<const Node>> args;
};
using NodePtr = std::shared_ptr<const Node>;

NodePtr make(Node n) { return std::make_shared<const Node>(std::move(n)); }

// ---------------------------------------------------------------- parsing

class Parser {
public:
    explicit Parser(const QString& s) : m_s(s) {}

    NodePtr parseAll()
    {
        NodePtr n = comparison();
        skipSpace();
        // Text the grammar did not consume is an error, so "1 2" reports the leftover "2".
        if (m_pos < m_s.size()) throw ExprError{QStringLiteral("多余的“%1”").arg(m_s.mid(m_pos))};
        return n;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace()) ++m_pos;
    }
    bool peek(const QString& op)
    {
        skipSpace();
        // A plain prefix test, so "<" also matches the start of "<="; the order of ops below
        // depends on this.
        return m_s.mid(m_pos, op.size()) == op;
    }
    bool take(const QString& op)
    {
        if (!peek(op)) return false;
        m_pos += int(op.size());
        return true;
    }
    static bool nameChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '#' || c == '.'; }

    NodePtr comparison()
    {
        NodePtr left = additive();
        // Longer operators are tried first; with "<" ahead of "<=", "a<=b" would take "<" and then
        // fail on "=b". Only one comparison is parsed, so "a=b=c" leaves "=c" for parseAll to
        // reject.
        static const QStringList ops = {"<>", "<=", ">=", "=", "<", ">"};
        for (const QString& op : ops)
            if (take(op)) return make({Node::Binary, {}, op, {left, additive()}});
        return left;
    }
    NodePtr additive()
    {
        NodePtr left = term();
        for (;;) {
            // The loop makes these left-associative: "10-3-2" groups as (10-3)-2 = 5.
            if (take("+")) left = make({Node::Binary, {}, "+", {left, term()}});
            else if (take("-")) left = make({Node::Binary, {}, "-", {left, term()}});
            else if (take("&")) left = make({Node::Binary, {}, "&", {left, term()}});
            else return left;
        }
    }
    NodePtr term()
    {
        NodePtr left = unary();
        for (;;) {
            if (take("*")) left = make({Node::Binary, {}, "*", {left, unary()}});
            else if (take("/")) left = make({Node::Binary, {}, "/", {left, unary()}});
            else return left;
        }
    }
    NodePtr unary()
    {
        // Recursion lets signs stack ("--3" is 3), and a sign binds tighter than "*": "-2*3" is
        // (-2)*3.
        if (take("-")) return make({Node::Unary, {}, "-", {unary()}});
        if (take("+")) return unary();
        return primary();
    }
    NodePtr primary()
    {
        skipSpace();
        if (m_pos >= m_s.size()) throw ExprError{QStringLiteral("表达式不完整")};
        const QChar c = m_s[m_pos];
        if (c == '(') {
            ++m_pos;
            NodePtr inner = comparison();
            if (!take(")")) throw ExprError{QStringLiteral("缺少“)”")};
            return inner;
        }
        if (c == '\'' || c == '"') {
            // There is no escape; the string ends at the first matching quote, and the quotes are
            // not part of the value.
            const int start = ++m_pos;
            while (m_pos < m_s.size() && m_s[m_pos] != c) ++m_pos;
            if (m_pos >= m_s.size()) throw ExprError{QStringLiteral("字符串没有结束")};
            const QString text = m_s.mid(start, m_pos - start);
            ++m_pos;
            return make({Node::String, text, {}, {}});
        }
        if (c == '[') {
            // A bracketed name: [FAllMoney], [供应商]; anything else inside is an expression.
            int depth = 0, i = m_pos;
            // The first character is the opening '[', so depth becomes 1 at once and nested pairs
            // are skipped until the matching ']'.
            for (; i < m_s.size(); ++i) {
                if (m_s[i] == '[') ++depth;
                else if (m_s[i] == ']' && --depth == 0) break;
            }
            if (i >= m_s.size()) throw ExprError{QStringLiteral("缺少“]”")};
            const QString inner = m_s.mid(m_pos + 1, i - m_pos - 1).trimmed();
            m_pos = i + 1;
            // Letters, digits, '_', '#', '.' and spaces make a name, kept with its inner spaces;
            // anything else, such as [a+1], is parsed as its own expression, and an empty [] fails
            // there as incomplete.
            bool plainName = !inner.isEmpty();
            for (QChar ch : inner) plainName = plainName && (nameChar(ch) || ch == ' ');
            if (plainName) return make({Node::Name, {}, inner, {}});
            return Parser(inner).parseAll();
        }
        if (c.isDigit() || (c == '.' && m_pos + 1 < m_s.size() && m_s[m_pos + 1].isDigit())) {
            const int start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == '.')) ++m_pos;
            bool ok = false;
            const double v = m_s.mid(start, m_pos - start).toDouble(&ok);
            if (!ok) throw ExprError{QStringLiteral("数字“%1”无效").arg(m_s.mid(start, m_pos - start))};
            return make({Node::Number, v, {}, {}});
        }
        // '.' and '#' are name characters, so "ds.field" and "PAGE#" are single names.
        if (nameChar(c)) {
            const int start = m_pos;
            while (m_pos < m_s.size() && nameChar(m_s[m_pos])) ++m_pos;
            const QString name = m_s.mid(start, m_pos - start);
            // A name directly followed by "(" is a call; "f()" has no arguments.
            if (take("(")) {
                Node call{Node::Call, {}, name, {}};
                if (!take(")")) {
                    do call.args.push_back(comparison());
                    while (take(","));
                    if (!take(")")) throw ExprError{QStringLiteral("函数 %1 缺少“)”").arg(name)};
                }
                return make(std::move(call));
            }
            return make({Node::Name, {}, name, {}});
        }
        throw ExprError{QStringLiteral("无法识别“%1”").arg(c)};
    }

    QString m_s;
    int m_pos = 0;
};

NodePtr parse(const QString& expression)
{
    // One cache shared by every caller, emptied all at once when it passes 2000 entries; a failing
    // text throws before insert, so it is parsed again on each use.
    static QHash<QString, NodePtr> cache;
    const auto it = cache.constFind(expression);
    if (it != cache.constEnd()) return it.value();
    NodePtr n = Parser(expression).parseAll();
    if (cache.size() > 2000) cache.clear();
    cache.insert(expression, n);
    return n;
}

// ---------------------------------------------------------------- evaluation

bool isText(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

// Null or invalid gives 0 with ok true, as does blank text; other non-text types convert directly;
// text is trimmed and parsed, so " 12 " gives 12 while "abc" gives 0 with ok false.
double number(const QVariant& v, bool* ok = nullptr)
{
    if (ok) *ok = true;
    if (v.isNull() || !v.isValid()) return 0;
    if (!isText(v)) {
        bool converted = false;
        const double d = v.toDouble(&converted);
        if (converted) return d;
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return 0;
    bool converted = false;
    const double d = s.toDouble(&converted);
    if (!converted) {
        if (ok) *ok = false;
        return 0;
    }
    return d;
}

// what is the text shown in the error message.
double numberOrFail(const QVariant& v, const QString& what)
{
    bool ok = false;
    const double d = number(v, &ok);
    if (!ok) throw ExprError{QStringLiteral("“%1”不是数字").arg(what)};
    return d;
}

QVariant evalNode(const Node& n, const EvalContext& ctx);

// found tells a missing field apart from a field whose value is null.
QVariant fieldOf(const ReportDataset* ds, int row, const QString& name, bool* found)
{
    *found = false;
    if (!ds) return {};
    const int f = ds->fieldIndex(name);
    if (f < 0) return {};
    *found = true;
    return ds->value(row, f);
}

QString titleValuesText(const ReportData* data)
{
    QStringList parts;
    if (data)
        for (const auto& [name, value] : data->titleValues) parts << name + QStringLiteral("：") + DisplayMask::plain(value);
    return parts.join(QStringLiteral("　　"));
}

// The header values one per line: a name never stands at a line's end apart from its value.
QString titleLinesText(const ReportData* data)
{
    QStringList parts;
    if (data)
        for (const auto& [name, value] : data->titleValues) parts << name + QStringLiteral("：") + DisplayMask::plain(value);
    return parts.join(QLatin1Char('\n'));
}

QString footValuesText(const ReportData* data)
{
    // Two values a line, so that no value breaks between lines on a narrow receipt.
    QString text;
    if (!data) return text;
    for (int i = 0; i < data->footValues.size(); ++i) {
        if (i > 0) text += i % 2 ? QStringLiteral("　") : QStringLiteral("\n");
        text += data->footValues.at(i).first + QStringLiteral("：") + DisplayMask::plain(data->footValues.at(i).second);
    }
    return text;
}

// Order: a dotted name in a known dataset, then a plain field of the current row, of the master
// row, a title value, and last the built-in names in any case; a field or title value named DATE
// therefore hides today's date.
QVariant resolveName(const QString& rawName, const EvalContext& ctx)
{
    const QString name = rawName.trimmed();
    bool found = false;
    // ds.field
    const int dot = name.lastIndexOf('.');
    // A leading dot is not a dataset prefix; an unknown dataset or field falls through to the
    // plain lookup using the whole dotted name. Datasets other than the current and master one are
    // read at row 0.
    if (dot > 0 && ctx.data) {
        if (const ReportDataset* ds = ctx.data->dataset(name.left(dot))) {
            int row = 0;
            if (ds == ctx.ds) row = ctx.row;
            else if (ds == ctx.masterDs) row = ctx.masterRow;
            const QVariant v = fieldOf(ds, row, name.mid(dot + 1), &found);
            if (found) return v;
        }
    }
    QVariant v = fieldOf(ctx.ds, ctx.row, name, &found);
    if (found) return v;
    v = fieldOf(ctx.masterDs, ctx.masterRow, name, &found);
    if (found) return v;
    if (ctx.data && ctx.data->hasTitleValue(name)) return ctx.data->titleValue(name);

    const QString upper = name.toUpper();
    if (upper == QLatin1String("PAGE") || upper == QLatin1String("PAGE#")) return ctx.page;
    if (upper == QLatin1String("PAGES") || upper == QLatin1String("TOTALPAGES")) return ctx.pages;
    if (upper == QLatin1String("DATE")) return ctx.today;
    if (upper == QLatin1String("TIME")) return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (upper == QLatin1String("NOW")) return QDateTime(ctx.today, QTime::currentTime());
    if (upper == QLatin1String("LINE") || upper == QLatin1String("LINE#")) return ctx.line;
    if (upper == QLatin1String("TITLE")) return ctx.data ? ctx.data->caption : QString();
    if (upper == QLatin1String("TITLEVALUES")) return titleValuesText(ctx.data);
    if (upper == QLatin1String("TITLELINES")) return titleLinesText(ctx.data);
    if (upper == QLatin1String("FOOTVALUES")) return footValuesText(ctx.data);
    throw ExprError{QStringLiteral("未知字段“%1”").arg(name)};
}

// A second argument names a dataset (a bare name is taken as text, anything else is evaluated) and
// covers all its rows; otherwise the context's scope is used, or, when it has no dataset, every
// row of the current dataset or of the master.
QVariant aggregate(const QString& fn, const Node& call, const EvalContext& ctx)
{
    ReportScope scope = ctx.scope;
    if (call.args.size() >= 2) {
        const Node& dsArg = *call.args[1];
        const QString dsName = dsArg.kind == Node::Name ? dsArg.text : evalNode(dsArg, ctx).toString();
        const ReportDataset* ds = ctx.data ? ctx.data->dataset(dsName) : nullptr;
        if (!ds) throw ExprError{QStringLiteral("未知数据集“%1”").arg(dsName)};
        scope.ds = ds;
        scope.rows.clear();
        for (int r = 0; r < ds->rowCount(); ++r) scope.rows << r;
    } else if (!scope.ds) {
        scope.ds = ctx.ds ? ctx.ds : (ctx.data ? &ctx.data->master : nullptr);
        if (scope.ds)
            for (int r = 0; r < scope.ds->rowCount(); ++r) scope.rows << r;
    }
    // COUNT() without arguments counts rows, blank ones included.
    if (fn == QLatin1String("COUNT") && call.args.empty()) return qlonglong(scope.rows.size());
    if (call.args.empty()) throw ExprError{QStringLiteral("%1 缺少参数").arg(fn)};

    EvalContext inner = ctx;
    inner.ds = scope.ds;
    // Clearing the scope makes a nested one-argument aggregate span every row of this dataset.
    inner.scope = ReportScope{};
    double sum = 0;
    qlonglong count = 0;
    std::optional<double> lo, hi;
    for (int r : scope.rows) {
        inner.row = r;
        const QVariant v = evalNode(*call.args[0], inner);
        // Null, invalid and blank text values are skipped and not counted: AVG over 4, blank and 6
        // is 5. COUNT(x) counts the rest; the other functions throw on non-numeric text.
        if (v.isNull() || !v.isValid() || (isText(v) && v.toString().trimmed().isEmpty())) continue;
        ++count;
        if (fn == QLatin1String("COUNT")) continue;
        const double d = numberOrFail(v, v.toString());
        sum += d;
        lo = lo ? std::min(*lo, d) : d;
        hi = hi ? std::max(*hi, d) : d;
    }
    if (fn == QLatin1String("COUNT")) return count;
    if (fn == QLatin1String("SUM")) return sum;
    // AVG over no values is 0, while MIN and MAX give a null value; MAX is reached as the
    // fall-through case.
    if (fn == QLatin1String("AVG")) return count ? sum / double(count) : 0.0;
    if (fn == QLatin1String("MIN")) return lo ? QVariant(*lo) : QVariant();
    return hi ? QVariant(*hi) : QVariant();
}

QVariant call(const Node& n, const EvalContext& ctx)
{
    const QString fn = n.text.toUpper();
    static const QStringList aggregates = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
    // Aggregates are routed before the arguments are evaluated, since their first argument is
    // evaluated once per row inside aggregate.
    if (aggregates.contains(fn)) return aggregate(fn, n, ctx);

    QVariantList args;
    for (const NodePtr& a : n.args) args << evalNode(*a, ctx);
    auto need = [&](int count) {
        if (args.size() < count) throw ExprError{QStringLiteral("%1 缺少参数").arg(n.text)};
    };
    if (fn == QLatin1String("IIF")) {
        need(3);
        const QVariant& c = args[0];
        // Text is true unless empty or "0"; other values are true when their number is non-zero.
        // Both branches are already evaluated, so IIF(b=0, 0, a/b) still throws on division by
        // zero when b is 0.
        const bool truth = isText(c) ? !c.toString().isEmpty() && c.toString() != QLatin1String("0") : number(c) != 0;
        return truth ? args[1] : args[2];
    }
    if (fn == QLatin1String("FIELD")) {
        need(1);
        return resolveName(args[0].toString(), ctx);
    }
    if (fn == QLatin1String("FORMAT")) {
        need(2);
        return DisplayMask::format(args[0], args[1].toString());
    }
    if (fn == QLatin1String("ROUND")) {
        need(1);
        // Digits default to 0; ROUND(1.25, 1) scales to 12.5, rounds to 13 and gives 1.3.
        const int digits = args.size() > 1 ? int(number(args[1])) : 0;
        const double scale = std::pow(10.0, digits);
        return std::round(numberOrFail(args[0], args[0].toString()) * scale) / scale;
    }
    if (fn == QLatin1String("ABS")) {
        need(1);
        return std::fabs(numberOrFail(args[0], args[0].toString()));
    }
    if (fn == QLatin1String("STR")) {
        need(1);
        return DisplayMask::plain(args[0]);
    }
    // Lookup uses the name as written, not upper-cased; a function that returns an invalid value
    // counts as a failure.
    if (const ReportFunctions::Function* user = ReportFunctions::find(n.text)) {
        const QVariant v = (*user)(args);
        if (!v.isValid()) throw ExprError{QStringLiteral("%1 无法计算").arg(n.text)};
        return v;
    }
    throw ExprError{QStringLiteral("未知函数“%1”").arg(n.text)};
}

int compare(const QVariant& a, const QVariant& b)
{
    bool okA = false, okB = false;
    const double x = number(a, &okA), y = number(b, &okB);
    // Numbers are compared only when both sides convert and not both are text, so the texts "10"
    // and "9" compare as strings and "10" is the smaller.
    if (okA && okB && !(isText(a) && isText(b))) return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(DisplayMask::plain(a), DisplayMask::plain(b));
}

QVariant evalNode(const Node& n, const EvalContext& ctx)
{
    switch (n.kind) {
    case Node::Number:
    case Node::String:
        return n.value;
    case Node::Name:
        return resolveName(n.text, ctx);
    case Node::Call:
        return call(n, ctx);
    case Node::Unary:
        return -numberOrFail(evalNode(*n.args[0], ctx), QStringLiteral("-"));
    case Node::Binary: {
        const QVariant a = evalNode(*n.args[0], ctx);
        const QVariant b = evalNode(*n.args[1], ctx);
        const QString& op = n.text;
        // "+" joins when either side is text, so text "1" + 2 gives "12"; numeric "+" uses
        // number(), where a failed conversion counts as 0, while -, * and / throw.
        if (op == QLatin1String("&") || (op == QLatin1String("+") && (isText(a) || isText(b))))
            return DisplayMask::plain(a) + DisplayMask::plain(b);
        if (op == QLatin1String("+")) return number(a) + number(b);
        if (op == QLatin1String("-")) return numberOrFail(a, a.toString()) - numberOrFail(b, b.toString());
        if (op == QLatin1String("*")) return numberOrFail(a, a.toString()) * numberOrFail(b, b.toString());
        if (op == QLatin1String("/")) {
            const double d = numberOrFail(b, b.toString());
            if (d == 0) throw ExprError{QStringLiteral("除数为零")};
            return numberOrFail(a, a.toString()) / d;
        }
        const int c = compare(a, b);
        // Comparisons give 1 or 0, which IIF reads as true or false.
        if (op == QLatin1String("=")) return c == 0 ? 1 : 0;
        if (op == QLatin1String("<>")) return c != 0 ? 1 : 0;
        if (op == QLatin1String("<")) return c < 0 ? 1 : 0;
        if (op == QLatin1String(">")) return c > 0 ? 1 : 0;
        if (op == QLatin1String("<=")) return c <= 0 ? 1 : 0;
        return c >= 0 ? 1 : 0;
    }
    }
    return {};
}

// Index of the ']' closing the '[' at `open`, or -1.
int closing(const QString& text, int open)
{
    int depth = 0;
    QChar quote;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if ((c == '\'' || c == '"') && depth > 0) {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

// On failure an invalid value is returned and error receives the reason; on success error is left
// untouched, so callers pass an empty string, as expandText does.
QVariant ReportExpression::evaluate(const QString& expression, const EvalContext& ctx, QString* error)
{
    try {
        return evalNode(*parse(expression), ctx);
    } catch (const ExprError& e) {
        if (error) *error = e.reason;
        return {};
    }
}

// Text outside brackets is copied as is; with a = 2 and b = 3, "Total [a+b]" becomes "Total " plus
// 5 formatted by mask. An unclosed '[' appends an error marker and drops the rest of the text.
QString ReportExpression::expandText(const QString& text, const EvalContext& ctx, const QString& mask)
{
    QString out;
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf('[', pos);
        if (open < 0) {
            out += text.mid(pos);
            break;
        }
        out += text.mid(pos, open - pos);
        const int close = closing(text, open);
        if (close < 0) {
            out += kErrorPrefix + QStringLiteral("缺少“]”#");
            break;
        }
        QString error;
        const QVariant v = evaluate(text.mid(open + 1, close - open - 1), ctx, &error);
        out += error.isEmpty() ? DisplayMask::format(v, mask) : kErrorPrefix + error + '#';
        pos = close + 1;
    }
    return out;
}

// Collects the inner text of each bracket pair in order, stopping at the first one left unclosed.
QStringList ReportExpression::expressionsOf(const QString& text)
{
    QStringList out;
    int pos = 0;
    while ((pos = text.indexOf('[', pos)) >= 0) {
        const int close = closing(text, pos);
        if (close < 0) break;
        out << text.mid(pos + 1, close - pos - 1);
        pos = close + 1;
    }
    return out;
}

// A plain substring test on the whole text, inside or outside brackets, so any word containing
// "PAGES" also counts.
bool ReportExpression::usesPageCount(const QString& text)
{
    const QString upper = text.toUpper();
    return upper.contains(QLatin1String("PAGES")) || upper.contains(QLatin1String("TOTALPAGES"));
}
