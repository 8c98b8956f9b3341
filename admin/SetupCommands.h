#pragma once
#include "database/Database.h"

#include <QStringList>
#include <QTextStream>
#include <memory>

// The account-set commands of QarvoSetup: init, upgrade, demo, check, rebuild, password,
// backup, restore, copy (an SQLite account set into an empty PostgreSQL database).
namespace SetupCommands {

struct Options {
    QString verb;
    QString sqliteFile;
    QString pgConninfo;
    QString adminPassword;
    bool adminPasswordGiven = false;
    bool demo = false;
    QString iniPath;
    QString file; // backup, restore
    bool endOthers = false; // restore: end the other workstations' sessions first
};

QString usage();
// Parses argv (without the program name). Returns false with a message on bad input.
bool parse(const QStringList& args, Options& out, QString* error);
// Runs one verb; returns the process exit code. Output and errors go to the streams.
int run(const Options& o, QTextStream& out, QTextStream& err);

// Opens the account set named by the options. For PostgreSQL, creates the database
// first when `create` is set and it does not exist.
std::unique_ptr<Database> openTarget(const Options& o, bool create, QString* error);
// The folder that holds the user's account sets (~/.local/share/Qarvo on Linux): never
// beside the program or in folders the user browses for documents.
QString accountSetFolder();
// Writes system.ini so that the programs open this account set (an SQLite file beside the
// ini by its name, elsewhere by its absolute path).
bool writeIni(const QString& iniPath, const ConnectionSettings& c, QString* error);
// Creates (or upgrades) an account set with its initial rows, admin's password and, when
// asked, the demo shop.
void initialise(Database& db, const QString& adminPassword, bool demo);
// Adds the demo shop: master data, then the subsystems' demo bills.
void fillDemo(Database& db, const QString& userPassword);
// Stores the default print templates of every registered window that has none yet.
void seedTemplates(Database& db);

} // namespace SetupCommands
