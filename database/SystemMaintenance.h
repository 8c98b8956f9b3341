#pragma once
#include "database/Database.h"
#include "database/Progress.h"

#include <QStringList>

// Emptying an account set: the bills only ("数据清理") or everything but the built-in rows
// ("初始化"). Both work over the declared schema's tables in one transaction, recompute every
// kept value afterwards and leave an account set that `check` finds consistent.
namespace SystemMaintenance {

// Bill tables: names beginning exactly with "B_", "S_", "C_" or "WX_" (the values kept from
// bills among them: current stock, stock per month, partner totals).
QStringList billTables();
// Master tables: names beginning exactly with "Bs_".
QStringList masterTables();

// Empties every bill table; master data, users, rights and settings stay.
void clearBills(Database& db, const StepProgress& progress = {});

// Empties bills, master data, column settings, roles but "1", users but "1", grants and
// numbering counters, then writes the built-in rows again with their fixed keys. The
// administrator keeps the password; company settings, the module list and report
// templates stay.
void initialiseAll(Database& db, const StepProgress& progress = {});

} // namespace SystemMaintenance
