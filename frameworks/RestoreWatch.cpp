/*
 * Notices that the account set was restored and restarts this program. start reads the restore
 * stamp into g_stamp and installs an application-wide filter once. On each key press, mouse press,
 * double click or wheel aimed at a widget, the filter reads the stamp again. When the stamp
 * differs, it shows the prompt, drops the event and calls restart(). g_busy keeps the prompt's own
 * input from checking again. g_ending drops all later input until the restart takes effect.
 */
#include "frameworks/RestoreWatch.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/BackupRestore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>

namespace RestoreWatch {

namespace {

// The stamp read at start() or at the last resync(). A failed read stores 0.
qint64 g_stamp = 0;
bool g_busy = false;
bool g_ending = false;

qint64 currentStamp()
{
    Database& db = DM->AdoConn();
    try {
        return BackupRestore::restoreStamp(db);
    } catch (const DbError&) {
        // A PostgreSQL restore ends the other programs' sessions: ask through a new one.
        if (db.dialect().isSQLite()) throw;
        Database fresh(db.settings());
        QString error;
        if (!fresh.open(&error)) throw DbError(error);
        return BackupRestore::restoreStamp(fresh);
    }
}

class Filter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        default:
            return QObject::eventFilter(watched, e);
        }
        if (g_ending) return true;
        // Only input delivered to widgets is checked.
        if (g_busy || !DM || !watched->isWidgetType()) return false;
        if (!restoredSince()) return false;
        g_busy = true;
        Prompt::current().show(QStringLiteral("系统提示"), QStringLiteral("帐套已恢复，请重新登录。"), Prompt::Information,
                               Prompt::OkButton);
        // g_busy is cleared before restart() so a replacement restart that returns leaves no check
        // blocked.
        g_busy = false;
        g_ending = true;
        restart()();
        return true;
    }
};

} // namespace

void start()
{
    // The filter is created once and parented to the application. Later calls only read the stamp
    // again.
    static Filter* filter = nullptr;
    resync();
    if (!filter) {
        filter = new Filter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

void resync()
{
    g_ending = false;
    try {
        g_stamp = DM ? currentStamp() : 0;
    } catch (const DbError&) {
        g_stamp = 0;
    }
}

bool restoredSince()
{
    // Not in the middle of this program's own save.
    if (!DM || DM->AdoConn().inTransaction()) return false;
    try {
        return currentStamp() != g_stamp;
    } catch (const DbError&) {
        // The server is out of reach: the action itself says so.
        return false;
    }
}

std::function<void()>& restart()
{
    static std::function<void()> f = [] {
        // The new process gets the same arguments without the program path.
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        QCoreApplication::exit(0);
    };
    return f;
}

} // namespace RestoreWatch
