#include "database/statistics/StatisticsProcedures.h"

#include "database/StockProcedures.h"

#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <vector>

// The stock summary over the stock ledger: the kept stock is the stock now, so the stock at
// the end of the period is the kept stock less the movements after it, and the opening stock
// that less the period's movements. Only the movements since the period's first day are read.
namespace {
// Only goods that keep stock move it: the join stands for the ledger's own goods check.
const QString kGoodsJoin = QStringLiteral(" JOIN Bs_GoodsInfo A ON A.FGoodsID = L.FGoodsID AND A.FProperty = 1"
                                          " LEFT JOIN Bs_Type B ON B.FTypeID = A.FTypeID WHERE 1=1");

// The ledger from `fromDay` (and before `toDay` when given), in one warehouse or all.
QString ledger(const QString& stockID, const QString& fromDay, const QString& toDay, Params& params)
{
    return stockGoodsLedgerSql([&](const StockLedger::Branch& b) {
        QString f = QStringLiteral(" AND %1 >= ?").arg(b.date);
        params << fromDay;
        if (!toDay.isEmpty()) {
            f += QStringLiteral(" AND %1 < ?").arg(b.date);
            params << toDay;
        }
        if (!stockID.isEmpty()) {
            f += QStringLiteral(" AND %1 = ?").arg(b.stock);
            params << stockID;
        }
        return f;
    });
}

struct GoodsFigures {
    double now = 0, fromOn = 0, in = 0, out = 0;
    double end() const { return now - (fromOn - in + out); }
    double first() const { return end() - in + out; }
};

bool blank(double v) { return qAbs(v) < 1e-9; }

// The distinct texts of one column, each kept once, numbered as they first come.
class TextColumn {
public:
    int add(const QString& text)
    {
        if (m_last >= 0 && m_texts.at(m_last) == text) return m_last; // a bill's lines come together
        auto it = m_ids.constFind(text);
        if (it == m_ids.cend()) {
            it = m_ids.insert(text, int(m_texts.size()));
            m_texts << text;
        }
        return m_last = *it;
    }
    // The texts by number as values of rows, each cut to `width` characters (-1: whole).
    QList<QVariant> values(int width = -1) const
    {
        QList<QVariant> out;
        out.reserve(m_texts.size());
        for (const QString& t : m_texts) out << t.left(width);
        return out;
    }
    // Each text's place when the texts are sorted.
    std::vector<int> ranks() const
    {
        std::vector<int> order(m_texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return m_texts.at(a) < m_texts.at(b); });
        std::vector<int> rank(m_texts.size());
        for (int i = 0; i < int(order.size()); ++i) rank[order[i]] = i;
        return rank;
    }

private:
    QHash<QString, int> m_ids;
    QStringList m_texts;
    int m_last = -1;
};
} // namespace

const StatAliases& stockCollectAliases()
{
    static const StatAliases a = {{"A", {"FGoodsCode", "FGoodsName", "FSpec", "FGoodsID"}}, {"B", {"FTypeName"}}};
    return a;
}

