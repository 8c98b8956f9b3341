#include "database/Reminders.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace {
using Reminders::Filter;
using Reminders::Row;

// The built-in walk-in member "零售": counter sales and repairs without a member are booked
// on it; nobody is reminded of them.
const char* kWalkIn = "0";

// The member columns every reminder row shows (alias B).
const char* kMember = "B.FClientID, B.FClientCode, B.FClientName, B.FCarNum, B.FPhone, B.FMobile";

// A day range; an invalid end is open.
struct Range {
    QDate lo, hi;
    bool holds(const QDate& d) const { return d.isValid() && (!lo.isValid() || d >= lo) && (!hi.isValid() || d <= hi); }
    Range shifted(int days) const { return {lo.isValid() ? lo.addDays(days) : lo, hi.isValid() ? hi.addDays(days) : hi}; }
    Range within(const Range& o) const
    {
        Range r = *this;
        if (o.lo.isValid() && (!r.lo.isValid() || o.lo > r.lo)) r.lo = o.lo;
        if (o.hi.isValid() && (!r.hi.isValid() || o.hi < r.hi)) r.hi = o.hi;
        return r;
    }
};

QString day(const QDate& d) { return d.toString(Qt::ISODate); }
QDate dayOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

// The member boxes of the filter, bound, on alias B.
QString memberConditions(Database& db, const Filter& f, Params& params)
{
    QString sql;
    const std::pair<QString, const QString*> boxes[] = {{"B.FClientName", &f.clientName},
                                                        {"B.FClientCode", &f.clientCode},
                                                        {"B.FCarNum", &f.carNum},
                                                        {"B.FPhone", &f.phone}};
    for (const auto& [column, text] : boxes) {
        const QString pattern = Reminders::containsPattern(*text);
        if (pattern.isEmpty()) continue;
        sql += QStringLiteral(" AND ") + db.dialect().likeInsensitive(column);
        params << pattern;
    }
    return sql;
}

// The member columns (kMember) are the first six of every kind's statement; the kind's own
// columns follow from kOwn on.
constexpr int kOwn = 6;

// " AND <column> >= ? AND <column> < ?" for the range's days on a column holding ISO days or
// times: the column's own index serves it.
QString dayRange(const QString& column, const Range& r, Params& params)
{
    QString sql;
    if (r.lo.isValid()) {
        sql += QStringLiteral(" AND %1>=?").arg(column);
        params << day(r.lo);
    }
    if (r.hi.isValid()) {
        sql += QStringLiteral(" AND %1<?").arg(column);
        params << day(r.hi.addDays(1));
    }
    return sql;
}

Row memberRow(const QString& type, const QSqlQuery& r)
{
    Row row;
    row.type = type;
    row.clientID = r.value(0).toString();
    row.clientCode = r.value(1).toString();
    row.clientName = r.value(2).toString();
    row.carNum = r.value(3).toString();
    row.phone = r.value(4).toString();
    row.mobile = r.value(5).toString();
    return row;
}

// One kind: its name and how its rows are found for a range of FDate.
struct Kind {
    QString type;
    std::function<int(const Reminders::Leads&)> lead; // days listed before FDate (due list)
    int after = 0;                                   // days listed after FDate (due list)
    std::function<QList<Row>(Database&, const Range&, const Filter&, const QDate& today, const Reminders::Leads&)> rows;
};

// A validity date kept in the member record (annual inspection, insurance, vehicle tax).
Kind validity(const QString& type, const QString& column, const QString& what, int Reminders::Leads::*lead)
{
    Kind k;
    k.type = type;
    k.lead = [lead](const Reminders::Leads& l) { return l.*lead; };
    k.rows = [type, column, what](Database& db, const Range& r, const Filter& f, const QDate&, const Reminders::Leads&) {
        Params params;
        const QString d = QStringLiteral("substr(B.%1,1,10)").arg(column);
        QString sql = QStringLiteral("SELECT %1, %2 AS FTheDay FROM Bs_ClientInfo B WHERE B.%3 IS NOT NULL AND B.%3<>''")
                          .arg(QLatin1String(kMember), d, column);
        sql += dayRange(QStringLiteral("B.") + column, r, params);
        sql += memberConditions(db, f, params);
        QList<Row> out;
        QSqlQuery rec = db.exec(sql, params);
        while (rec.next()) {
            Row row = memberRow(type, rec);
            row.date = dayOf(rec.value(kOwn));
            if (!r.holds(row.date)) continue;
            row.remark = QStringLiteral("%1将于%2到期").arg(what, day(row.date));
            out << row;
        }
        return out;
    };
    return k;
}

