/*
 * Keeps derived columns current by turning effect declarations into SQL. The constructor checks
 * each declaration and gathers effects with the same target column into groups. triggers() then
 * emits, per effect, AFTER triggers on the source lines and, when there is one, on the header
 * table. Sums are kept incrementally by adding the inserted row's signed value and subtracting the
 * deleted row's; averages are recomputed from every source row of the keys touched. compare()
 * builds one grouped query that recomputes every key of a group from scratch; it is used to check
 * stored values and by rebuild() to write them, and every builder relies on the groups the
 * constructor validated.
 */
#include "database/EffectSql.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace {
// An average's divisor must exceed this before it divides.
const QString kMinWeight = QStringLiteral("0.000001");

// Matches alias.column only where the alias is not the tail of a longer name or dotted path: in
// "S.FAmount + GS.FX + a.S.FY" only S.FAmount matches, capturing FAmount.
QRegularExpression aliasRe(QChar alias)
{
    return QRegularExpression(QStringLiteral("(?<![\\w.])%1\\.(\\w+)").arg(alias));
}

// Columns an expression reads through the alias S or H.
QStringList refs(const QString& expr, QChar alias)
{
    // Distinct column names, in order of first appearance, compared case-insensitively.
    QStringList out;
    auto it = aliasRe(alias).globalMatch(expr);
    while (it.hasNext()) {
        const QString c = it.next().captured(1);
        if (!out.contains(c, Qt::CaseInsensitive)) out << c;
    }
    return out;
}

QString subst(const QString& expr, QChar alias, const QString& row)
{
    QString out = expr;
    // Moves each alias reference onto the given row and keeps the column through the \1
    // backreference: with alias S and row NEW, "S.FAmount*S.FPrice" becomes
    // "NEW.FAmount*NEW.FPrice".
    return out.replace(aliasRe(alias), row + QStringLiteral(".\\1"));
}

// A blank condition becomes the always-true 1=1, so it can still be joined into WHERE clauses with
// AND.
QString cond(const Effect& e) { return e.condition.trimmed().isEmpty() ? QStringLiteral("1=1") : e.condition; }

// Parenthesized so a negative sign multiplies cleanly: -1 gives "(-1)", used as
// "(-1)*COALESCE(...)".
QString signed_(int sign) { return QStringLiteral("(%1)").arg(sign); }

[[noreturn]] void fault(const Effect& e, const QString& what)
{
    throw DbError(QStringLiteral("派生值定义 %1 有误：%2").arg(e.name, what));
}

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QStringList exprsOf(const Effect& e)
{
    // Weight and condition may be empty strings; they then contribute no column references.
    QStringList out{e.value, e.weight, e.condition};
    for (const auto& k : e.keys) out << k.second;
    return out;
}

QStringList watchedOf(const Effect& e, QChar alias)
{
    QStringList out;
    // With a header table each line is tied to its bill by FBillID, so changing FBillID moves a
    // line between bills and must fire the update trigger too.
    if (!e.header.isEmpty()) out << QStringLiteral("FBillID");
    for (const QString& x : exprsOf(e))
        for (const QString& c : refs(x, alias))
            if (!out.contains(c, Qt::CaseInsensitive)) out << c;
    return out;
}
} // namespace

