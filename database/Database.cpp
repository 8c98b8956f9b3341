#include "database/Database.h"

#include "database/DemoClock.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>
#include <QUuid>

ConnectionSettings ConnectionSettings::sqlite(const QString& file)
{
    ConnectionSettings s;
    s.backend = Backend::SQLite;
    s.database = file;
    return s;
}

ConnectionSettings ConnectionSettings::fromConninfo(const QString& conninfo, QString* error)
{
    ConnectionSettings s;
    s.backend = Backend::PostgreSQL;
    QStringList rest;
    static const QRegularExpression pair(QStringLiteral(R"((\w+)\s*=\s*('(?:[^'\\]|\\.)*'|\S+))"));
    auto it = pair.globalMatch(conninfo);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString key = m.captured(1).toLower();
        QString value = m.captured(2);
        if (value.startsWith('\'')) value = value.mid(1, value.size() - 2).replace(QStringLiteral("\\'"), QStringLiteral("'"));
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
        else if (key == QLatin1String("dbname")) s.database = value;
        else if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("application_name")) s.appName = value;
        else if (key == QLatin1String("password")) {
            if (error) *error = QStringLiteral("连接串中不能写入密码，请使用 ~/.pgpass 或 PGPASSWORD。");
            return {};
        } else rest << QStringLiteral("%1=%2").arg(key, value);
    }
    s.options = rest.join(' ');
    if (s.database.isEmpty() && error) *error = QStringLiteral("连接串缺少 dbname。");
    return s;
}

QString ConnectionSettings::conninfo() const
{
    QStringList parts;
    if (!host.isEmpty()) parts << "host=" + host;
    if (port) parts << QStringLiteral("port=%1").arg(port);
    if (!database.isEmpty()) parts << "dbname=" + database;
    if (!user.isEmpty()) parts << "user=" + user;
    if (!options.isEmpty()) parts << options;
    return parts.join(' ');
}

QString ConnectionSettings::describe() const
{
    return backend == Backend::SQLite ? database : conninfo();
}

Database::Database(const ConnectionSettings& settings)
    : m_settings(settings), m_dialect(settings.backend)
{
    static QAtomicInt counter;
    m_name = QStringLiteral("qarvo-%1-%2").arg(counter.fetchAndAddRelaxed(1)).arg(QUuid::createUuid().toString(QUuid::Id128));
    QSqlDatabase db = QSqlDatabase::addDatabase(
        settings.backend == Backend::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_name);
    db.setDatabaseName(settings.database);
    if (settings.backend == Backend::SQLite) {
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        if (!settings.host.isEmpty()) db.setHostName(settings.host);
        if (settings.port) db.setPort(settings.port);
        if (!settings.user.isEmpty()) db.setUserName(settings.user);
        QStringList opts;
        // Every program's connections carry one name of their own ("<workstation>/<program>#<pid>"):
        // the server's session list then tells the programs apart (AccountSetUsers).
        QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        if (program.isEmpty()) program = QStringLiteral("qarvo");
        QString app = QStringLiteral("%1#%2").arg(program).arg(QCoreApplication::applicationPid());
        if (!settings.appName.isEmpty()) app = settings.appName + '/' + app;
        app.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._#/:-]")), QStringLiteral("_"));
        opts << "application_name=" + app.right(63);
        if (!settings.options.isEmpty()) opts << settings.options.split(' ', Qt::SkipEmptyParts);
        db.setConnectOptions(opts.join(';'));
    }
}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Database::handle() const { return QSqlDatabase::database(m_name, false); }

bool Database::open(QString* error)
{
    QSqlDatabase db = handle();
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    try {
        if (m_dialect.isSQLite()) {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            // Statistics and long lists read and sort whole periods: a 64 MB page cache,
            // sorts in memory, reads through a mapping of the file.
            exec(QStringLiteral("PRAGMA cache_size=-65536"));
            exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
            exec(QStringLiteral("PRAGMA mmap_size=268435456"));
        } else {
            exec(QStringLiteral("SET client_min_messages TO warning"));
            // A year of statistics lines sorts in memory rather than in temporary files.
            exec(QStringLiteral("SET work_mem = '64MB'"));
            // The shop's data stays in the server's memory: reading a bill's lines through
            // their index costs about what reading them in turn does.
            exec(QStringLiteral("SET random_page_cost = 1.1"));
            // A window's statement takes a tenth of a second or so: starting worker processes
            // for it costs more than they save (a year's business overview 430 → 260 ms).
            exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        }
    } catch (const DbError& e) {
        if (error) *error = e.message();
        db.close();
        return false;
    }
    return true;
}

bool Database::isOpen() const { return handle().isOpen(); }

void Database::close()
{
    QSqlDatabase db = handle();
    if (db.isOpen()) db.close();
    m_depth = 0;
}

