#pragma once
#include "database/Database.h"

#include <QStringList>

// Creates an account set's schema or brings an older one up to the declared schema:
// missing tables, columns and indexes are added, the derived-value triggers renewed, the
// initial rows completed and the version recorded, all in one transaction.
class SchemaManager {
public:
    explicit SchemaManager(Database& db) : m_db(db) {}

    // 0 when the database holds no account set.
    int storedVersion();
    void createOrUpgrade();
    // Declared tables and columns the database lacks, as "table" or "table.column".
    QStringList missing();

private:
    QStringList existingColumns(const QString& table);
    Database& m_db;
};
