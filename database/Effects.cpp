/*
 * Declares the derived values the application keeps and applies a list of them to a database
 * through EffectSql. Helpers build the three shapes used: stock moves summed into current stock,
 * their per-month copies, and weighted average cost. all() gathers the declarations once and adds
 * a month effect for each current-stock one. installTriggers, rebuild and differences each build
 * EffectSql first, so a faulty declaration throws before any statement runs; installTriggers then
 * replaces the fx_ triggers and indexes, rebuild writes recomputed values group by group, and
 * differences only reads.
 */
#include "database/Effects.h"

#include "database/EffectSql.h"

#include <QHash>
#include <algorithm>
#include <QRegularExpression>

namespace {
// Goods counted in stock; services never move it.
const QString kStockGoods = QStringLiteral("EXISTS(SELECT 1 FROM Bs_GoodsInfo G WHERE G.FGoodsID=S.FGoodsID AND G.FProperty=1)");
} // namespace

Effect Effects::stockMove(const QString& name, const QString& lines, const QString& header, int sign, const QString& condition)
{
    Effect e;
    e.name = name;
    e.source = lines;
    e.header = header;
    e.target = QStringLiteral("C_StockMain");
    e.keys = {{"FGoodsID", "S.FGoodsID"}, {"FColourID", "S.FColourID"}, {"FStockID", "S.FStockID"}};
    e.targetColumn = QStringLiteral("FAmount");
    e.value = QStringLiteral("S.FAmount");
    e.sign = sign;
    // The stock-goods test is always ANDed after the caller's condition, so lines of goods that
    // are not stocked never move stock.
    e.condition = condition.trimmed().isEmpty() ? kStockGoods : QStringLiteral("(%1) AND %2").arg(condition, kStockGoods);
    // EffectSql then requires C_StockMain's primary key to be exactly the three key columns.
    e.createTarget = true;
    return e;
}

Effect Effects::stockMonth(const Effect& move)
{
    // The copy keeps the move's source, header, value, sign, condition and createTarget.
    Effect e = move;
    e.name = move.name + QStringLiteral("_month");
    e.target = QStringLiteral("C_StockMonth");
    QString stock = QStringLiteral("S.FStockID");
    for (const auto& k : move.keys)
        if (k.first.compare(QLatin1String("FStockID"), Qt::CaseInsensitive) == 0) stock = k.second;
    // The month is the first seven characters of the header's bill date, so the move must have a
    // header table; otherwise EffectSql refuses the copy.
    e.keys = {{"FMonth", "SUBSTR(H.FBillDate,1,7)"}, {"FStockID", stock}, {"FGoodsID", "S.FGoodsID"}};
    return e;
}

Effect Effects::averageCost(const QString& name, const QString& lines, const QString& header, int sign)
{
    Effect e;
    e.name = name;
    e.source = lines;
    e.header = header;
    e.target = QStringLiteral("Bs_GoodsInfo");
    e.keys = {{"FGoodsID", "S.FGoodsID"}};
    e.targetColumn = QStringLiteral("FCostPrice");
    // Cost price is money over amount across the goods' lines; with no weight, FInitCostPrice
    // takes over.
    e.value = QStringLiteral("S.FAllMoney");
    e.weight = QStringLiteral("S.FAmount");
    e.kind = Effect::Kind::Average;
    e.sign = sign;
    e.startColumn = QStringLiteral("FInitCostPrice");
    return e;
}

const QList<Effect>& Effects::all()
{
    // Built on the first call only; later calls return the same list.
    static const QList<Effect> list = [] {
        QList<Effect> l;
        declarePurchaseEffects(l);
        declareMemberEffects(l);
        declareRepairEffects(l);
        declareStockEffects(l);
        declarePaymentEffects(l);
        declareSalesEffects(l);
        declareFrontCounterEffects(l);
        declareAccountEffects(l);
        // Every current-stock effect also keeps the stock moved per month.
        for (int i = 0, n = int(l.size()); i < n; ++i)
            if (l.at(i).target == QLatin1String("C_StockMain")) l << stockMonth(l.at(i));
        return l;
    }();
    return list;
}

