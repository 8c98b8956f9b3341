// The five-minute automatic pass: the timer stops while it works and starts again after it
// while "定时发送" is on, whatever it found (nothing due, no modem, sent), so a modem plugged
// in later is used. Switched off on any workstation, the pass sends nothing and the timer
// stays stopped.
#include "core/DataModule.h"
#include "frameworks/MainHooks.h"
#include "reminders/messages/MessageRules.h"
#include "reminders/messages/SharedModem.h"
#include "sms/ModemSession.h"

#include <QDateTime>

ModemSession& Messages::modem()
{
    static ModemSession session;
    return session;
}

namespace {
struct TimerPause {
    TimerPause() { MainHooks::setSendTimer(false); }
    ~TimerPause() { MainHooks::setSendTimer(restart); }
    bool restart = true; // a failing pass keeps the timer: the next one tries again
};
} // namespace

QARVO_INSTALL_HOOK(serialPorts, MainHooks::serialPortNames() = [] { return ModemSession::portNames(); });

QARVO_INSTALL_HOOK(sendPass, MainHooks::sendReminderMessages() = [] {
    TimerPause pause;
    const QDateTime now = QDateTime::fromString(DM->GetServerDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    pause.restart = Messages::automaticPass(DM->AdoConn(), Messages::modem(), now.date(), now.time()).sendOn;
});
