#pragma once
#include "database/Database.h"

// Rows every account set starts with: the company row, the administrator role "1" and user
// "admin", the module and function list. complete() adds what is missing and never changes
// rows that are there, so it also serves upgrades.
namespace InitialRows {
void complete(Database& db);
// Sets the password of user "admin" (stored as a hash).
void setAdminPassword(Database& db, const QString& password);
extern const QString kAdminRole;  // "1"
extern const QString kAdminUser;  // "admin"
} // namespace InitialRows
