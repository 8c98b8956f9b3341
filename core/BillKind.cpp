/*
 * Builds the pieces a bill kind is described with: save checks, line checks, code entry setups and
 * the goods line set. Each factory fills a fresh value and returns it, so a caller can adjust the
 * copy before putting it into a BillKind. The goods money rule recomputes a line's FAllMoney from
 * its price, amount and discount.
 */
#include "core/BillKind.h"

#include "core/BillLineSet.h"
#include "core/BillSession.h"
#include "core/LineMoney.h"

namespace {
// Shared builder for the SaveCheck factories: each passes only the members its step uses, and the
// rest keep empty text and set -1.
SaveCheck makeCheck(SaveCheck::Step kind, const QString& field = {}, const QString& message = {}, int set = -1)
{
    SaveCheck c;
    c.step = kind;
    c.field = field;
    c.message = message;
    c.set = set;
    return c;
}
} // namespace

SaveCheck SaveCheck::required(const QString& field, const QString& message) { return makeCheck(Step::Required, field, message); }
SaveCheck SaveCheck::number() { return makeCheck(Step::Number); }
SaveCheck SaveCheck::date(const QString& message) { return makeCheck(Step::Date, {}, message); }
SaveCheck SaveCheck::unique() { return makeCheck(Step::Unique); }
SaveCheck SaveCheck::linesNotEmpty(int set, const QString& message) { return makeCheck(Step::LinesNotEmpty, {}, message, set); }
SaveCheck SaveCheck::lineChecks() { return makeCheck(Step::LineChecks); }

// The focus field goes into `field`, the same member Required uses for its field.
SaveCheck SaveCheck::custom(std::function<bool(BillSession&)> test, const QString& message, const QString& focus)
{
    SaveCheck c = makeCheck(Step::Custom, focus, message);
    c.test = std::move(test);
    return c;
}

// Required fields come first, in the order given, then the fixed steps. linesNotEmpty keeps its
// defaults, so it checks every set that keeps a blank line and uses the stock message.
QList<SaveCheck> BillKind::standardChecks(const QList<QPair<QString, QString>>& required, const QString& dateMessage)
{
    QList<SaveCheck> out;
    for (const auto& [field, message] : required) out << SaveCheck::required(field, message);
    out << SaveCheck::number() << SaveCheck::date(dateMessage) << SaveCheck::unique() << SaveCheck::linesNotEmpty()
        << SaveCheck::lineChecks();
    return out;
}

// Linear search by exact name; returns -1 when no set has it.
int BillKind::setIndex(const QString& name) const
{
    for (int i = 0; i < lineSets.size(); ++i)
        if (lineSets.at(i).name == name) return i;
    return -1;
}

LineCheck LineCheck::notEmpty(const QString& field, const QString& message)
{
    return {Rule::NotEmpty, field, message, {}};
}

LineCheck LineCheck::notZero(const QString& field, const QString& message) { return {Rule::NotZero, field, message, {}}; }

LineCheck LineCheck::custom(std::function<bool(BillSession&, BillLineSet&, int)> test, const QString& message)
{
    return {Rule::Custom, {}, message, std::move(test)};
}

CodeEntry CodeEntry::stockGoods() { return {}; }

CodeEntry CodeEntry::services()
{
    CodeEntry c;
    c.condition = QStringLiteral("coalesce(FProperty,0)=0");
    return c;
}

// Same as the defaults but with the condition cleared, so no condition narrows the code list.
CodeEntry CodeEntry::goodsAndServices()
{
    CodeEntry c;
    c.condition.clear();
    return c;
}

CodeEntry CodeEntry::chargeItems()
{
    CodeEntry c;
    c.table = QStringLiteral("Bs_ChargeInfo");
    c.condition.clear();
    c.captions = {{QStringLiteral("FChargeCode"), QStringLiteral("费用编号")}};
    c.lookup = QStringLiteral("qryCharge");
    c.keyField = QStringLiteral("FChargeID");
    // Copies only those of the three charge fields the found record has; a field it lacks leaves
    // the line's value unchanged.
    c.fill = [](BillSession& s, int set, int row, const QSqlRecord& found) {
        BillLineSet& lines = s.lines(set);
        for (const char* f : {"FChargeID", "FChargeCode", "FChargeName"})
            if (found.indexOf(QLatin1String(f)) >= 0) lines.setValue(row, QLatin1String(f), found.value(QLatin1String(f)));
    };
    return c;
}

// Returns the first fields of the first two references; empty unless there are at least two.
QStringList TakeOverKind::referenceKey() const { return references.size() >= 2 ? QStringList{references.at(0).first, references.at(1).first} : QStringList{}; }

void LineRules::goodsMoney(BillSession&, BillLineSet& lines, int row)
{
    auto empty = [](const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    // A blank amount or price is stored as 0.0 before the money is computed, so an empty FAmount
    // reaches LineMoney as 0.0.
    if (empty(lines.value(row, QStringLiteral("FAmount")))) lines.setValue(row, QStringLiteral("FAmount"), 0.0);
    if (empty(lines.value(row, QStringLiteral("FPrice")))) lines.setValue(row, QStringLiteral("FPrice"), 0.0);
    // A blank discount is passed as a null QVariant rather than as empty text.
    const QVariant discount = lines.value(row, QStringLiteral("FDiscount"));
    lines.setValue(row, QStringLiteral("FAllMoney"),
                   LineMoney(lines.value(row, QStringLiteral("FPrice")), lines.value(row, QStringLiteral("FAmount")),
                             empty(discount) ? QVariant() : discount));
}

QStringList LineRules::goodsMoneyInputs() { return {QStringLiteral("FAmount"), QStringLiteral("FPrice"), QStringLiteral("FDiscount")}; }

// The grid key and the caller key are both callerKey. Each goods line needs a warehouse name and a
// non-zero amount, and moneyInputs names the three fields goodsMoney reads.
LineSetKind LineSetKind::goods(const QString& table, const QString& callerKey)
{
    LineSetKind k;
    k.name = QStringLiteral("goods");
    k.table = table;
    k.gridKey = callerKey;
    k.callerKey = callerKey;
    k.lineMoney = &LineRules::goodsMoney;
    k.moneyInputs = LineRules::goodsMoneyInputs();
    k.checks = {LineCheck::notEmpty(QStringLiteral("FStockName"), QStringLiteral("存放仓库不能为空!")),
                LineCheck::notZero(QStringLiteral("FAmount"), QStringLiteral("数量不能为空或零!"))};
    return k;
}
