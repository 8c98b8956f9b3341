#pragma once
#include "printing/ReportTemplate.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// The templates of each window in Sys_ReportInfo. Uses the data module's connection unless
// a database is given.
namespace ReportStore {
struct Entry {
    int id = 0;
    QString name;
};

// The window's templates in the order they were added.
QList<Entry> list(const QString& formName, Database* db = nullptr);
std::optional<ReportTemplate> load(int id, QString* error = nullptr, Database* db = nullptr);
std::optional<ReportTemplate> load(const QString& formName, const QString& displayName, QString* error = nullptr,
                                   Database* db = nullptr);
QByteArray document(int id, Database* db = nullptr);
// Returns the new FID.
int add(const QString& formName, const QString& displayName, const ReportTemplate& tpl, Database* db = nullptr);
void rename(int id, const QString& displayName, Database* db = nullptr);
void remove(int id, Database* db = nullptr);
void save(int id, const ReportTemplate& tpl, Database* db = nullptr);
} // namespace ReportStore
