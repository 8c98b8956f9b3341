#include "tests/support/TestAccountSet.h"

#include "core/DataModule.h"
#include "database/AccountSet.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <stdexcept>

bool TestAccountSet::onPostgres() { return !qEnvironmentVariableIsEmpty("QARVO_TEST_PG"); }
QString TestAccountSet::backendName() { return onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }

namespace {
ConnectionSettings serverSettings()
{
    QString error;
    ConnectionSettings s = ConnectionSettings::fromConninfo(qEnvironmentVariable("QARVO_TEST_PG"), &error);
    if (s.database.isEmpty()) s.database = QStringLiteral("postgres");
    return s;
}

void onServer(const QString& sql)
{
    Database server(serverSettings());
    QString error;
    if (!server.open(&error)) throw std::runtime_error(error.toStdString());
    server.exec(sql);
}
} // namespace

TestAccountSet::TestAccountSet(bool withDM)
{
    if (onPostgres()) {
        static QAtomicInt n;
        m_pgName = QStringLiteral("qarvo_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n.fetchAndAddRelaxed(1));
        onServer(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgName));
        onServer(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_pgName));
        m_settings = serverSettings();
        m_settings.database = m_pgName;
    } else {
        m_settings = ConnectionSettings::sqlite(m_dir.filePath(QStringLiteral("test.db")));
    }
    m_db = std::make_unique<Database>(m_settings);
    QString error;
    if (!m_db->open(&error)) throw std::runtime_error(error.toStdString());
    AccountSet::createOrUpgrade(*m_db, QString::fromLatin1(kAdminPassword));
    if (withDM) {
        TDM::createFor(connect());
        DM->CurUserID = QStringLiteral("1");
        DM->CurRoleID = QStringLiteral("1");
        DM->CurUserName = QStringLiteral("admin");
    }
}

TestAccountSet::~TestAccountSet()
{
    if (DM) TDM::destroy();
    m_db.reset();
    if (!m_pgName.isEmpty()) {
        try {
            onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (...) {
        }
    }
}

std::unique_ptr<Database> TestAccountSet::connect() const
{
    auto db = std::make_unique<Database>(m_settings);
    QString error;
    if (!db->open(&error)) throw std::runtime_error(error.toStdString());
    return db;
}
