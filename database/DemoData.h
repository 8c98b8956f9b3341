#pragma once
#include "database/Database.h"

// A small believable shop for trying the programs: warehouses, units, colours, categories,
// goods and services, roles and users. Adding it twice adds nothing.
namespace DemoData {
void fill(Database& db, const QString& userPassword);
}
