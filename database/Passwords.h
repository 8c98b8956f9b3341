#pragma once
#include <QString>

// Passwords of users and member cards are kept as argon2id hash strings (libsodium).
namespace Passwords {
QString hash(const QString& password);
// True when `typed` is the password behind `stored`. Exact and case-sensitive.
bool verify(const QString& stored, const QString& typed);
} // namespace Passwords