// Maintenance items (FIsFoster, interval FFoster in days) done on a member's car, by repair
// order, by sale or at the front counter: the latest time per car and item, due an interval
// later. Car washes are maintenance items whose name holds "洗车" and are listed as such.
Kind maintenance(const QString& type, bool washes)
{
    Kind k;
    k.type = type;
    k.lead = [](const Reminders::Leads& l) { return l.foster; };
    k.rows = [type, washes](Database& db, const Range& r, const Filter& f, const QDate&, const Reminders::Leads&) {
        // Only lines of this kind's items count. When the range has a start, lines older than
        // it by the longest interval cannot be due: the latest time of every car and item
        // that can be is still found among the younger lines.
        const QString items = QStringLiteral(" AND G.FIsFoster=1 AND G.FFoster>0 AND %1")
                                  .arg(QString::fromLatin1(washes ? "(%1)" : "NOT (%1)")
                                           .arg(db.dialect().likeInsensitive(QStringLiteral("G.FGoodsName"))));
        QString since;
        if (r.lo.isValid()) {
            const int longest = db.scalar(QStringLiteral("SELECT max(FFoster) FROM Bs_GoodsInfo WHERE FIsFoster=1")).toInt();
            since = day(r.lo.addDays(-longest));
        }
        Params params;
        auto branch = [&](const QString& select, const QString& dayExpr) {
            params << QStringLiteral("%洗车%");
            QString sql = select + items;
            if (!since.isEmpty()) {
                sql += QStringLiteral(" AND %1>=?").arg(dayExpr);
                params << since;
            }
            return sql;
        };
        const QString serviceDay = QStringLiteral("substr(coalesce(nullif(A.FOutDate,''),A.FBillDate),1,10)");
        QString sql = QStringLiteral(
            "SELECT %1, X.FJobCar, X.FLast, G.FGoodsName, G.FFoster FROM ("
            " SELECT M.FClientID, M.FJobCar, M.FGoodsID, max(M.FDay) AS FLast FROM (")
                          .arg(QLatin1String(kMember));
        // Without a start every line of every maintenance item is read: each branch then starts
        // from the goods (CROSS JOIN keeps that order on SQLite), the few maintenance items,
        // and finds their lines through the lines' goods index. With a start the recent bills
        // (the headers' date index) are fewer than an item's lines of all years.
        auto lines = [&since](const QString& table) {
            return since.isEmpty() ? QStringLiteral("Bs_GoodsInfo G CROSS JOIN %1 L").arg(table)
                                   : QStringLiteral("%1 L JOIN Bs_GoodsInfo G ON G.FGoodsID=L.FGoodsID").arg(table);
        };
        sql += branch(QStringLiteral("  SELECT A.FClientID, coalesce(nullif(A.FCarNum,''),C.FCarNum,'') AS FJobCar, L.FGoodsID, %1 AS FDay"
                                     "   FROM %2"
                                     "   JOIN WX_ServiceMain A ON A.FBillID=L.FBillID"
                                     "   LEFT JOIN Bs_ClientInfo C ON C.FClientID=A.FClientID WHERE G.FGoodsID=L.FGoodsID")
                          .arg(serviceDay, lines(QStringLiteral("WX_ServiceItem"))),
                      serviceDay);
        for (const char* bill : {"Sell", "Pos"})
            sql += QStringLiteral("  UNION ALL") +
                   branch(QStringLiteral("  SELECT A.FClientID, coalesce(C.FCarNum,'') AS FJobCar, L.FGoodsID, substr(A.FBillDate,1,10) AS FDay"
                                         "   FROM %2"
                                         "   JOIN S_%1Main A ON A.FBillID=L.FBillID"
                                         "   JOIN Bs_ClientInfo C ON C.FClientID=A.FClientID WHERE G.FGoodsID=L.FGoodsID")
                              .arg(QLatin1String(bill), lines(QStringLiteral("S_%1List").arg(QLatin1String(bill)))),
                          QStringLiteral("A.FBillDate"));
        sql += QStringLiteral(") M"
                              " WHERE M.FClientID IS NOT NULL AND M.FClientID<>'' AND M.FClientID<>?"
                              " GROUP BY M.FClientID, M.FJobCar, M.FGoodsID) X"
                              " JOIN Bs_GoodsInfo G ON G.FGoodsID=X.FGoodsID"
                              " JOIN Bs_ClientInfo B ON B.FClientID=X.FClientID WHERE 1=1");
        params << QLatin1String(kWalkIn);
        // The window on the latest time, interval by interval (a shop has a handful of them).
        if (r.lo.isValid() && r.hi.isValid()) {
            QStringList windows;
            for (const QSqlRecord& i :
                 db.rows(QStringLiteral("SELECT DISTINCT FFoster FROM Bs_GoodsInfo WHERE FIsFoster=1 AND FFoster>0"))) {
                const int days = i.value(0).toInt();
                windows << QStringLiteral("(G.FFoster=? AND X.FLast>=? AND X.FLast<=?)");
                params << days << day(r.lo.addDays(-days)) << day(r.hi.addDays(-days));
            }
            if (windows.isEmpty()) return QList<Row>{};
            sql += QStringLiteral(" AND (%1)").arg(windows.join(QStringLiteral(" OR ")));
        }
        sql += memberConditions(db, f, params);
        QList<Row> out;
        // Own columns: FJobCar, FLast, FGoodsName, FFoster.
        QSqlQuery rec = db.exec(sql, params);
        while (rec.next()) {
            Row row = memberRow(type, rec);
            const QDate last = dayOf(rec.value(kOwn + 1));
            if (!last.isValid()) continue;
            row.date = last.addDays(rec.value(kOwn + 3).toInt());
            if (!r.holds(row.date)) continue;
            const QString car = rec.value(kOwn).toString();
            if (!car.isEmpty()) row.carNum = car;
            row.remark = QStringLiteral("%1上次%2，%3到期").arg(rec.value(kOwn + 2).toString(), day(last), day(row.date));
            out << row;
        }
        return out;
    };
    return k;
}

