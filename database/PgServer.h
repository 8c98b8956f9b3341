#pragma once
#include "database/Database.h"

#include <QString>

// A shop's PostgreSQL server as the setup window meets it: what a connection failure means
// in the shop's words, creating the account set's database, and the password file.
namespace PgServer {

enum class Failure { None, NoServer, UnknownHost, BadLogin, NotAllowed, NoDatabase, NoRole, Other };

// What kind of failure the server's message describes.
Failure classify(const QString& serverMessage);
// A sentence for the shop with what to do next.
QString explain(const QString& serverMessage, const ConnectionSettings& s);

// Opens `s`, with `password` for this connection only when given. When the database does not
// exist and `create` is set, creates it from the server's maintenance database first.
// Returns the open connection, or null with `error` in the shop's words.
std::unique_ptr<Database> connect(const ConnectionSettings& s, const QString& password, bool create, QString* error,
                                  Failure* failure = nullptr);

// Stores the password for host:port:database:user in the user's password file (~/.pgpass,
// or PGPASSFILE), replacing an earlier line for the same four, readable by the user alone.
bool storePassword(const ConnectionSettings& s, const QString& password, QString* error);
QString passwordFile();

} // namespace PgServer
