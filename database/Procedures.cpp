/*
 * Draws new IDs, codes and bill numbers from per-key counters in Sys_Counter, finds which data
 * still refer to a master row, and checks pending stock against current stock. Sp_GetCode resolves
 * names through the schema, then either numbers IDs and bills itself or hands master codes to
 * nextMasterCode. Both draw numbers from nextCounter, which commits one transaction per number,
 * and both loop until they reach a number not yet in use. sp_A_Correlate walks the table of
 * References::all.
 */
#include "database/Procedures.h"

#include "database/CodeNumbers.h"
#include "database/References.h"
#include "database/Schema.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Counters are keyed by table, field, flag and period, so IDs, codes and each day's bill numbers
// count apart. The insert creates a row at 0 only when none exists, so the first call for a key
// returns 1 and later calls return 2, 3 and so on. A failed read throws before the commit.
int nextCounter(Database& db, const QString& table, const QString& field, int flag, const QString& period)
{
    // The update locks the counter row until the transaction ends, so two workstations
    // asking at once are served one after the other.
    Database::Transaction tx(db);
    const Params key = {table, field, flag, period};
    db.exec(QStringLiteral("INSERT INTO Sys_Counter(FTable,FField,FFlag,FPeriod,FValue) VALUES(?,?,?,?,0) "
                           "ON CONFLICT DO NOTHING"),
            key);
    db.exec(QStringLiteral("UPDATE Sys_Counter SET FValue=FValue+1 WHERE FTable=? AND FField=? AND FFlag=? AND FPeriod=?"), key);
    const QVariant v = db.scalar(QStringLiteral("SELECT FValue FROM Sys_Counter WHERE FTable=? AND FField=? AND FFlag=? AND FPeriod=?"), key);
    if (!v.isValid()) throw DbError(QStringLiteral("编号计数器不可用"));
    tx.commit();
    return v.toInt();
}

// A number as the shop writes it in any width up to eight digits ("3", "03", "003", …).
QVariantList widths(int n)
{
    QVariantList out;
    const QString digits = QString::number(n);
    // Widths run from the number's own length to eight: n=7 gives eight forms, "7" to "00000007",
    // and n=123 gives six, "123" to "00000123".
    for (int w = int(digits.size()); w <= 8; ++w) out << digits.rightJustified(w, QLatin1Char('0'));
    return out;
}

// The next free master code in the form of the codes already there: a number taken in any
// width is skipped, and the new one is as wide as the code of the number before it (001–004
// give 005), else as the greatest code when that is a number, else four digits.
QString nextMasterCode(Database& db, const QString& table, const QString& field, const QString& column)
{
    // The IN list has one slot per width from 1 to 8. Ordering by length returns the widest form
    // of the number that exists.
    const QString found = QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (?,?,?,?,?,?,?,?) ORDER BY LENGTH(%2) DESC").arg(table, column);
    // widths gives fewer than eight forms once a number has two or more digits, so the last form
    // is repeated to fill every slot: n=123 binds "123" to "00000123", then "00000123" twice more.
    auto existing = [&](int n) {
        QVariantList forms = widths(n);
        while (forms.size() < 8) forms << forms.last();
        return db.scalar(found, forms).toString();
    };
    // With 001 to 004 present and n=5, existing(4) returns "004", so the width is 3 and the code
    // "005". When n-1 is absent, the column's MAX decides, and a maximum that is not one to eight
    // digits gives four.
    auto width = [&](int n) {
        QString like = n > 1 ? existing(n - 1) : QString();
        if (like.isEmpty()) like = db.scalar(QStringLiteral("SELECT MAX(%2) FROM %1").arg(table, column)).toString();
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
        return digits.match(like).hasMatch() ? int(like.size()) : 4;
    };
    for (;;) {
        // Master codes use flag 1 with no period. A number already present in any width is skipped
        // and the next one drawn.
        const int n = nextCounter(db, table, field, 1, QStringLiteral("-"));
        if (!existing(n).isEmpty()) continue;
        const QString code = QString::number(n).rightJustified(width(n), QLatin1Char('0'));
        if (code.size() > 20) throw DbError(QStringLiteral("编号超过20位"));
        return code;
    }
}

} // namespace