QStringList Effects::keptColumns(const QString& table, const QList<Effect>& effects)
{
    QStringList out;
    for (const Effect& e : effects)
        if (e.target.compare(table, Qt::CaseInsensitive) == 0 && !out.contains(e.targetColumn, Qt::CaseInsensitive))
            out << e.targetColumn;
    return out;
}

QStringList Effects::keptColumns(const QString& table) { return keptColumns(table, all()); }

namespace {
// Names of engine triggers (and PostgreSQL functions) now in the database.
QList<QPair<QString, QString>> installedTriggers(Database& db)
{
    // LIKE with an escaped underscore finds names starting with fx_. The regexes then keep only
    // names and tables made of word characters, because both go unquoted into DROP statements.
    static const QRegularExpression ours(QStringLiteral("^fx_\\w+$"));
    static const QRegularExpression table(QStringLiteral("^\\w+$"));
    const QString like = QStringLiteral("fx\\_%");
    QList<QPair<QString, QString>> out; // name, table
    const QList<QSqlRecord> rows = db.dialect().isSQLite()
        ? db.rows(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ? ESCAPE '\\'"), {like})
        : db.rows(QStringLiteral("SELECT t.tgname, c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                 "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE NOT t.tgisinternal AND n.nspname = current_schema() AND t.tgname LIKE ? ESCAPE '\\'"),
                  {like});
    for (const QSqlRecord& r : rows)
        if (ours.match(r.value(0).toString()).hasMatch() && table.match(r.value(1).toString()).hasMatch())
            out << qMakePair(r.value(0).toString(), r.value(1).toString());
    return out;
}

void dropInstalled(Database& db)
{
    for (const auto& t : installedTriggers(db))
        db.exec(db.dialect().isSQLite() ? QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(t.first)
                                        : QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(t.first, t.second));
    if (db.dialect().isSQLite()) return;
    // Functions go only after their triggers are gone, and only zero-argument fx_ functions of the
    // current schema, the shape createTrigger makes.
    static const QRegularExpression ours(QStringLiteral("^fx_\\w+$"));
    const QList<QSqlRecord> fns = db.rows(
        QStringLiteral("SELECT p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE n.nspname = current_schema() AND p.proname LIKE ? ESCAPE '\\' AND p.pronargs = 0"),
        {QStringLiteral("fx\\_%")});
    for (const QSqlRecord& r : fns)
        if (ours.match(r.value(0).toString()).hasMatch())
            db.exec(QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(r.value(0).toString()));
}

// Engine indexes not wanted any more are dropped; wanted ones are created when missing.
void syncIndexes(Database& db, const EffectSql& sql)
{
    static const QRegularExpression ours(QStringLiteral("^fx_\\w+$"));
    const QList<EffectSql::Index> wanted = sql.indexes();
    const QString like = QStringLiteral("fx\\_%");
    const QList<QSqlRecord> rows = db.dialect().isSQLite()
        ? db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE ? ESCAPE '\\'"), {like})
        : db.rows(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname LIKE ? ESCAPE '\\'"),
                  {like});
    for (const QSqlRecord& r : rows) {
        const QString name = r.value(0).toString();
        // An index is kept on an exact name match and is not recreated, even if its definition
        // differs.
        const bool keep = std::any_of(wanted.begin(), wanted.end(), [&](const EffectSql::Index& ix) { return ix.name == name; });
        if (!keep && ours.match(name).hasMatch()) db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
    }
    for (const EffectSql::Index& ix : wanted) db.exec(sql.createIndex(ix));
}

QString keyLabel(const QString& column)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("fgoodsid"), QStringLiteral("商品")},   {QStringLiteral("fcolourid"), QStringLiteral("颜色")},
        {QStringLiteral("fstockid"), QStringLiteral("仓库")},   {QStringLiteral("fbillid"), QStringLiteral("单据")},
        {QStringLiteral("flistid"), QStringLiteral("行号")},    {QStringLiteral("fclientid"), QStringLiteral("会员")},
        {QStringLiteral("fproviderid"), QStringLiteral("供货商")},
    };
    // Columns without a label are shown by their own name.
    return labels.value(column.toLower(), column);
}

