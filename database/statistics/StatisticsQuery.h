#pragma once
#include "database/Database.h"
#include "database/ProcedureRows.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One condition of a statistics query: a declared alias.column and the value it is matched
// against. Never SQL text: the column is checked against the procedure's declared aliases
// and the value is bound.
struct StatCondition {
    enum class Match { Like, Equals };
    QString alias;  // "B"
    QString column; // "FProviderName"
    QString value;  // Like: a LIKE pattern ("%" and "_" match, a backslash is literal); Equals: the value
    Match match = Match::Like;

    // The pattern "%" + text + "%", the text as typed (blanks kept).
    static StatCondition contains(const QString& alias, const QString& column, const QString& text);
    static StatCondition equals(const QString& alias, const QString& column, const QString& value);
    QString name() const { return alias + QLatin1Char('.') + column; }
};

// What a statistics procedure is asked: the period (both days whole), the variant, the
// conditions and, for the stock summary, the warehouse (empty: all). The accounts
// procedures also take one partner (a provider or member ID, empty: all) and `zero`,
// whose meaning each of them states.
struct StatQuery {
    QDate from, to;
    QString sign;
    QList<StatCondition> search;
    QString stockID;
    QString partnerID;
    bool zero = false;
};

// The aliases a procedure lets conditions name, each with its columns.
class StatAliases {
public:
    StatAliases(std::initializer_list<QPair<QString, QStringList>> aliases) : m_aliases(aliases) {}
    bool allows(const QString& alias, const QString& column) const;
    // " AND …" for every condition, its values appended to `params`. A condition naming an
    // undeclared alias or column is refused with DbError.
    QString where(const Dialect& dialect, const QList<StatCondition>& search, Params& params) const;

private:
    QList<QPair<QString, QStringList>> m_aliases;
};

namespace Stat {
QString day(const QDate& d);
// " AND <column> >= ? AND <column> < ?": the period by day, half-open at the day after `to`.
QString period(const QString& column, const StatQuery& q, Params& params);
// a / b, 0 when b is (nearly) 0.
double ratio(double a, double b);
// Runs `sql` and returns its rows under the fields the statement names.
ProcedureRows run(Database& db, const QString& sql, const Params& params);
} // namespace Stat
