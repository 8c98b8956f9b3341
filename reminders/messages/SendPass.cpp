// The five-minute automatic pass: the timer stops while it works and starts again after it,
// whatever it found (nothing due, no modem, sent), so a modem plugged in later is used.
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
    ~TimerPause() { MainHooks::setSendTimer(true); }
};
} // namespace

QARVO_INSTALL_HOOK(serialPorts, MainHooks::serialPortNames() = [] { return ModemSession::portNames(); });

QARVO_INSTALL_HOOK(sendPass, MainHooks::sendReminderMessages() = [] {
    const TimerPause pause;
    const QDateTime now = QDateTime::fromString(DM->GetServerDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    Messages::automaticPass(DM->AdoConn(), Messages::modem(), now.date(), now.time());
});
