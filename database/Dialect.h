#pragma once
#include <QString>
#include <QStringList>

enum class Backend { SQLite, PostgreSQL };

// The few real differences between the two backends. Everything else is portable SQL.
class Dialect {
public:
    explicit Dialect(Backend backend) : m_backend(backend) {}
    Backend backend() const { return m_backend; }
    bool isSQLite() const { return m_backend == Backend::SQLite; }

    // Server clock as text: 'yyyy-mm-dd hh:mm:ss' and 'yyyy-mm-dd'.
    QString nowExpr() const;
    QString todayExpr() const;
    // Day `days` before the server's today, as 'yyyy-mm-dd'.
    QString daysAgoExpr(int days) const;

    QString identityColumn() const;
    QString blobType() const;
    QString textType(int size) const;
    QString realType() const;
    // "LIKE" on SQLite (ASCII case-insensitive), "ILIKE" on PostgreSQL.
    QString likeOperator() const { return isSQLite() ? QStringLiteral("LIKE") : QStringLiteral("ILIKE"); }
    // Case-insensitive pattern match of a column against a bound parameter.
    QString likeInsensitive(const QString& column, const QString& placeholder = QStringLiteral("?")) const;
    // Statements emptying a table and resetting its identity counter.
    QStringList truncate(const QString& table) const;

private:
    Backend m_backend;
};
