/*
 * Gives each test a fresh account set by copying a template that is made only once. On SQLite the
 * template file lives in a process-wide temporary folder and is copied into the test's own folder.
 * On PostgreSQL a template database, named after the schema fingerprint, is made once per server
 * under an advisory lock and cloned with CREATE DATABASE … TEMPLATE. The constructor opens the
 * main connection and can create the data module with the current user set to admin. The
 * destructor removes the data module, closes the connection and drops the server database.
 */
#include "tests/support/TestAccountSet.h"

#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "database/Schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <stdexcept>

// Any non-empty value of the server variable switches the whole test program to PostgreSQL.
bool TestAccountSet::onPostgres() { return !qEnvironmentVariableIsEmpty("QARVO_TEST_PG"); }
QString TestAccountSet::backendName() { return onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }

namespace {
ConnectionSettings serverSettings()
{
    QString error;
    ConnectionSettings s = ConnectionSettings::fromConninfo(qEnvironmentVariable("QARVO_TEST_PG"), &error);
    // Without a database in the string it connects to postgres, because CREATE and DROP DATABASE
    // must run from a database other than the one they touch.
    if (s.database.isEmpty()) s.database = QStringLiteral("postgres");
    return s;
}

// Runs one statement on a short-lived server connection; a failed open throws runtime_error.
void onServer(const QString& sql)
{
    Database server(serverSettings());
    QString error;
    if (!server.open(&error)) throw std::runtime_error(error.toStdString());
    server.exec(sql);
}

// The schema this build declares, as a short name: a template made by another build is not used.
QString schemaFingerprint(Backend backend)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    const Dialect d(backend);
    // The hash covers the schema version, each table's create and index SQL in this dialect, and
    // the admin password, so a change to any of them gives a new template name.
    h.addData(QByteArray::number(Schema::kVersion));
    for (const TableDef& t : Schema::instance().tables()) {
        h.addData(Schema::instance().createTableSql(t, d).toUtf8());
        h.addData(Schema::instance().createIndexSql(t).join(';').toUtf8());
    }
    h.addData(TestAccountSet::kAdminPassword);
    // Twelve hex digits keep names such as the template's plus _new short enough for a server
    // identifier.
    return QString::fromLatin1(h.result().toHex().left(12));
}

void createAccountSet(Database& db)
{
    AccountSet::createOrUpgrade(db, QString::fromLatin1(TestAccountSet::kAdminPassword));
}

// A fresh account set costs a copy: the schema, initial rows and admin's password hash are
// made once (per test program on SQLite, per server on PostgreSQL) and copied from then on.
QString sqliteTemplate()
{
    // These statics are shared by every account set in the process, and the mutex keeps two
    // threads from building the template at once.
    static QMutex lock;
    static QTemporaryDir dir;
    static bool made = false;
    QMutexLocker guard(&lock);
    const QString file = dir.filePath(QStringLiteral("template.db"));
    // The template is built on the first call only; the temporary folder lives until the process
    // ends, so each later test copies the same file.
    if (!made) {
        {
            Database db(ConnectionSettings::sqlite(file));
            QString error;
            if (!db.open(&error)) throw std::runtime_error(error.toStdString());
            createAccountSet(db);
            // One file to copy: the log folded into the database.
            db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        // This is set only after the inner block has closed its connection, so the file is
        // complete before anyone copies it.
        made = true;
    }
    return file;
}

// The server's template database for this schema, made by the first test program that needs
// it while the others wait on an advisory lock.
QString pgTemplate()
{
    // name stays empty until the template exists or has been built, so a failed build is tried
    // again on the next call.
    static QString name;
    static QMutex lock;
    QMutexLocker guard(&lock);
    if (!name.isEmpty()) return name;
    const QString wanted = QStringLiteral("qarvo_tpl_") + schemaFingerprint(Backend::PostgreSQL);
    Database server(serverSettings());
    QString error;
    if (!server.open(&error)) throw std::runtime_error(error.toStdString());
    // The advisory lock holds across the whole server, so test programs in other processes wait
    // here until the first one has found or built the template.
    server.exec(QStringLiteral("SELECT pg_advisory_lock(7405511)"));
    try {
        // Checked while holding the lock, so a program that waited finds the finished template and
        // skips building.
        if (!server.exists(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"), {wanted})) {
            const QString building = wanted + QStringLiteral("_new");
            // A _new database left over from an interrupted build is dropped before starting
            // again.
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
            // template0 gives an empty UTF8 database whatever the server's default template holds.
            server.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(building));
            {
                ConnectionSettings s = serverSettings();
                s.database = building;
                Database db(s);
                if (!db.open(&error)) throw std::runtime_error(error.toStdString());
                createAccountSet(db);
            }
            // Appears under its name only when complete.
            server.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, wanted));
        }
    } catch (...) {
        // On any failure the lock is released before rethrowing, so programs waiting on it are not
        // stuck.
        server.exec(QStringLiteral("SELECT pg_advisory_unlock(7405511)"));
        throw;
    }
    server.exec(QStringLiteral("SELECT pg_advisory_unlock(7405511)"));
    name = wanted;
    return name;
}
} // namespace

TestAccountSet::TestAccountSet(bool withDM)
{
    if (onPostgres()) {
        // The process-wide counter together with the process id keeps names unique across sets in
        // this program and across programs running at once; for example, process 4321's third set
        // ends in _4321_2.
        static QAtomicInt n;
        m_pgName = QStringLiteral("qarvo_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n.fetchAndAddRelaxed(1));
        const QString tpl = pgTemplate();
        // Drops any leftover database of the same name before creating it.
        onServer(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgName));
        // Two programs copying the template at the same moment may meet; the later one tries again.
        for (int attempt = 0;; ++attempt) {
            try {
                onServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgName, tpl));
                break;
            } catch (const DbError&) {
                if (attempt >= 20) throw;
                QThread::msleep(100);
            }
        }
        m_settings = serverSettings();
        m_settings.database = m_pgName;
    } else {
        const QString file = m_dir.filePath(QStringLiteral("test.db"));
        if (!QFile::copy(sqliteTemplate(), file)) throw std::runtime_error("cannot copy the template account set");
        // The copy gets owner read and write permission, whatever permissions the template file
        // had.
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_settings = ConnectionSettings::sqlite(file);
    }
    m_db = std::make_unique<Database>(m_settings);
    QString error;
    if (!m_db->open(&error)) throw std::runtime_error(error.toStdString());
    if (withDM) {
        // The data module gets its own connection from connect(), separate from m_db.
        TDM::createFor(connect());
        // Sets admin (user and role 1) as the current user without going through the login check.
        DM->CurUserID = QStringLiteral("1");
        DM->CurRoleID = QStringLiteral("1");
        DM->CurUserName = QStringLiteral("admin");
    }
}

TestAccountSet::~TestAccountSet()
{
    // The data module goes first, then the main connection, before the server database is dropped.
    if (DM) TDM::destroy();
    m_db.reset();
    if (!m_pgName.isEmpty()) {
        // FORCE ends connections still open on the database, such as those from connect(); errors
        // are swallowed so the destructor never throws.
        try {
            onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (...) {
        }
    }
}

// Each call opens a new Database with the same settings and throws if it cannot open.
std::unique_ptr<Database> TestAccountSet::connect() const
{
    auto db = std::make_unique<Database>(m_settings);
    QString error;
    if (!db->open(&error)) throw std::runtime_error(error.toStdString());
    return db;
}
