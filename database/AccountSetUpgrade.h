#pragma once
#include "database/Database.h"

#include <QString>

// A newer program on an older account set: a backup first, then the schema upgrade, in one
// transaction, so a failed upgrade leaves the account set as it was (and the backup beside it).
namespace AccountSetUpgrade {

struct Result {
    bool ok = false;
    int from = 0;          // the account set's version before
    QString backupFile;    // where the backup went (empty when none was needed or made)
    QString error;         // the shop's words, with what to do next
};

// The backup's name in `folder`: the account set's name, its version and the moment.
QString backupName(const ConnectionSettings& s, int version, const QString& folder);

// Backs the account set up into `backupFolder` and upgrades it. Nothing happens for an
// account set of this program's version.
Result upgradeWithBackup(Database& db, const QString& backupFolder);

} // namespace AccountSetUpgrade
