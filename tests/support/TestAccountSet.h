#pragma once
#include "database/Database.h"

#include <QTemporaryDir>
#include <memory>

// A fresh account set for one test: an SQLite file in a temporary folder, or, when
// QARVO_TEST_PG holds a libpq connection string, a new database on that server that is
// dropped afterwards. With `withDM` the data module is created on it, logged in as admin.
class TestAccountSet {
public:
    static constexpr const char* kAdminPassword = "admin-pw";

    explicit TestAccountSet(bool withDM = true);
    ~TestAccountSet();

    Database& db() { return *m_db; }
    const ConnectionSettings& settings() const { return m_settings; }
    // A second, independent connection to the same account set (another workstation).
    std::unique_ptr<Database> connect() const;
    QString dir() const { return m_dir.path(); }
    static bool onPostgres();
    static QString backendName();

private:
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    std::unique_ptr<Database> m_db;
    QString m_pgName;
};
