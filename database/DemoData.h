#pragma once
#include "database/Database.h"

// The demo shop for trying the programs: a small car beauty and repair shop with its
// warehouses, units, colours, providers and makers, staff, charge items, member levels and
// kinds, accounts, goods and services, several hundred members with their cars, roles and
// users. Bills are added by each bill kind's own demo step. Adding it twice adds nothing.
namespace DemoData {
void fill(Database& db, const QString& userPassword);

// Parts of fill, each adding what is missing.
void fillGoods(Database& db);   // categories, parts and supplies by maker, services
void fillMembers(Database& db); // members with their cars, dated back from the server's today
} // namespace DemoData
