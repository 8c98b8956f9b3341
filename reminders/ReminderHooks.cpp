// The reminder window one second after the main window shows (the main window has checked
// the user's "Sys004" right): only when something is due.
#include "core/DataModule.h"
#include "database/Reminders.h"
#include "frameworks/MainHooks.h"
#include "frameworks/ModalWindow.h"

QARVO_INSTALL_HOOK(reminder, MainHooks::startupReminder() = [](QWidget* owner) {
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    if (sp_Sys_Hint(DM->AdoConn(), {}, today).isEmpty()) return;
    ModalWindow::open(QStringLiteral("TfrmHint"), owner);
});
