#pragma once
#include "database/Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <stdexcept>

// Where an account set lives: an SQLite file, or a PostgreSQL database given as a libpq
// connection string. A PostgreSQL password never appears here: libpq takes it from
// ~/.pgpass or PGPASSWORD.
struct ConnectionSettings {
    Backend backend = Backend::SQLite;
    QString database;   // SQLite: file path; PostgreSQL: database name
    QString host;
    int port = 0;
    QString user;
    QString options;    // further libpq keywords, "key=value" separated by blanks
    QString appName;    // workstation identifier sent to the server

    static ConnectionSettings sqlite(const QString& file);
    // Parses "host=... port=... dbname=... user=..." (libpq keyword form). A password keyword is refused.
    static ConnectionSettings fromConninfo(const QString& conninfo, QString* error = nullptr);
    QString conninfo() const;
    QString describe() const;
};

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql) {}
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};

using Params = QVariantList;

// One connection to an account set. Every statement binds its values; a failing
// statement throws DbError. Transactions nest: only the outermost one commits, and a
// failure at any depth rolls the whole transaction back.
class Database {
public:
    explicit Database(const ConnectionSettings& settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(QString* error = nullptr);
    bool isOpen() const;
    void close();

    const ConnectionSettings& settings() const { return m_settings; }
    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase handle() const;
    QString connectionName() const { return m_name; }

    QSqlQuery exec(const QString& sql, const Params& params = {});
    QSqlQuery exec(const QString& sql, const QVariantMap& named);
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    QList<QSqlRecord> rows(const QString& sql, const Params& params = {});
    bool exists(const QString& sql, const Params& params = {});
    // Runs several statements separated by ';' lines (DDL scripts of our own making).
    void execScript(const QStringList& statements);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    QString serverNow();
    QString serverToday();

    // Commits when commit() was called, rolls back otherwise.
    class Transaction {
    public:
        explicit Transaction(Database& db) : m_db(db) { m_db.begin(); }
        ~Transaction() { if (!m_done) { try { m_db.rollback(); } catch (...) {} } }
        void commit() { m_db.commit(); m_done = true; }
    private:
        Database& m_db;
        bool m_done = false;
    };

private:
    QSqlQuery execNow(const QString& sql, const Params& params);
    void prepare(QSqlQuery& q, const QString& sql);
    void run(QSqlQuery& q, const QString& sql);

    ConnectionSettings m_settings;
    Dialect m_dialect;
    QString m_name;
    int m_depth = 0;
    bool m_failed = false;
};
