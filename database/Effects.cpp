#include "database/Effects.h"

#include "database/EffectSql.h"

#include <QHash>
#include <algorithm>
#include <QRegularExpression>

// Each bill kind adds its effects to this list.
namespace {

// Goods counted in stock; services never move it.
const QString kStockGoods = QStringLiteral("EXISTS(SELECT 1 FROM Bs_GoodsInfo G WHERE G.FGoodsID=S.FGoodsID AND G.FProperty=1)");
const QList<QPair<QString, QString>> kStockKey = {{"FGoodsID", "S.FGoodsID"}, {"FColourID", "S.FColourID"}, {"FStockID", "S.FStockID"}};

// A bill kind's lines moving current stock in one direction.
Effect stock(const QString& name, const QString& lines, const QString& header, int sign)
{
    Effect e;
    e.name = name;
    e.source = lines;
    e.header = header;
    e.target = "C_StockMain";
    e.keys = kStockKey;
    e.targetColumn = "FAmount";
    e.value = "S.FAmount";
    e.sign = sign;
    e.condition = kStockGoods;
    e.createTarget = true;
    return e;
}

// Purchase-side lines feeding the weighted average cost price.
Effect cost(const QString& name, const QString& lines, const QString& header, int sign)
{
    Effect e;
    e.name = name;
    e.source = lines;
    e.header = header;
    e.target = "Bs_GoodsInfo";
    e.keys = {{"FGoodsID", "S.FGoodsID"}};
    e.targetColumn = "FCostPrice";
    e.value = "S.FAllMoney";
    e.weight = "S.FAmount";
    e.kind = Effect::Kind::Average;
    e.sign = sign;
    return e;
}

} // namespace

// Each bill kind adds its effects here.
const QList<Effect>& Effects::all()
{
    static const QList<Effect> list = {
        // Purchases add stock, purchase returns take it away.
        stock("buy_stock", "B_BuyList", "B_BuyMain", 1),
        stock("buyret_stock", "B_ReturnList", "B_ReturnMain", -1),
        cost("buy_cost", "B_BuyList", "B_BuyMain", 1),
        cost("buyret_cost", "B_ReturnList", "B_ReturnMain", -1),
        // Quantities returned against each purchase line.
        {"buy_returned", "B_ReturnList", "B_ReturnMain", "B_BuyList", {{"FBillID", "S.FBuyBillID"}, {"FListID", "S.FBuyListID"}},
         "FReturnAmount", "S.FAmount", 1, {}, false, Effect::Kind::Sum, {}},
        // A member's balance and points start from the opening values typed in the member
        // dialog; the bills that move them add their own lines to these two values.
        {"member_money", "Bs_ClientInfo", {}, "Bs_ClientInfo", {{"FClientID", "S.FClientID"}}, "FCardMoney", "S.FFirstMoney", 1,
         {}, false, Effect::Kind::Sum, {}},
        {"member_mark", "Bs_ClientInfo", {}, "Bs_ClientInfo", {{"FClientID", "S.FClientID"}}, "FAllMark", "S.FFirstMark", 1,
         {}, false, Effect::Kind::Sum, {}},
    };
    return list;
}

namespace {
// Names of engine triggers (and PostgreSQL functions) now in the database.
QList<QPair<QString, QString>> installedTriggers(Database& db)
{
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
    return labels.value(column.toLower(), column);
}

QString number(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("空") : QString::number(v.toDouble(), 'g', 15);
}

QString keyText(const EffectSql::Group& g, const QSqlRecord& r)
{
    QStringList parts;
    for (int i = 0; i < g.keyColumns.size(); ++i) {
        const QVariant v = r.value(QStringLiteral("fk%1").arg(i));
        QString shown = v.toString();
        if (g.textKey.at(i) && shown.isEmpty()) shown = QStringLiteral("''");
        parts << keyLabel(g.keyColumns.at(i)) + ' ' + shown;
    }
    return parts.join(' ');
}
} // namespace

void Effects::installTriggers(Database& db, const QList<Effect>& effects)
{
    const EffectSql sql(db, effects);
    Database::Transaction tx(db);
    // Trigger bodies are resolved only when they fire: try the same expressions now.
    for (const EffectSql::Group& g : sql.groups())
        db.exec(QStringLiteral("SELECT 1 FROM (%1) D WHERE 1 = 0").arg(sql.compare(g)));
    dropInstalled(db);
    syncIndexes(db, sql);
    for (const EffectSql::Trigger& t : sql.triggers()) db.execScript(sql.createTrigger(t));
    tx.commit();
}

void Effects::rebuild(Database& db, const QList<Effect>& effects)
{
    const EffectSql sql(db, effects);
    Database::Transaction tx(db);
    for (const EffectSql::Group& g : sql.groups()) db.execScript(sql.rebuild(g));
    tx.commit();
}

QStringList Effects::differences(Database& db, const QList<Effect>& effects)
{
    const EffectSql sql(db, effects);
    QStringList out;
    for (const EffectSql::Group& g : sql.groups())
        for (const QSqlRecord& r : db.rows(sql.compare(g))) {
            const QString fc = number(r.value(QStringLiteral("fc")));
            if (r.value(QStringLiteral("fn")).toInt() == 0)
                out << QStringLiteral("%1 %2: 缺少该行，%3 重算值 %4").arg(g.target, keyText(g, r), g.column, fc);
            else
                out << QStringLiteral("%1 %2: %3 保存值 %4 重算值 %5")
                           .arg(g.target, keyText(g, r), g.column, number(r.value(QStringLiteral("fr"))), fc);
        }
    return out;
}