// A return call the settings' FBackCall days after the repaired car left.
Kind returnCall()
{
    Kind k;
    k.type = QStringLiteral("回访提醒");
    k.lead = [](const Reminders::Leads&) { return 0; };
    k.after = Reminders::kReturnCallGraceDays;
    k.rows = [](Database& db, const Range& r, const Filter& f, const QDate&, const Reminders::Leads& l) {
        Params params;
        const QString out = QStringLiteral("substr(A.FOutDate,1,10)");
        QString sql = QStringLiteral("SELECT %1, A.FBillCode AS FJobCode, A.FCarNum AS FJobCar, %2 AS FOut"
                                     " FROM WX_ServiceMain A JOIN Bs_ClientInfo B ON B.FClientID=A.FClientID"
                                     " WHERE A.FOutDate IS NOT NULL AND A.FOutDate<>'' AND A.FClientID<>?"
                                     // A repair order whose return call is on record is done.
                                     " AND NOT EXISTS(SELECT 1 FROM WX_ReturnCall R WHERE R.FWXBillCode=A.FBillCode)")
                          .arg(QLatin1String(kMember), out);
        params << QLatin1String(kWalkIn);
        sql += dayRange(QStringLiteral("A.FOutDate"), r.shifted(-l.backCall), params);
        sql += memberConditions(db, f, params);
        QList<Row> rows;
        // Own columns: FJobCode, FJobCar, FOut.
        QSqlQuery rec = db.exec(sql, params);
        while (rec.next()) {
            Row row = memberRow(QStringLiteral("回访提醒"), rec);
            const QDate left = dayOf(rec.value(kOwn + 2));
            row.date = left.addDays(l.backCall);
            if (!r.holds(row.date)) continue;
            const QString car = rec.value(kOwn + 1).toString();
            if (!car.isEmpty()) row.carNum = car;
            row.remark = QStringLiteral("维修单%1于%2出厂，请回访").arg(rec.value(kOwn).toString(), day(left));
            rows << row;
        }
        return rows;
    };
    return k;
}

Kind event()
{
    Kind k;
    k.type = QStringLiteral("事件提醒");
    k.lead = [](const Reminders::Leads&) { return Reminders::kFixedLeadDays; };
    k.rows = [](Database& db, const Range& r, const Filter& f, const QDate&, const Reminders::Leads&) {
        Params params;
        const QString d = QStringLiteral("substr(A.FHintDate,1,10)");
        QString sql = QStringLiteral("SELECT %1, %2 AS FTheDay, A.FRemark AS FText, A.FBillCode AS FEventCode"
                                     " FROM S_Event A LEFT JOIN Bs_ClientInfo B ON B.FClientID=A.FClientID"
                                     " WHERE A.FHintDate IS NOT NULL AND A.FHintDate<>''")
                          .arg(QLatin1String(kMember), d);
        sql += dayRange(QStringLiteral("A.FHintDate"), r, params);
        sql += memberConditions(db, f, params);
        sql += QStringLiteral(" ORDER BY A.FBillCode");
        QList<Row> rows;
        // Own columns: FTheDay, FText.
        QSqlQuery rec = db.exec(sql, params);
        while (rec.next()) {
            Row row = memberRow(QStringLiteral("事件提醒"), rec);
            row.date = dayOf(rec.value(kOwn));
            if (!r.holds(row.date)) continue;
            row.remark = rec.value(kOwn + 1).toString();
            rows << row;
        }
        return rows;
    };
    return k;
}

