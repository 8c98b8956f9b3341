#pragma once
#include <QString>
#include <functional>

class QWidget;

// What the maintenance windows ask of the desktop, replaceable in tests.
namespace AdminHooks {
// A typed confirmation: the text the user entered, empty when cancelled.
std::function<QString(QWidget* owner, const QString& caption, const QString& label)>& askText();
// Ends the program and starts it again by its own path (after a restore).
std::function<void()>& restartProgram();
// The file chosen in a save or open dialog; empty when cancelled.
std::function<QString(QWidget* owner, bool save)>& chooseBackupFile();
extern const QString kBackupFilter;
} // namespace AdminHooks
