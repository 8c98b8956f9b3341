#pragma once
// The large shop every benchmark runs on: 20 000 goods, 50 000 members with cards and cars,
// and five years of bills of every kind, about 1 000 000 lines in all. The bills are written
// by multi-row INSERTs with the triggers off; then the triggers go back on, the kept values
// are rebuilt once and the account set is checked.
//
// Every benchmark takes the same options:
//   --pg "host=… dbname=…"   fill that PostgreSQL database (emptied first) instead of SQLite
//   --goods N --members N    master rows (default 20 000 and 50 000)
//   --scale F                bill counts times F (default 1; 0.05 for a quick run)
//   --fresh                  regenerate the SQLite shop instead of using the cached file
//
// On SQLite the generated file is cached (bench-cache/ beside the build's bin/, or
// $QARVO_BENCH_CACHE), keyed by the generator's version, the schema version and the options;
// each run works on a copy.
#include "core/Prompt.h"
#include "database/Database.h"
#include "database/Effects.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace LargeShop {

struct Options {
    QString pg;
    int goods = 20000;
    int members = 50000;
    double scale = 1.0;
    bool fresh = false;
    static Options parse(int argc, char* argv[]);
    bool postgres() const { return !pg.isEmpty(); }
};

// Codes of the generated master rows, for benchmarks that type them.
QString goodsCode(int g);   // "G000001"; every tenth goods is a service
QString cardNumber(int c);  // member c's card number (its code)
QString plate(int c);       // member c's car
QString memberName(int c);
QString memberID(int c);    // "c1"

// Fills an empty account set of `settings` (schema already created), prints the counts,
// the time and the result of the check. Returns false when the check is not clean.
bool generate(Database& db, const Options& options);

// Creates the account set and fills it, or copies the cached SQLite file into `dir`.
// Returns the settings to connect with; prints what it did.
ConnectionSettings prepare(const Options& options, const QTemporaryDir& dir);

// Opens the data module on `settings` as the administrator with a prompt that answers yes.
void openDataModule(const ConnectionSettings& settings);
void closeDataModule();

class QuietPrompt : public Prompt {
public:
    Answer show(const QString&, const QString&, Icon, Buttons b) override { return b == YesNoButtons ? Yes : Ok; }
};

double percentile(QList<double> v, double p);

} // namespace LargeShop