// The birthday of `born` in `year`; 29 February falls on 28 February in other years.
QDate birthdayIn(const QDate& born, int year)
{
    if (born.month() == 2 && born.day() == 29 && !QDate::isLeapYear(year)) return QDate(year, 2, 28);
    return QDate(year, born.month(), born.day());
}

Kind birthday()
{
    Kind k;
    k.type = QStringLiteral("生日提醒");
    k.lead = [](const Reminders::Leads&) { return Reminders::kFixedLeadDays; };
    k.rows = [](Database& db, const Range& asked, const Filter& f, const QDate& today, const Reminders::Leads&) {
        // Without both ends: the next birthday from the lower end (or today) within a year.
        Range r = asked;
        if (!r.lo.isValid() || !r.hi.isValid()) {
            if (!r.lo.isValid()) r.lo = today;
            if (!r.hi.isValid() || r.hi >= r.lo.addYears(1)) r.hi = r.lo.addYears(1).addDays(-1);
        }
        if (r.hi < r.lo) return QList<Row>{};
        Params params;
        QString sql = QStringLiteral("SELECT %1, B.FSRDate FROM Bs_ClientInfo B WHERE B.FSRDate IS NOT NULL AND B.FSRDate<>''")
                          .arg(QLatin1String(kMember));
        if (r.lo.daysTo(r.hi) < 366) {
            // The month-days of the range; 28 February of a common year also stands for 29.
            QStringList marks;
            QSet<QString> seen;
            for (QDate d = r.lo; d <= r.hi; d = d.addDays(1)) {
                QStringList md = {d.toString(QStringLiteral("MM-dd"))};
                if (d.month() == 2 && d.day() == 28 && !QDate::isLeapYear(d.year())) md << QStringLiteral("02-29");
                for (const QString& m : md)
                    if (!seen.contains(m)) {
                        seen.insert(m);
                        marks << QStringLiteral("?");
                        params << m;
                    }
            }
            sql += QStringLiteral(" AND substr(B.FSRDate,6,5) IN (%1)").arg(marks.join(','));
        }
        sql += memberConditions(db, f, params);
        QList<Row> rows;
        QSqlQuery rec = db.exec(sql, params);
        while (rec.next()) {
            const QDate born = dayOf(rec.value(kOwn));
            if (!born.isValid()) continue;
            for (int y = r.lo.year(); y <= r.hi.year(); ++y) {
                const QDate d = birthdayIn(born, y);
                if (!r.holds(d)) continue;
                Row row = memberRow(QStringLiteral("生日提醒"), rec);
                row.date = d;
                row.remark = QStringLiteral("%1月%2日生日").arg(born.month()).arg(born.day());
                rows << row;
            }
        }
        return rows;
    };
    return k;
}

const QList<Kind>& allKinds()
{
    static const QList<Kind> k = {
        validity("年审提醒", "FNSDate", "年审", &Reminders::Leads::year),
        validity("交强险提醒", "FBXDate", "交强险", &Reminders::Leads::safety),
        validity("商业险提醒", "FBizDate", "商业险", &Reminders::Leads::biz),
        validity("车船提醒", "FCCDate", "车船税", &Reminders::Leads::boat),
        maintenance("保养提醒", false),
        maintenance("洗车提醒", true),
        returnCall(),
        event(),
        birthday(),
    };
    return k;
}

// Each kind's rows that pass the filter, handed to `sink` kind by kind in the lists' kind order.
void eachKind(Database& db, const QDate& today, const Filter& f, bool dueOnly, const std::function<bool(QList<Row>&)>& sink)
{
    const Reminders::Leads leads = Reminders::Leads::read(db);
    const QString typePattern = Reminders::containsPattern(f.type);
    const QString remarkPattern = Reminders::containsPattern(f.remark);
    const Range asked{f.from, f.to};
    for (const Kind& k : allKinds()) {
        if (!typePattern.isEmpty() && !Reminders::like(k.type, typePattern)) continue;
        Range r = asked;
        if (dueOnly) r = Range{today.addDays(-k.after), today.addDays(k.lead(leads))}.within(asked);
        if (r.lo.isValid() && r.hi.isValid() && r.hi < r.lo) continue;
        QList<Row> rows = k.rows(db, r, f, today, leads);
        if (!remarkPattern.isEmpty())
            rows.removeIf([&](const Row& row) { return !Reminders::like(row.remark, remarkPattern); });
        if (!sink(rows)) return;
    }
}