// Checks run in order and the first fault throws. The database is read only for the first effect
// of each group; later members must instead agree with it on key columns, kind, createTarget and
// startColumn.
EffectSql::EffectSql(Database& db, const QList<Effect>& effects)
    : m_dialect(db.dialect()), m_effects(effects)
{
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    QSet<QString> names;
    for (int i = 0; i < m_effects.size(); ++i) {
        const Effect& e = m_effects.at(i);
        // Names are compared lower-cased, so Buy and buy collide; they become part of trigger and
        // index names.
        if (!nameRe.match(e.name).hasMatch()) fault(e, QStringLiteral("名称须为字母开头的字母数字，最长 40"));
        if (names.contains(e.name.toLower())) fault(e, QStringLiteral("名称重复"));
        names << e.name.toLower();
        for (const QString& id : {e.source, e.target, e.targetColumn})
            if (!isIdentifier(id)) fault(e, QStringLiteral("表名或列名无效"));
        if (!e.header.isEmpty() && !isIdentifier(e.header)) fault(e, QStringLiteral("表头表名无效"));
        if (e.keys.isEmpty()) fault(e, QStringLiteral("没有键列"));
        if (e.value.trimmed().isEmpty()) fault(e, QStringLiteral("没有数值表达式"));
        // Without a header table there is no H row to join, so any H. reference is refused.
        if (e.header.isEmpty())
            for (const QString& x : exprsOf(e))
                if (!refs(x, 'H').isEmpty()) fault(e, QStringLiteral("没有表头表却引用了 H."));
        if (e.kind == Effect::Kind::Average) {
            if (e.weight.trimmed().isEmpty()) fault(e, QStringLiteral("平均值缺少权数表达式"));
            // averageFor only updates existing target rows, so an average cannot also insert them.
            if (e.createTarget) fault(e, QStringLiteral("平均值不能新增目标行"));
        }
        if (!e.startColumn.isEmpty() && (e.kind != Effect::Kind::Average || !isIdentifier(e.startColumn)))
            fault(e, QStringLiteral("只有平均值可以有期初列，且须为列名"));
        QStringList keyColumns;
        for (const auto& k : e.keys) {
            if (!isIdentifier(k.first)) fault(e, QStringLiteral("键列名无效"));
            if (k.second.trimmed().isEmpty()) fault(e, QStringLiteral("键表达式为空"));
            keyColumns << k.first.toLower();
        }

        // Groups are found by target table and column, case-insensitively; g points into m_groups
        // and is used only before m_groups grows, so it stays valid.
        Group* g = nullptr;
        for (Group& x : m_groups)
            if (x.target.compare(e.target, Qt::CaseInsensitive) == 0
                && x.column.compare(e.targetColumn, Qt::CaseInsensitive) == 0)
                g = &x;
        if (g) {
            QStringList have;
            for (const QString& k : g->keyColumns) have << k.toLower();
            // Key columns must match in the same order, not just as a set, because each member's
            // i-th key expression is compared with the group's i-th key column.
            if (have != keyColumns) fault(e, QStringLiteral("与同一目标列的其他定义键列不同"));
            if (g->kind != e.kind) fault(e, QStringLiteral("与同一目标列的其他定义种类不同"));
            if (g->createTarget != e.createTarget) fault(e, QStringLiteral("与同一目标列的其他定义新增目标行设置不同"));
            if (g->startColumn.compare(e.startColumn, Qt::CaseInsensitive) != 0)
                fault(e, QStringLiteral("与同一目标列的其他定义期初列不同"));
            g->members << i;
            continue;
        }
        // PostgreSQL keeps unquoted names in lower case, and the driver looks them up as given.
        const QSqlRecord rec = db.handle().record(m_dialect.isSQLite() ? e.target : e.target.toLower());
        // An empty record means the driver found no such table.
        if (rec.isEmpty()) fault(e, QStringLiteral("缺少目标表 %1").arg(e.target));
        if (rec.indexOf(e.targetColumn) < 0) fault(e, QStringLiteral("缺少目标列 %1").arg(e.targetColumn));
        if (!e.startColumn.isEmpty() && rec.indexOf(e.startColumn) < 0)
            fault(e, QStringLiteral("缺少期初列 %1").arg(e.startColumn));
        Group ng;
        ng.target = e.target;
        ng.column = e.targetColumn;
        ng.kind = e.kind;
        ng.members << i;
        ng.createTarget = e.createTarget;
        ng.startColumn = e.startColumn;
        if (e.createTarget) {
            // New target rows rely on the primary key to stay unique per key.
            const QSqlIndex pk = db.handle().primaryIndex(m_dialect.isSQLite() ? e.target : e.target.toLower());
            QStringList pkColumns;
            // Both sides are lower-cased and sorted, so the primary key must hold exactly the key
            // columns in any order: keys (FGoodsID, FStockID) pass against a key (fstockid,
            // fgoodsid) but fail against (fgoodsid) alone.
            for (int c = 0; c < pk.count(); ++c) pkColumns << pk.fieldName(c).toLower();
            QStringList sorted = keyColumns;
            sorted.sort();
            pkColumns.sort();
            if (pkColumns != sorted) fault(e, QStringLiteral("目标表 %1 的主键须正是键列").arg(e.target));
        }
        for (const auto& k : e.keys) {
            const int at = rec.indexOf(k.first);
            if (at < 0) fault(e, QStringLiteral("缺少键列 %1").arg(k.first));
            ng.keyColumns << k.first;
            // Text key columns are later wrapped in COALESCE(...,''), so a NULL key expression and
            // an empty string reach the same target row.
            ng.textKey << (rec.field(at).metaType().id() == QMetaType::QString);
        }
        m_groups << ng;
    }
    // Runs only after the loop, because reads are checked against every group, including groups
    // formed by later declarations.
    for (const Effect& e : m_effects) refuseKeptReads(e);
}

