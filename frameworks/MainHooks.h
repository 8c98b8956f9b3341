#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What the back-office main window's two timers call, and how other windows reach the
// automatic-sending timer. Each hook is empty until the subsystem that provides it installs
// it at start-up, e.g. in a .cpp of that subsystem:
//
//   QARVO_INSTALL_HOOK(reminder, MainHooks::startupReminder() = [](QWidget* owner) { ... });
//
// An empty hook is skipped: the timer then does nothing.
namespace MainHooks {

// One second after the main window is first shown, and only for a user holding the entry
// right of "Sys004": run the due reminders and, when there are any, show the reminder
// window modally with `owner`. Installed by the reminders subsystem.
std::function<void(QWidget* owner)>& startupReminder();

// Each tick of the five-minute sending timer: one automatic pass over the due reminders
// that texts the members. The pass stops the timer while it works (setSendTimer(false))
// and restarts it when it finishes. Installed by the text-message subsystem.
std::function<void()>& sendReminderMessages();

// Starts or stops the sending timer (settings window after saving FSend, the pass itself,
// the text-message window). Does nothing while no main window is up.
void setSendTimer(bool running);
bool sendTimerRunning();

// The serial ports the modem may sit on, by name, for the settings window. Installed by the
// text-message subsystem (the back office only); empty in programs without a modem.
std::function<QStringList()>& serialPortNames();

// Installed by the main window for its lifetime; cleared when it closes.
std::function<void(bool)>& sendTimerControl();
std::function<bool()>& sendTimerState();

} // namespace MainHooks

#define QARVO_INSTALL_HOOK(name, assignment)                                                        \
    namespace {                                                                                     \
    const bool hookInstalled_##name = ((assignment), true);                                        \
    }
