#pragma once
#include <QString>
#include <functional>

class QApplication;
class Database;

// What both programs do before their main window: Chinese texts, the message-box prompt,
// the data module, the splash window and the login. Returns false when the program must end.
// Before the login: with no account set yet the setup program is run first (the first start);
// an account set of an older version is backed up and upgraded, saying where the backup went.
// QARVO_SMOKE_LOGIN set: the program ends as soon as its login dialog shows (installation check).
namespace AppStart {
void prepare(QApplication& app, const QString& title);
bool connectAndLogin(const QString& title);
// Runs the setup program and waits; true when it set an account set up (replaceable in tests).
extern std::function<bool()> runSetup;
// Stores the default print templates of every registered window that has none yet.
void seedTemplates(Database& db);
}