// A kept value is derived from bills only, never from another kept value: its triggers
// would fire in an order nobody chose, and a rebuild could not say which comes first.
void EffectSql::refuseKeptReads(const Effect& e) const
{
    // Any alias.column pair; used below to catch reads of kept columns through aliases other than
    // S and H.
    static const QRegularExpression qualified(QStringLiteral("(?<![\\w.])(\\w+)\\.(\\w+)"));
    auto kept = [&](const QString& table, const QString& column) {
        for (const Group& g : m_groups)
            if (g.target.compare(table, Qt::CaseInsensitive) == 0 && g.column.compare(column, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    auto refuse = [&](const QString& table, const QString& column) {
        fault(e, QStringLiteral("读取了另一派生值 %1.%2").arg(table, column));
    };
    for (const QString& x : exprsOf(e)) {
        for (const QString& c : refs(x, 'S'))
            if (kept(e.source, c)) refuse(e.source, c);
        if (!e.header.isEmpty())
            for (const QString& c : refs(x, 'H'))
                if (kept(e.header, c)) refuse(e.header, c);
        // Other tables read through their own alias: a target table named in the expression
        // and one of its kept columns read through any alias.
        for (const Group& g : m_groups) {
            // Any whole-word mention of a target table arms the check; every alias.column other
            // than S. or H. whose column equals the kept column is then refused, whichever table
            // the alias actually stands for.
            const QRegularExpression table(QStringLiteral("\\b%1\\b").arg(g.target), QRegularExpression::CaseInsensitiveOption);
            if (!table.match(x).hasMatch()) continue;
            auto it = qualified.globalMatch(x);
            while (it.hasNext()) {
                const auto m = it.next();
                const QString alias = m.captured(1);
                if (alias == QLatin1String("S") || alias == QLatin1String("H")) continue;
                if (m.captured(2).compare(g.column, Qt::CaseInsensitive) == 0) refuse(g.target, g.column);
            }
        }
    }
}

const EffectSql::Group& EffectSql::groupOf(const Effect& e) const
{
    // e must be an element of m_effects itself, not a copy, because its position is taken from its
    // address.
    const int i = int(&e - m_effects.constData());
    for (const Group& g : m_groups)
        if (g.members.contains(i)) return g;
    throw DbError(QStringLiteral("派生值定义 %1 不在列表中").arg(e.name));
}

QString EffectSql::keyed(const Group& g, int i, const QString& sql) const
{
    // For a text key, NEW.FColourID becomes COALESCE(NEW.FColourID,''); numeric keys pass through
    // unchanged.
    return g.textKey.at(i) ? QStringLiteral("COALESCE(%1,'')").arg(sql) : sql;
}

QString EffectSql::targetCol(const Group& g, int i) const { return g.target + '.' + g.keyColumns.at(i); }

// --- one source row ----------------------------------------------------------------------

QString EffectSql::rowExpr(const Effect& e, const QString& expr, const QString& row) const
{
    const QString s = subst(expr, 'S', row);
    // An expression that reads H runs as a scalar subquery over the row's header and yields NULL
    // while that header does not exist. Example: SUBSTR(H.FBillDate,1,7) on NEW becomes (SELECT
    // SUBSTR(H.FBillDate,1,7) FROM <header> H WHERE H.FBillID = NEW.FBillID).
    if (e.header.isEmpty() || refs(expr, 'H').isEmpty()) return '(' + s + ')';
    return QStringLiteral("(SELECT %1 FROM %2 H WHERE H.FBillID = %3.FBillID)").arg(s, e.header, row);
}

QString EffectSql::rowCondition(const Effect& e, const QString& row) const
{
    const QString c = subst(cond(e), 'S', row);
    // With a header table the condition always goes through EXISTS on the header row, even if it
    // reads no H column. A line inserted before its header is therefore not counted here; the
    // header's insert trigger counts it when the header arrives.
    if (e.header.isEmpty()) return '(' + c + ')';
    return QStringLiteral("EXISTS(SELECT 1 FROM %1 H WHERE H.FBillID = %2.FBillID AND (%3))").arg(e.header, row, c);
}

QString EffectSql::rowMatch(const Group& g, const Effect& e, const QString& row) const
{
    QStringList parts;
    // Relies on the key order the constructor enforced: e.keys[i] belongs to g.keyColumns[i].
    for (int i = 0; i < e.keys.size(); ++i)
        parts << targetCol(g, i) + " = " + keyed(g, i, rowExpr(e, e.keys.at(i).second, row));
    return parts.join(QStringLiteral(" AND "));
}

// --- source rows as a set ----------------------------------------------------------------

QString EffectSql::setExpr(const QString& expr, const QString& hdrRow) const
{
    // Inside a header trigger, H.x becomes NEW.x or OLD.x, so no join with the header table is
    // needed; otherwise H stays the alias that setFrom joins.
    return '(' + (hdrRow.isEmpty() ? expr : subst(expr, 'H', hdrRow)) + ')';
}

QString EffectSql::setFrom(const Effect& e, const QString& hdrRow) const
{
    // Every form ends inside a WHERE clause, so callers append further conditions with AND.
    if (!hdrRow.isEmpty())
        return QStringLiteral("FROM %1 S WHERE S.FBillID = %2.FBillID AND %3").arg(e.source, hdrRow, setExpr(cond(e), hdrRow));
    if (e.header.isEmpty()) return QStringLiteral("FROM %1 S WHERE %2").arg(e.source, setExpr(cond(e), {}));
    return QStringLiteral("FROM %1 S JOIN %2 H ON H.FBillID = S.FBillID WHERE %3").arg(e.source, e.header, setExpr(cond(e), {}));
}

QString EffectSql::setMatch(const Group& g, const Effect& e, const QString& hdrRow) const
{
    // A plain source column is compared as it is, so that an index on it serves.
    QStringList parts;
    for (int i = 0; i < e.keys.size(); ++i) {
        const QString column = plainColumn(e.keys.at(i).second);
        const QString t = targetCol(g, i);
        // For text key FColourID this gives "(S.FColourID = C_StockMain.FColourID OR
        // (C_StockMain.FColourID = '' AND S.FColourID IS NULL))", which matches like
        // COALESCE(S.FColourID,'') but leaves the column bare.
        if (column.isEmpty())
            parts << keyed(g, i, setExpr(e.keys.at(i).second, hdrRow)) + " = " + t;
        else if (g.textKey.at(i))
            parts << QStringLiteral("(S.%1 = %2 OR (%2 = '' AND S.%1 IS NULL))").arg(column, t);
        else
            parts << QStringLiteral("S.%1 = %2").arg(column, t);
    }
    return parts.join(QStringLiteral(" AND "));
}

QString EffectSql::plainColumn(const QString& expr)
{
    static const QRegularExpression re(QStringLiteral("^\\s*S\\.(\\w+)\\s*$"));
    const auto m = re.match(expr);
    return m.hasMatch() ? m.captured(1) : QString();
}

QList<EffectSql::Index> EffectSql::indexes() const
{
    // An average recomputes a key from all its source rows: they are found by the key columns.
    QList<Index> out;
    for (const Effect& e : m_effects) {
        if (e.kind != Effect::Kind::Average) continue;
        QStringList cols;
        for (const auto& k : e.keys) {
            const QString c = plainColumn(k.second);
            // Only the leading run of plain-column keys goes into the index, stopping at the first
            // computed key; an average whose first key is computed gets no index.
            if (c.isEmpty()) break;
            cols << c;
        }
        if (!cols.isEmpty())
            out << Index{(QString::fromLatin1(kPrefix) + e.name + '_' + cols.join('_')).toLower().left(63), e.source, cols};
    }
    return out;
}

QString EffectSql::createIndex(const Index& ix) const
{
    // IF NOT EXISTS lets syncIndexes issue this for every wanted index on each install.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(ix.name, ix.table, ix.columns.join(','));
}

QString EffectSql::setKeys(const Group& g, const Effect& e, const QString& hdrRow) const
{
    QStringList parts;
    for (int i = 0; i < e.keys.size(); ++i) parts << keyed(g, i, setExpr(e.keys.at(i).second, hdrRow));
    return parts.join(QStringLiteral(", "));
}

// --- sums ----------------------------------------------------------------------------------

QStringList EffectSql::sumRow(const Group& g, const Effect& e, const QString& row, int sign) const
{
    QStringList out;
    const QString match = rowMatch(g, e, row);
    const QString c = rowCondition(e, row);
    // The key row is inserted first, with the kept column unset, so the UPDATE below finds a row
    // to add to. NOT EXISTS skips existing keys, and on PostgreSQL ON CONFLICT DO NOTHING also
    // absorbs a row inserted by another session.
    if (g.createTarget) {
        QStringList keys;
        for (int i = 0; i < e.keys.size(); ++i) keys << keyed(g, i, rowExpr(e, e.keys.at(i).second, row));
        out << QStringLiteral("INSERT INTO %1(%2) SELECT %3 WHERE %4 AND NOT EXISTS(SELECT 1 FROM %1 WHERE %5)%6")
                   .arg(g.target, g.keyColumns.join(','), keys.join(QStringLiteral(", ")), c, match,
                        m_dialect.isSQLite() ? QString() : QStringLiteral(" ON CONFLICT DO NOTHING"));
    }
    // COALESCE treats NULL stored and line values as 0: a new row plus NEW.FAmount 5 with sign 1
    // gives 0 + (1)*5 = 5, and deleting that line later applies -1 to subtract the same 5. A row
    // failing the condition changes nothing.
    out << QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2,0) + %3*COALESCE(%4,0) WHERE %5 AND %6")
               .arg(g.target, g.column, signed_(sign), rowExpr(e, e.value, row), match, c);
    return out;
}

QStringList EffectSql::sumBill(const Group& g, const Effect& e, const QString& hdrRow, int sign) const
{
    QStringList out;
    const QString from = setFrom(e, hdrRow);
    const QString keys = setKeys(g, e, hdrRow);
    const QString match = setMatch(g, e, hdrRow);
    QStringList cols;
    for (int i = 0; i < g.keyColumns.size(); ++i) cols << targetCol(g, i);
    // Within one bill, each key missing from the target is inserted once, through DISTINCT.
    if (g.createTarget)
        out << QStringLiteral("INSERT INTO %1(%2) SELECT DISTINCT %3 %4 AND NOT EXISTS(SELECT 1 FROM %1 WHERE %5)%6")
                   .arg(g.target, g.keyColumns.join(','), keys, from, match,
                        m_dialect.isSQLite() ? QString() : QStringLiteral(" ON CONFLICT DO NOTHING"));
    // The row-value IN limits the update to target rows the bill touches; the correlated SUM adds
    // only that key's lines. Two lines of one goods with amounts 2 and 3 therefore add 5 once to
    // its row.
    out << QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2,0) + %3*COALESCE((SELECT SUM(%4) %5 AND %6),0) "
                          "WHERE (%7) IN (SELECT %8 %5)")
               .arg(g.target, g.column, signed_(sign), setExpr(e.value, hdrRow), from, match, cols.join(','), keys);
    return out;
}