void Database::prepare(QSqlQuery& q, const QString& sql)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        const QString msg = q.lastError().text();
        m_failed = m_failed || inTransaction();
        throw DbError(msg, sql);
    }
}

void Database::run(QSqlQuery& q, const QString& sql)
{
    if (!q.exec()) {
        const QString msg = q.lastError().text();
        m_failed = m_failed || inTransaction();
        throw DbError(msg, sql);
    }
}

namespace {
// QARVO_SQL_TRACE=N prints every statement that takes N ms or more (execution, not reading
// its rows) to standard error: a developer's aid for finding slow statements.
double traceThreshold()
{
    static const double ms = qEnvironmentVariableIsSet("QARVO_SQL_TRACE") ? qEnvironmentVariable("QARVO_SQL_TRACE").toDouble() : -1;
    return ms;
}
} // namespace

QSqlQuery Database::exec(const QString& sql, const Params& params)
{
    if (traceThreshold() < 0) return execNow(sql, params);
    QElapsedTimer t;
    t.start();
    QSqlQuery q = execNow(sql, params);
    const double ms = t.nsecsElapsed() / 1e6;
    if (ms >= traceThreshold()) std::fprintf(stderr, "[sql %.2f ms] %s\n", ms, qPrintable(QString(sql).simplified().left(400)));
    return q;
}

QSqlQuery Database::execNow(const QString& sql, const Params& params)
{
    QSqlQuery q(handle());
    if (params.isEmpty()) {
        // Without values there is nothing to bind; PostgreSQL cannot prepare DDL or SET.
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            const QString msg = q.lastError().text();
            m_failed = m_failed || inTransaction();
            throw DbError(msg, sql);
        }
        return q;
    }
    prepare(q, sql);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
    run(q, sql);
    return q;
}

QSqlQuery Database::exec(const QString& sql, const QVariantMap& named)
{
    QSqlQuery q(handle());
    prepare(q, sql);
    for (auto it = named.begin(); it != named.end(); ++it)
        q.bindValue(it.key().startsWith(':') ? it.key() : ':' + it.key(), it.value());
    run(q, sql);
    return q;
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    QSqlQuery q = exec(sql, params);
    if (q.next()) return q.value(0);
    return {};
}

QList<QSqlRecord> Database::rows(const QString& sql, const Params& params)
{
    QSqlQuery q = exec(sql, params);
    QList<QSqlRecord> out;
    while (q.next()) out << q.record();
    return out;
}

bool Database::exists(const QString& sql, const Params& params)
{
    QSqlQuery q = exec(sql, params);
    return q.next();
}

void Database::execScript(const QStringList& statements)
{
    for (const QString& s : statements)
        if (!s.trimmed().isEmpty()) exec(s);
}

void Database::begin()
{
    if (m_depth == 0) {
        m_failed = false;
        if (m_dialect.isSQLite()) {
            // Take the write lock at once: a deferred transaction that reads first cannot wait
            // for another workstation's write later and fails with "database is locked".
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        } else if (!handle().transaction()) {
            throw DbError(handle().lastError().text(), QStringLiteral("BEGIN"));
        }
    }
    ++m_depth;
}

void Database::commit()
{
    if (m_depth == 0) return;
    if (m_depth > 1) { --m_depth; return; }
    m_depth = 0;
    if (m_failed) {
        handle().rollback();
        m_failed = false;
        throw DbError(QStringLiteral("事务中有语句失败，已回滚。"), QStringLiteral("COMMIT"));
    }
    if (!handle().commit()) {
        const QString msg = handle().lastError().text();
        handle().rollback();
        throw DbError(msg, QStringLiteral("COMMIT"));
    }
}

void Database::rollback()
{
    if (m_depth == 0) return;
    if (m_depth > 1) { --m_depth; m_failed = true; return; }
    m_depth = 0;
    m_failed = false;
    handle().rollback();
}

namespace {
QDate g_demoDay;
int g_demoTicks = 0; // readings of the clock on the demo day
} // namespace

void DemoClock::setDay(const QDate& day)
{
    if (day != g_demoDay) g_demoTicks = 0;
    g_demoDay = day;
}

QDate DemoClock::day() { return g_demoDay; }

QString Database::serverNow()
{
    if (!g_demoDay.isValid()) return scalar("SELECT " + m_dialect.nowExpr()).toString();
    // Opening hours: from 9:00, a few minutes on with every reading, never past 19:59.
    const int seconds = std::min(9 * 3600 + 137 * g_demoTicks++, 20 * 3600 - 1);
    return g_demoDay.toString(Qt::ISODate) + QTime(0, 0).addSecs(seconds).toString(QStringLiteral(" hh:mm:ss"));
}

QString Database::serverToday()
{
    return g_demoDay.isValid() ? g_demoDay.toString(Qt::ISODate) : scalar("SELECT " + m_dialect.todayExpr()).toString();
}