ProcedureRows Sp_C_StockCollect(Database& db, const StatQuery& q)
{
    const bool lines = q.sign == QLatin1String("2");
    if (!lines && q.sign != QLatin1String("1")) throw DbError(QStringLiteral("统计方式 %1 不存在").arg(q.sign));
    const StatAliases& aliases = stockCollectAliases();
    const QString fromDay = Stat::day(q.from), endDay = Stat::day(q.to.addDays(1));

    // The goods the conditions leave, with their names.
    Params goodsParams;
    const QString goodsWhere = aliases.where(db.dialect(), q.search, goodsParams);
    struct Goods {
        QString id, code, name, spec, type, colour, unit;
    };
    QList<Goods> goods;
    {
        QSqlQuery r = db.exec(QStringLiteral("SELECT A.FGoodsID, A.FGoodsCode, A.FGoodsName, A.FSpec, B.FTypeName,"
                                             " K.FChColourName, U.FChUnitName FROM Bs_GoodsInfo A"
                                             " LEFT JOIN Bs_Type B ON B.FTypeID = A.FTypeID"
                                             " LEFT JOIN Bs_Colour K ON K.FColourID = A.FColourID"
                                             " LEFT JOIN Bs_Unit U ON U.FUnitID = A.FUnitID"
                                             " WHERE A.FProperty = 1 %1 ORDER BY A.FGoodsCode")
                                  .arg(goodsWhere),
                              goodsParams);
        while (r.next())
            goods << Goods{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toString(), r.value(5).toString(), r.value(6).toString()};
    }

    QHash<QString, GoodsFigures> figures;
    {
        Params params;
        QString sql = QStringLiteral("SELECT S.FGoodsID, SUM(S.FAmount) FROM C_StockMain S"
                                     " JOIN Bs_GoodsInfo A ON A.FGoodsID = S.FGoodsID LEFT JOIN Bs_Type B ON B.FTypeID = A.FTypeID"
                                     " WHERE 1=1");
        if (!q.stockID.isEmpty()) {
            sql += QStringLiteral(" AND S.FStockID = ?");
            params << q.stockID;
        }
        sql += goodsWhere + QStringLiteral(" GROUP BY S.FGoodsID");
        QSqlQuery r = db.exec(sql, params + goodsParams);
        while (r.next()) figures[r.value(0).toString()].now = r.value(1).toDouble();
    }
    ProcedureRows out;
    if (!lines) {
        Params params{endDay, endDay};
        const QString moves = ledger(q.stockID, fromDay, {}, params);
        QSqlQuery r = db.exec(QStringLiteral("SELECT L.FGoodsID, SUM(L.FAmount),"
                                             " SUM(CASE WHEN L.FBillDate < ? AND L.FAmount > 0 THEN L.FAmount ELSE 0 END),"
                                             " SUM(CASE WHEN L.FBillDate < ? AND L.FAmount < 0 THEN -L.FAmount ELSE 0 END)"
                                             " FROM (%1) L %2 %3 GROUP BY L.FGoodsID")
                                  .arg(moves, kGoodsJoin, goodsWhere),
                              params + goodsParams);
        while (r.next()) {
            GoodsFigures& f = figures[r.value(0).toString()];
            f.fromOn = r.value(1).toDouble();
            f.in = r.value(2).toDouble();
            f.out = r.value(3).toDouble();
        }
        out.fields = {"FGoodsID", "FGoodsCode", "FGoodsName", "FSpec", "FTypeName", "FChColourName", "FChUnitName",
                      "FFirstAmount", "FInAmount", "FOutAmount", "FEndAmount"};
        out.rows.reserve(goods.size());
        for (const Goods& g : goods) {
            const GoodsFigures f = figures.value(g.id);
            if (blank(f.first()) && blank(f.in) && blank(f.out) && blank(f.end())) continue;
            out.rows << QVariantList{g.id, g.code, g.name, g.spec, g.type, g.colour, g.unit, f.first(), f.in, f.out, f.end()};
        }
        return out;
    }

    // Movement lines: each goods item's heading (its opening stock), then its movements. The
    // movements after the period are summed; the period's are read once, in the goods' order,
    // and give the period's in and out as they pass.
    {
        Params params;
        const QString after = ledger(q.stockID, endDay, {}, params);
        QSqlQuery r = db.exec(QStringLiteral("SELECT L.FGoodsID, SUM(L.FAmount) FROM (%1) L %2 %3 GROUP BY L.FGoodsID")
                                  .arg(after, kGoodsJoin, goodsWhere),
                              params + goodsParams);
        while (r.next()) figures[r.value(0).toString()].fromOn = r.value(1).toDouble();
    }
    // The period's movements, put in order here: each goods item in the list's order, then by
    // day, time of making, bill and line (sorting on the server cost more than this). Their
    // texts repeat (a bill's lines share its day, number and kind): each is kept once and
    // the sort compares the texts' ranks.
    QHash<QString, int> position;
    position.reserve(goods.size());
    for (int i = 0; i < goods.size(); ++i) position.insert(goods.at(i).id, i);
    struct Move {
        int goods, type, date, made, bill, code;
        qint64 line;
        double qty;
    };
    std::vector<Move> moves;
    TextColumn types, dates, made, bills, codes;
    {
        Params params;
        const QString sql = ledger(q.stockID, fromDay, endDay, params);
        QSqlQuery r = db.exec(QStringLiteral("SELECT L.FGoodsID, L.FBillType, L.FBillDate, L.FBillCode, L.FAmount, L.FBillID,"
                                             " L.FMakeTime, L.FListID FROM (%1) L %2 %3")
                                  .arg(sql, kGoodsJoin, goodsWhere),
                              params + goodsParams);
        while (r.next()) {
            const int at = position.value(r.value(0).toString(), -1);
            if (at < 0) continue;
            moves.push_back(Move{at, types.add(r.value(1).toString()), dates.add(r.value(2).toString()),
                                 made.add(r.value(6).toString()), bills.add(r.value(5).toString()),
                                 codes.add(r.value(3).toString()), r.value(7).toLongLong(), r.value(4).toDouble()});
        }
    }
    {
        const std::vector<int> dateRank = dates.ranks(), madeRank = made.ranks(), billRank = bills.ranks();
        std::sort(moves.begin(), moves.end(), [&](const Move& x, const Move& y) {
            if (x.goods != y.goods) return x.goods < y.goods;
            if (x.date != y.date) return dateRank[x.date] < dateRank[y.date];
            if (x.made != y.made) return madeRank[x.made] < madeRank[y.made];
            if (x.bill != y.bill) return billRank[x.bill] < billRank[y.bill];
            if (x.line != y.line) return x.line < y.line;
            return x.qty < y.qty;
        });
    }
    const QList<QVariant> dayOf = dates.values(10), typeOf = types.values(), codeOf = codes.values(), billOf = bills.values();

    out.fields = {"FBillType", "FBillDate", "FBillCode", "FInAmount", "FOutAmount", "FStockAmount", "FGoodsID",
                  "FGoodsCode", "FGoodsName", "FBillID"};
    out.rows.reserve(qsizetype(moves.size()) + goods.size());
    size_t next = 0;
    for (int i = 0; i < goods.size(); ++i) {
        const Goods& g = goods.at(i);
        const size_t from = next;
        while (next < moves.size() && moves[next].goods == i) ++next;
        GoodsFigures f = figures.value(g.id);
        for (size_t k = from; k < next; ++k) (moves[k].qty > 0 ? f.in : f.out) += qAbs(moves[k].qty);
        f.fromOn += f.in - f.out;
        if (from == next && blank(f.first())) continue;
        double stock = f.first();
        const QVariant id = g.id, code = g.code, name = g.name;
        out.rows << QVariantList{QString(), QString(), g.code + QLatin1Char(' ') + g.name, QVariant(), QVariant(), stock,
                                 id, code, name, QString()};
        for (size_t k = from; k < next; ++k) {
            const Move& m = moves[k];
            stock += m.qty;
            out.rows << QVariantList{typeOf.at(m.type), dayOf.at(m.date), codeOf.at(m.code), m.qty > 0 ? m.qty : 0.0,
                                     m.qty < 0 ? -m.qty : 0.0, stock, id, code, name, billOf.at(m.bill)};
        }
    }
    return out;
}