// --- averages --------------------------------------------------------------------------------

QStringList EffectSql::averageFor(const Group& g, const QString& filter) const
{
    QStringList num, den;
    // Averages ignore the single row's sign: all members' lines for the filtered keys are summed
    // afresh, each weighted by its own sign. Because triggers run AFTER the change, the inserted
    // or deleted row is already in or out of these sums.
    for (int i : g.members) {
        const Effect& m = effect(i);
        // With no header row, setMatch ties each member's lines to the target row being updated.
        const QString from = setFrom(m, {}) + " AND " + setMatch(g, m, {});
        num << QStringLiteral("COALESCE((SELECT %1*SUM(%2) %3),0)").arg(signed_(m.sign), setExpr(m.value, {}), from);
        den << QStringLiteral("COALESCE((SELECT %1*SUM(%2) %3),0)").arg(signed_(m.sign), setExpr(m.weight, {}), from);
    }
    const QString d = '(' + den.join(QStringLiteral(" + ")) + ')';
    QStringList out;
    // Another workstation's lines of the same key become visible once it commits: wait for
    // its lock on the target row, so that the sums below are read after it.
    if (!m_dialect.isSQLite()) out << QStringLiteral("PERFORM 1 FROM %1 WHERE %2 FOR UPDATE").arg(g.target, filter);
    // Lines of one goods with money 100 over amount 10 and 80 over amount 5 give (100+80)/(10+5) =
    // 12. The CAST to the real type keeps integer sums from dividing as integers.
    const QString average = QStringLiteral("CAST(%1 AS %2)/%3").arg(num.join(QStringLiteral(" + ")), m_dialect.realType(), d);
    // Without an opening column, a key whose total weight is not above kMinWeight keeps its stored
    // value; with one, it falls back to the opening value, or 0 when that is NULL.
    if (g.startColumn.isEmpty())
        out << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 AND %5 > %6").arg(g.target, g.column, average, filter, d, kMinWeight);
    else
        out << QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %3 > %4 THEN %5 ELSE COALESCE(%1.%6,0) END WHERE %7")
                   .arg(g.target, g.column, d, kMinWeight, average, g.startColumn, filter);
    return out;
}