QList<Row> collect(Database& db, const QDate& today, const Filter& f, bool dueOnly)
{
    QList<Row> out;
    eachKind(db, today, f, dueOnly, [&](QList<Row>& rows) {
        out.append(std::move(rows));
        return true;
    });
    Reminders::SortKeys keys;
    keys.add(out);
    QList<Row> sorted;
    sorted.reserve(out.size());
    for (int i : keys.order()) sorted << std::move(out[i]);
    return sorted;
}

bool likeAt(const QString& t, int i, const QString& p, int j)
{
    while (j < p.size()) {
        const QChar c = p.at(j);
        if (c == '%') {
            while (j < p.size() && p.at(j) == '%') ++j;
            if (j == p.size()) return true;
            for (int k = i; k <= t.size(); ++k)
                if (likeAt(t, k, p, j)) return true;
            return false;
        }
        if (i >= t.size()) return false;
        if (c == '_') {
            ++i;
            ++j;
            continue;
        }
        QChar want = c;
        if (c == '\\' && j + 1 < p.size()) want = p.at(++j);
        if (t.at(i).toCaseFolded() != want.toCaseFolded()) return false;
        ++i;
        ++j;
    }
    return i == t.size();
}
} // namespace

Reminders::Leads Reminders::Leads::read(Database& db)
{
    Leads l;
    const QList<QSqlRecord> rows =
        db.rows(QStringLiteral("SELECT FYear, FSafeTy, FBoat, FFoster, FBiz, FBackCall FROM Sys_Company"));
    if (rows.isEmpty()) return l;
    const QSqlRecord& r = rows.first();
    auto take = [&r](const char* name, int& into) {
        if (!r.value(name).isNull()) into = std::max(0, r.value(name).toInt());
    };
    take("FYear", l.year);
    take("FSafeTy", l.safety);
    take("FBoat", l.boat);
    take("FFoster", l.foster);
    take("FBiz", l.biz);
    take("FBackCall", l.backCall);
    return l;
}

QList<Row> Reminders::due(Database& db, const QDate& today, const Filter& filter) { return collect(db, today, filter, true); }
QList<Row> Reminders::any(Database& db, const QDate& today, const Filter& filter) { return collect(db, today, filter, false); }

bool Reminders::like(const QString& text, const QString& pattern) { return likeAt(text, 0, pattern, 0); }

QString Reminders::containsPattern(const QString& box)
{
    const QString t = box.trimmed();
    return t.isEmpty() ? QString() : QStringLiteral("%") + t + QStringLiteral("%");
}

void Reminders::SortKeys::add(const QList<Row>& rows)
{
    const QStringList& order = Reminders::kinds();
    for (const Row& r : rows) m_keys.push_back({r.date, int(order.indexOf(r.type)), r.clientCode});
}

QList<int> Reminders::SortKeys::order() const
{
    // By day, then kind in the lists' order, then member code; rows alike keep their order.
    QList<int> at(int(m_keys.size()));
    for (int i = 0; i < at.size(); ++i) at[i] = i;
    std::stable_sort(at.begin(), at.end(), [this](int a, int b) {
        const Key &x = m_keys[a], &y = m_keys[b];
        if (x.date != y.date) return x.date < y.date;
        if (x.rank != y.rank) return x.rank < y.rank;
        return x.code < y.code;
    });
    return at;
}

void Reminders::anyByKind(Database& db, const QDate& today, const Filter& filter, const std::function<bool(QList<Row>&)>& sink)
{
    eachKind(db, today, filter, false, sink);
}

QStringList Reminders::fields()
{
    return {"FType", "FDate", "FClientID", "FClientCode", "FClientName", "FCarNum", "FRemark", "FPhone", "FMobile"};
}

QList<QVariantList> Reminders::table(const QList<Row>& rows)
{
    QList<QVariantList> t;
    t.reserve(rows.size());
    for (const Row& r : rows)
        t << QVariantList{r.type, r.date.toString(Qt::ISODate), r.clientID, r.clientCode, r.clientName, r.carNum, r.remark,
                          r.phone, r.mobile};
    return t;
}

QList<Reminders::Row> sp_Sys_Hint(Database& db, const Reminders::Filter& filter, const QDate& today)
{
    return Reminders::due(db, today, filter);
}

QList<Reminders::Row> sp_Sys_QryHint(Database& db, const Reminders::Filter& filter, const QDate& today)
{
    return Reminders::any(db, today, filter);
}
