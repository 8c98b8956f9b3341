#pragma once
#include <QString>
#include <functional>

class QApplication;

// What both programs do before their main window: Chinese texts, the message-box prompt,
// the data module, the splash window and the login. Returns false when the program must end.
namespace AppStart {
void prepare(QApplication& app, const QString& title);
bool connectAndLogin(const QString& title);
}