QStringList EffectSql::averageRow(const Group& g, const Effect& e, const QString& row) const
{
    // Recomputes only the target row matching the one NEW or OLD line.
    return averageFor(g, rowMatch(g, e, row));
}

QStringList EffectSql::averageBill(const Group& g, const Effect& e, const QString& hdrRow) const
{
    QStringList cols;
    for (int i = 0; i < g.keyColumns.size(); ++i) cols << targetCol(g, i);
    // Recomputes every key any line of the bill carries, whatever the effect's condition; the
    // result depends only on the rows present, so an extra key comes out the same.
    return averageFor(g, QStringLiteral("(%1) IN (SELECT %2 FROM %3 S WHERE S.FBillID = %4.FBillID)")
                             .arg(cols.join(','), setKeys(g, e, hdrRow), e.source, hdrRow));
}

// --- triggers --------------------------------------------------------------------------------

QList<EffectSql::Trigger> EffectSql::triggers() const
{
    QList<Trigger> out;
    // An opening value typed on the target row counts while no bill does.
    for (const Group& g : m_groups) {
        // Inserting a target row copies its typed value into an empty opening column. That insert,
        // and any later change of the opening column, recomputes the average, so the opening value
        // holds while the key has no weighted lines.
        if (g.startColumn.isEmpty()) continue;
        // These two triggers take their names from the group's first member.
        const QString base = QString::fromLatin1(kPrefix) + effect(g.members.first()).name.toLower();
        QStringList match;
        for (int i = 0; i < g.keyColumns.size(); ++i) match << QStringLiteral("%1 = NEW.%2").arg(targetCol(g, i), g.keyColumns.at(i));
        const QString filter = match.join(QStringLiteral(" AND "));
        const QStringList body = averageFor(g, filter);
        const QString own = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 AND %2 IS NULL").arg(g.target, g.startColumn, g.column, filter);
        out << Trigger{base + "_sins", g.target, "INSERT", {}, QStringList{own} + body};
        out << Trigger{base + "_supd", g.target, "UPDATE", {g.startColumn}, body};
    }
    for (const Effect& e : m_effects) {
        const Group& g = groupOf(e);
        const bool sum = g.kind == Effect::Kind::Sum;
        const QString base = QString::fromLatin1(kPrefix) + e.name.toLower();
        auto onRow = [&](const QString& row, int sign) {
            return sum ? sumRow(g, e, row, sign) : averageRow(g, e, row);
        };
        auto onBill = [&](const QString& row, int sign) {
            return sum ? sumBill(g, e, row, sign) : averageBill(g, e, row);
        };
        out << Trigger{base + "_ins", e.source, "INSERT", {}, onRow("NEW", e.sign)};
        out << Trigger{base + "_del", e.source, "DELETE", {}, onRow("OLD", -e.sign)};
        // A line update is undone as OLD and redone as NEW, in that order. It fires only when a
        // column the effect reads changes; if the effect reads none, no update trigger is made.
        const QStringList lineCols = watchedOf(e, 'S');
        if (!lineCols.isEmpty())
            out << Trigger{base + "_upd", e.source, "UPDATE", lineCols, onRow("OLD", -e.sign) + onRow("NEW", e.sign)};
        // Header triggers handle all of a bill's lines at once; their update trigger always
        // watches FBillID, so its watched list is never empty.
        if (e.header.isEmpty()) continue;
        out << Trigger{base + "_hins", e.header, "INSERT", {}, onBill("NEW", e.sign)};
        out << Trigger{base + "_hdel", e.header, "DELETE", {}, onBill("OLD", -e.sign)};
        out << Trigger{base + "_hupd", e.header, "UPDATE", watchedOf(e, 'H'),
                       onBill("OLD", -e.sign) + onBill("NEW", e.sign)};
    }
    return out;
}

