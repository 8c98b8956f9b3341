#pragma once
#include "database/Database.h"

namespace LargeShop {
// The reminder sources the generated shop lacks, spread around today: the members'
// inspection, insurance, vehicle-tax and birth days, maintenance items among the services
// (a car wash among them), front-counter sales of them, events and return calls for half the
// repair orders. Prints what it added.
void addReminderSources(Database& db, int members, int goods, int events, int counterSales);
} // namespace LargeShop
