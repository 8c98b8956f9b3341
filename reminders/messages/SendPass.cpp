// The five-minute automatic pass: the timer stops while it works and starts again after it
// while "定时发送" is on, whatever it found (nothing due, no modem, sent), so a modem plugged
// in later is used. Switched off on any workstation, the pass sends nothing and the timer
// stays stopped.
#include "core/DataModule.h"
#include "frameworks/MainHooks.h"
#include "reminders/messages/MessageRules.h"
#include "reminders/messages/SharedModem.h"
#include "sms/ModemSession.h"
#include "sms/ModemWorker.h"

#include <QCoreApplication>
#include <QPointer>
#include <cstdio>

#include <QDateTime>

ModemWorker& Messages::modem()
{
    // Ends with the application, closing the port on its own thread.
    static QPointer<ModemWorker> worker;
    if (!worker) worker = new ModemWorker(QCoreApplication::instance());
    return *worker;
}

QARVO_INSTALL_HOOK(serialPorts, MainHooks::serialPortNames() = [] { return ModemSession::portNames(); });

// The pass runs on the modem's thread with a connection of its own; the timer starts again
// when it has ended.
QARVO_INSTALL_HOOK(sendPass, MainHooks::sendReminderMessages() = [] {
    MainHooks::setSendTimer(false);
    const ConnectionSettings settings = DM->AdoConn().settings();
    const QDateTime now = QDateTime::fromString(DM->GetServerDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    Messages::modem().post(
        [settings, now](ModemSession& m, ModemWorker&) {
            Database db(settings);
            QString error;
            // A pass that fails keeps the timer: the next one tries again. One that finds sending
            // switched off (on any workstation) stops it.
            if (!db.open(&error)) return QVariant(QVariantMap{{QStringLiteral("error"), error}, {QStringLiteral("sendOn"), true}});
            try {
                const bool on = Messages::automaticPass(db, m, now.date(), now.time()).sendOn;
                return QVariant(QVariantMap{{QStringLiteral("sendOn"), on}});
            } catch (const DbError& e) {
                return QVariant(QVariantMap{{QStringLiteral("error"), e.message()}, {QStringLiteral("sendOn"), true}});
            }
        },
        nullptr,
        [](const QVariant& result) {
            const QVariantMap r = result.toMap();
            MainHooks::setSendTimer(r.value(QStringLiteral("sendOn"), true).toBool());
            const QString error = r.value(QStringLiteral("error")).toString();
            if (!error.isEmpty()) std::fprintf(stderr, "短信自动发送：%s\n", qPrintable(error));
        });
});