QStringList EffectSql::createTrigger(const Trigger& t) const
{
    QStringList changed;
    // Null-safe inequality, so a change from NULL to a value also fires; an empty watched list
    // gives no WHEN, and the trigger fires on every event.
    for (const QString& c : t.watched)
        changed << (m_dialect.isSQLite() ? QStringLiteral("OLD.%1 IS NOT NEW.%1") : QStringLiteral("OLD.%1 IS DISTINCT FROM NEW.%1")).arg(c);
    const QString when = changed.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(changed.join(QStringLiteral(" OR ")));
    // SQLite takes the statements directly as the trigger body. PostgreSQL needs a plpgsql
    // function of the same name, which is why PERFORM appears only in PostgreSQL bodies; an AFTER
    // row trigger ignores the NULL it returns.
    if (m_dialect.isSQLite())
        return {QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW%4 BEGIN\n  %5;\nEND")
                    .arg(t.name, t.event, t.table, when, t.body.join(QStringLiteral(";\n  ")))};
    return {QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $fx$\nBEGIN\n  %2;\n  RETURN NULL;\nEND\n$fx$")
                .arg(t.name, t.body.join(QStringLiteral(";\n  "))),
            QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION %1()")
                .arg(t.name, t.event, t.table, when)};
}

