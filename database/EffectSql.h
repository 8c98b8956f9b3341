#pragma once
#include "database/Effects.h"

// The SQL of a list of effects for one backend. Effects naming the same target column form
// a group: the column's kept value. Construction checks the declarations against each
// other and against the database (target tables, key column types); a fault throws DbError.
class EffectSql {
public:
    EffectSql(Database& db, const QList<Effect>& effects);

    struct Trigger {
        QString name;        // fx_<effect>_<event>; also the PostgreSQL function's name
        QString table;
        QString event;       // INSERT, UPDATE or DELETE
        QStringList watched; // UPDATE: the columns whose change fires it
        QStringList body;
    };

    struct Group {
        QString target;
        QString column;
        Effect::Kind kind = Effect::Kind::Sum;
        QList<int> members;        // indexes into effects()
        QStringList keyColumns;
        QList<bool> textKey;
        bool createTarget = false;
        QString startColumn; // Average: the target's value without bills
    };

    struct Index {
        QString name;
        QString table;
        QStringList columns;
    };

    static constexpr const char* kPrefix = "fx_";

    const QList<Effect>& effects() const { return m_effects; }
    const QList<Group>& groups() const { return m_groups; }

    QList<Trigger> triggers() const;
    QStringList createTrigger(const Trigger& t) const;
    // Indexes the triggers rely on (on the source rows of averages).
    QList<Index> indexes() const;
    QString createIndex(const Index& ix) const;

    // Statements writing a rebuild's values where they differ.
    QStringList rebuild(const Group& g) const;
    // Keys whose kept value differs from a rebuild: fk0..fkN, fr (stored, may be NULL),
    // fc (computed), fn (0: the target row is missing).
    QString compare(const Group& g) const;

private:
    const Effect& effect(int i) const { return m_effects.at(i); }
    const Group& groupOf(const Effect& e) const;
    static QString plainColumn(const QString& expr); // "S.col" -> "col", else empty
    QString keyed(const Group& g, int i, const QString& sql) const;
    QString targetCol(const Group& g, int i) const;

    // One source row (NEW or OLD) inside a trigger of the source table.
    QString rowExpr(const Effect& e, const QString& expr, const QString& row) const;
    QString rowCondition(const Effect& e, const QString& row) const;
    QString rowMatch(const Group& g, const Effect& e, const QString& row) const;

    // Source rows as a set: all of them joined with their headers (hdrRow empty), or the
    // lines of one header row (NEW or OLD) inside a trigger of the header table.
    QString setExpr(const QString& expr, const QString& hdrRow) const;
    QString setFrom(const Effect& e, const QString& hdrRow) const;
    QString setMatch(const Group& g, const Effect& e, const QString& hdrRow) const;
    QString setKeys(const Group& g, const Effect& e, const QString& hdrRow) const;

    QStringList sumRow(const Group& g, const Effect& e, const QString& row, int sign) const;
    QStringList sumBill(const Group& g, const Effect& e, const QString& hdrRow, int sign) const;
    QStringList averageFor(const Group& g, const QString& filter) const;
    void refuseKeptReads(const Effect& e) const;
    QStringList averageRow(const Group& g, const Effect& e, const QString& row) const;
    QStringList averageBill(const Group& g, const Effect& e, const QString& hdrRow) const;

    Dialect m_dialect;
    QList<Effect> m_effects;
    QList<Group> m_groups;
};