QString number(const QVariant& v)
{
    // NULL gets a label of its own; numbers are shown with up to 15 significant digits.
    return v.isNull() ? QStringLiteral("空") : QString::number(v.toDouble(), 'g', 15);
}

QString keyText(const EffectSql::Group& g, const QSqlRecord& r)
{
    QStringList parts;
    for (int i = 0; i < g.keyColumns.size(); ++i) {
        const QVariant v = r.value(QStringLiteral("fk%1").arg(i));
        QString shown = v.toString();
        // An empty text key is shown as '' so it is not read as a missing value.
        if (g.textKey.at(i) && shown.isEmpty()) shown = QStringLiteral("''");
        parts << keyLabel(g.keyColumns.at(i)) + ' ' + shown;
    }
    return parts.join(' ');
}
} // namespace

void Effects::installTriggers(Database& db, const QList<Effect>& effects)
{
    // Declarations are checked before the transaction opens, so a fault leaves the database
    // untouched.
    const EffectSql sql(db, effects);
    Database::Transaction tx(db);
    // Trigger bodies are resolved only when they fire: try the same expressions now.
    for (const EffectSql::Group& g : sql.groups())
        db.exec(QStringLiteral("SELECT 1 FROM (%1) D WHERE 1 = 0").arg(sql.compare(g)));
    // Old triggers go first, then indexes are synced, then the new triggers are created, all
    // inside one transaction.
    dropInstalled(db);
    syncIndexes(db, sql);
    for (const EffectSql::Trigger& t : sql.triggers()) db.execScript(sql.createTrigger(t));
    tx.commit();
}

void Effects::rebuild(Database& db, const QList<Effect>& effects, const StepProgress& progress)
{
    const EffectSql sql(db, effects);
    Database::Transaction tx(db);
    const int total = int(sql.groups().size());
    int done = 0;
    for (const EffectSql::Group& g : sql.groups()) {
        // Progress is reported before each group with the count done, and once more at the end
        // with done equal to total and an empty label.
        if (progress) progress(done, total, QStringLiteral("重算 %1.%2").arg(g.target, g.column));
        db.execScript(sql.rebuild(g));
        ++done;
    }
    if (progress) progress(done, total, {});
    tx.commit();
}

QStringList Effects::differences(Database& db, const QList<Effect>& effects, const StepProgress& progress)
{
    // Runs without a transaction, because it only reads.
    const EffectSql sql(db, effects);
    QStringList out;
    const int total = int(sql.groups().size());
    int done = 0;
    for (const EffectSql::Group& g : sql.groups()) {
        if (progress) progress(done++, total, QStringLiteral("核对 %1.%2").arg(g.target, g.column));
        for (const QSqlRecord& r : db.rows(sql.compare(g))) {
            const QString fc = number(r.value(QStringLiteral("fc")));
            // fn 0 means compare() found lines for a key with no target row.
            if (r.value(QStringLiteral("fn")).toInt() == 0)
                out << QStringLiteral("%1 %2: 缺少该行，%3 重算值 %4").arg(g.target, keyText(g, r), g.column, fc);
            else
                out << QStringLiteral("%1 %2: %3 保存值 %4 重算值 %5")
                           .arg(g.target, keyText(g, r), g.column, number(r.value(QStringLiteral("fr"))), fc);
        }
    }
    if (progress) progress(done, total, {});
    return out;
}