// --- rebuild and check -----------------------------------------------------------------------

namespace {
QString joinOn(const EffectSql::Group& g, const QString& alias)
{
    QStringList parts;
    // Joins target rows to a compare() result through fk0..fkN, in key column order.
    for (int i = 0; i < g.keyColumns.size(); ++i)
        parts << QStringLiteral("%1.%2 = %3.fk%4").arg(g.target, g.keyColumns.at(i), alias).arg(i);
    return parts.join(QStringLiteral(" AND "));
}

QString differs(const QString& stored, const QString& computed)
{
    // Allows 1e-6 plus a billionth of the computed value, so a computed 1000 tolerates a gap up to
    // 0.000002 before reporting.
    return QStringLiteral("ABS(%1 - %2) > 0.000001 + 0.000000001*ABS(%2)").arg(stored, computed);
}
} // namespace

QStringList EffectSql::rebuild(const Group& g) const
{
    // Only the keys that differ are written.
    QStringList cols;
    for (int i = 0; i < g.keyColumns.size(); ++i) cols << QStringLiteral("C.fk%1").arg(i);
    QStringList out;
    // UPDATE ... FROM joins each differing key back to its stored row; keys with fn 0 have no
    // stored row to update.
    out << QStringLiteral("UPDATE %1 SET %2 = C.fc FROM (%3) C WHERE %4 AND C.fn > 0")
               .arg(g.target, g.column, compare(g), joinOn(g, QStringLiteral("C")));
    if (g.createTarget)
        out << QStringLiteral("INSERT INTO %1(%2,%3) SELECT %4, C.fc FROM (%5) C WHERE C.fn = 0 ON CONFLICT DO NOTHING")
                   .arg(g.target, g.keyColumns.join(','), g.column, cols.join(','), compare(g));
    return out;
}

