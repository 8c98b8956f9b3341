/*
 * Snapshots the stock rows for a bill's goods, colour and warehouse keys when constructed, locking
 * them outside SQLite. After the bill is written, it compares a fresh read against that snapshot.
 * The snapshot only differs from the later read when the guard is built before the bill's writes
 * in the same transaction.
 */
#include "core/StockGuard.h"

#include <QSqlRecord>
#include <QSqlQuery>

namespace {
QString keyText(const QString& goods, const QString& colour, const QString& stock)
{
    // A control character separates the parts, so different splits of goods, colour and warehouse
    // give different keys.
    return goods + QLatin1Char('\x1f') + colour + QLatin1Char('\x1f') + stock;
}
} // namespace

StockGuard::StockGuard(Database& db, const QList<Key>& keys) : m_db(db)
{
    for (const Key& k : keys)
        if (!k.goods.isEmpty() && !m_keys.contains(k)) m_keys << k;
    m_before = read(true);
}

QHash<QString, double> StockGuard::read(bool lock) const
{
    QHash<QString, double> out;
    // Batches of goods; colour and warehouse are matched in memory.
    QStringList goods;
    for (const Key& k : m_keys)
        if (!goods.contains(k.goods)) goods << k.goods;
    // Goods are queried 400 at a time to keep the number of bound parameters small.
    for (int from = 0; from < goods.size(); from += 400) {
        const QStringList part = goods.mid(from, 400);
        Params p;
        for (const QString& g : part) p << g;
        // Sorted rows are locked in one order; a null colour or warehouse reads as empty so that
        // it matches the keys.
        const QString sql = QStringLiteral("SELECT FGoodsID,coalesce(FColourID,''),coalesce(FStockID,''),FAmount FROM C_StockMain"
                                           " WHERE FGoodsID IN (%1) ORDER BY FGoodsID,FColourID,FStockID%2")
                                .arg(QStringList(part.size(), QStringLiteral("?")).join(','),
                                     lock && !m_db.dialect().isSQLite() ? QStringLiteral(" FOR UPDATE") : QString());
        for (const QSqlRecord& r : m_db.rows(sql, p))
            out.insert(keyText(r.value(0).toString(), r.value(1).toString(), r.value(2).toString()), r.value(3).toDouble());
    }
    return out;
}

bool StockGuard::wentNegative() const
{
    if (m_keys.isEmpty()) return false;
    const QHash<QString, double> after = read(false);
    for (const Key& k : m_keys) {
        const QString key = keyText(k.goods, k.colour, k.stock);
        // A row missing from either read counts as 0.
        const double now = after.value(key), was = m_before.value(key);
        // Only a drop below zero counts: going from 3 to -1 is true, while staying at -2 is false.
        if (now < -0.000001 && now < was - 0.000001) return true;
    }
    return false;
}