QString Sp_GetCode(Database& db, const QString& tableName, const QString& fieldName, int flag)
{
    const Schema& schema = Schema::instance();
    const TableDef* t = schema.table(tableName);
    // Unknown names throw. The names are then taken as the schema spells them, so counters and SQL
    // use one spelling whatever case the caller passed.
    if (!t || !t->column(fieldName)) throw DbError(QStringLiteral("未知的编号字段：%1.%2").arg(tableName, fieldName));
    const QString table = t->name;
    const QString field = t->column(fieldName)->name;

    QString column = field;
    QString prefix;
    QString period = QStringLiteral("-"); // counters without a period
    // For codes (flag not 0), a table with a bill prefix numbers per day: the server's day without
    // dashes both keys the counter, so each day counts from 1, and follows the prefix. A table
    // without a prefix numbers its code column, when codeColumn names one the table has.
    if (flag != 0) {
        prefix = CodeNumbers::billPrefix(table);
        if (!prefix.isEmpty()) {
            period = db.serverToday().remove('-');
            prefix += period;
        } else {
            const QString c = CodeNumbers::codeColumn(table, field);
            if (t->column(c)) column = t->column(c)->name;
        }
    }
    if (flag != 0 && prefix.isEmpty()) return nextMasterCode(db, table, field, column);
    // IDs get no padding and bill numbers get four digits: n=7 gives "7", or the prefix followed
    // by "0007". A number of 12345 keeps all five digits.
    const int width = flag == 0 ? 1 : 4;
    const QString taken = QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(table, column);
    // A number already in the column, such as one entered by hand, is skipped by drawing again;
    // codes over twenty characters throw instead.
    for (;;) {
        const int n = nextCounter(db, table, field, flag, period);
        const QString code = prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
        if (code.size() > 20) throw DbError(QStringLiteral("编号超过20位"));
        if (!db.exists(taken, {code})) return code;
    }
}

QString sp_A_Correlate(Database& db, const QString& tableName, const QString& fieldName, const QString& data)
{
    const Schema& schema = Schema::instance();
    QStringList found;
    for (const Reference& r : References::all()) {
        if (r.masterTable.compare(tableName, Qt::CaseInsensitive) != 0
            || r.masterField.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        // Entries whose table or column the schema lacks are passed over. A name already found is
        // not searched again, so each name appears once in the result.
        if (!schema.hasColumn(r.table, r.column) || found.contains(r.what)) continue;
        // With masterValueColumn set, the referring column holds another value of the master row,
        // which the subquery fetches by the master key.
        QString sql = r.masterValueColumn.isEmpty()
            ? QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(r.table, r.column)
            : QStringLiteral("SELECT 1 FROM %1 WHERE %2=(SELECT %3 FROM %4 WHERE %5=?)")
                  .arg(r.table, r.column, r.masterValueColumn, r.masterTable, r.masterField);
        // The condition narrows which referring rows count, e.g. stock rows only while FAmount is
        // not zero.
        if (!r.condition.isEmpty()) sql += " AND " + r.condition;
        if (db.exists(sql, {data})) found << r.what;
    }
    return found.join(QStringLiteral("、"));
}

QList<QSqlRecord> sp_CheckStockAmount(Database& db, const QString& userID, const QString& guid,
                                      const QString& formName, const QString& billID)
{
    // Null colours are grouped and joined as empty so that colourless goods meet their stock row.
    // The 1e-9 margins keep rounding noise from reporting a shortage: pending 5 against stock 3
    // lists FUnAmount 2, and against stock 5 lists nothing.
    return db.rows(QStringLiteral(
        "SELECT g.FGoodsCode, g.FGoodsName, g.FSpec, c.FChColourName, s.FStockName, un.FChUnitName,"
        " n.FAmount, COALESCE(m.FAmount,0) AS FStockAmount, n.FAmount-COALESCE(m.FAmount,0) AS FUnAmount,"
        " n.FGoodsID, n.FColourID, n.FStockID"
        " FROM (SELECT FGoodsID, COALESCE(FColourID,'') AS FColourID, FStockID, SUM(FAmount) AS FAmount"
        "       FROM Sys_UnStockAmount WHERE FUserID=? AND FGuid=? AND FFormName=? AND FBillID=?"
        "       GROUP BY FGoodsID, COALESCE(FColourID,''), FStockID) n"
        " LEFT JOIN C_StockMain m ON m.FGoodsID=n.FGoodsID AND COALESCE(m.FColourID,'')=n.FColourID"
        "  AND m.FStockID=n.FStockID"
        " LEFT JOIN Bs_GoodsInfo g ON g.FGoodsID=n.FGoodsID"
        " LEFT JOIN Bs_Colour c ON c.FColourID=n.FColourID"
        " LEFT JOIN Bs_StockInfo s ON s.FStockID=n.FStockID"
        " LEFT JOIN Bs_Unit un ON un.FUnitID=g.FUnitID"
        " WHERE n.FAmount > 1e-9 AND COALESCE(m.FAmount,0)-n.FAmount < -1e-9"
        " ORDER BY g.FGoodsCode, s.FStockName"),
        {userID, guid, formName, billID});
}