QString EffectSql::compare(const Group& g) const
{
    // Stored rows and source rows side by side, summed per key: one pass, no join.
    const bool avg = g.kind == Effect::Kind::Average;
    QStringList alias, stored;
    for (int i = 0; i < g.keyColumns.size(); ++i) {
        alias << QStringLiteral("fk%1").arg(i);
        stored << QStringLiteral("%1 AS fk%2").arg(targetCol(g, i)).arg(i);
    }
    const QString col = g.target + '.' + g.column;
    const bool start = !g.startColumn.isEmpty();
    // Stored rows carry their value in fr and fs, zero value and weight, and fn 1. Source arms
    // carry fn 0 and their signed value and weight, so after GROUP BY, SUM(fn) counts a key's
    // target rows and SUM(fv) and SUM(fw) total its lines.
    stored << col + QStringLiteral(" AS fr") << QStringLiteral("COALESCE(%1,0) AS fs").arg(col)
           << QStringLiteral("0 AS fv") << (avg ? QStringLiteral("0 AS fw") : QString())
           << (start ? QStringLiteral("COALESCE(%1.%2,0) AS fi").arg(g.target, g.startColumn) : QString()) << QStringLiteral("1 AS fn");
    // Drops the unused fw and fi slots, so both sides of the UNION ALL have the same columns in
    // the same order: fk..., fr, fs, fv, [fw], [fi], fn.
    stored.removeAll(QString());
    QStringList parts{QStringLiteral("SELECT %1 FROM %2").arg(stored.join(QStringLiteral(", ")), g.target)};
    for (int i : g.members) {
        const Effect& m = effect(i);
        QStringList cols;
        // Source keys are COALESCEd like trigger keys, so a NULL text key groups with ''.
        for (int k = 0; k < m.keys.size(); ++k) cols << keyed(g, k, setExpr(m.keys.at(k).second, {})) + " AS " + alias.at(k);
        cols << QStringLiteral("NULL AS fr") << QStringLiteral("0 AS fs")
             << QStringLiteral("%1*COALESCE(%2,0) AS fv").arg(signed_(m.sign), setExpr(m.value, {}));
        if (avg) cols << QStringLiteral("%1*COALESCE(%2,0) AS fw").arg(signed_(m.sign), setExpr(m.weight, {}));
        if (start) cols << QStringLiteral("NULL AS fi");
        cols << QStringLiteral("0 AS fn");
        parts << QStringLiteral("SELECT %1 %2").arg(cols.join(QStringLiteral(", ")), setFrom(m, {}));
    }
    // NULLIF turns a zero total weight into a NULL result instead of a division by zero.
    QString fc = avg ? QStringLiteral("CAST(SUM(fv) AS %1)/NULLIF(SUM(fw),0)").arg(m_dialect.realType())
                     : QStringLiteral("SUM(fv)");
    // A key without enough weight is expected to hold its opening value; MAX(fi) takes it from the
    // one stored row, because source arms give NULL.
    if (start) fc = QStringLiteral("CASE WHEN SUM(fw) > %1 THEN %2 ELSE MAX(fi) END").arg(kMinWeight, fc);
    // For a sum, stored 5 with lines +3 and +4 gives SUM(fs) 5 against fc 7, so the key is
    // reported with fr 5, fc 7, fn 1. An average with no opening column and too little weight has
    // no computed value and is never reported.
    QString having = avg && !start
        ? QStringLiteral("SUM(fn) > 0 AND SUM(fw) > %1 AND %2").arg(kMinWeight, differs(QStringLiteral("SUM(fs)"), fc))
        : QStringLiteral("SUM(fn) > 0 AND %1").arg(differs(QStringLiteral("SUM(fs)"), fc));
    // createTarget groups also report keys that have lines but no target row, unless their total
    // is about zero.
    if (g.createTarget) having = QStringLiteral("(%1) OR (SUM(fn) = 0 AND ABS(SUM(fv)) > 0.000001)").arg(having);
    return QStringLiteral("SELECT %1, MAX(fr) AS fr, %2 AS fc, SUM(fn) AS fn FROM (%3) X GROUP BY %1 HAVING %4 ORDER BY %1")
        .arg(alias.join(','), fc, parts.join(QStringLiteral(" UNION ALL ")), having);
}
