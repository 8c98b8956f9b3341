/*
 * Tracks which programs have an account set open and can end them on PostgreSQL. On SQLite, join
 * keeps one process-wide record of the descriptor and slot it locked, guarded by a mutex. The
 * others function probes each slot from a second descriptor and skips the slot in that record. On
 * PostgreSQL, others and endOthers both work from one query over the server's sessions.
 */
#include "database/AccountSetUsers.h"

#include <QFile>
#include <QMutex>
#include <QSqlRecord>

#include <fcntl.h>
#include <unistd.h>

namespace AccountSetUsers {

namespace {

// join marks at most 256 programs at once; when every slot is taken, a program stays unmarked.
constexpr int kSlots = 256;

QString usersFile(const ConnectionSettings& s) { return s.database + QStringLiteral("-users"); }

// fd must stay open while the program runs, because closing it gives up the slot's lock.
struct Joined {
    QString file;
    int fd = -1;
    int slot = -1;
};

Joined& joined()
{
    static Joined j;
    return j;
}

QMutex& joinLock()
{
    static QMutex m;
    return m;
}

// Open-file-description locks: held per descriptor, so a probe from this same program sees
// its own slot, and closing another descriptor of the file never drops them.
bool lockSlot(int fd, int slot, int cmd, struct flock* fl)
{
    *fl = {};
    fl->l_type = F_WRLCK;
    fl->l_whence = SEEK_SET;
    fl->l_start = slot;
    fl->l_len = 1;
    return fcntl(fd, cmd, fl) == 0;
}

QString sessionName(Database& db) { return db.scalar(QStringLiteral("SHOW application_name")).toString(); }

QList<QSqlRecord> otherSessions(Database& db)
{
    // Leaves out this connection, server-internal processes and sessions under this program's own
    // application name, so its other connections never count.
    return db.rows(QStringLiteral("SELECT pid, COALESCE(application_name,'') AS app, COALESCE(host(client_addr),'') AS addr, "
                                  "to_char(backend_start,'YYYY-MM-DD HH24:MI') AS since FROM pg_stat_activity "
                                  "WHERE datname=current_database() AND pid<>pg_backend_pid() AND backend_type='client backend' "
                                  "AND COALESCE(application_name,'')<>? ORDER BY backend_start"),
                   {sessionName(db)});
}

} // namespace

void join(const ConnectionSettings& s)
{
    if (s.backend != Backend::SQLite) return;
    QMutexLocker guard(&joinLock());
    Joined& j = joined();
    const QString file = usersFile(s);
    // Joining the same file again keeps the slot; joining another file closes the old descriptor,
    // which releases its slot.
    if (j.fd >= 0 && j.file == file) return;
    if (j.fd >= 0) ::close(j.fd);
    j = {};
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (fd < 0) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        struct flock fl;
        // F_OFD_SETLK fails at once on a held slot instead of waiting, so with slots 0 and 1 held
        // this program takes slot 2.
        if (lockSlot(fd, slot, F_OFD_SETLK, &fl)) {
            j = {file, fd, slot};
            return;
        }
    }
    ::close(fd);
}

QStringList others(Database& db)
{
    QStringList out;
    if (db.dialect().isSQLite()) {
        const QString file = usersFile(db.settings());
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return out;
        int ownSlot = -1;
        {
            QMutexLocker guard(&joinLock());
            // Only a slot held on this same file is this program's own.
            if (joined().file == file) ownSlot = joined().slot;
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            if (slot == ownSlot) continue;
            struct flock fl;
            // F_OFD_GETLK sets l_type to F_UNLCK when the slot is free; each held slot adds one
            // numbered line.
            if (lockSlot(fd, slot, F_OFD_GETLK, &fl) && fl.l_type != F_UNLCK)
                out << QStringLiteral("本机程序 %1").arg(out.size() + 1);
        }
        ::close(fd);
        return out;
    }
    // One program may hold several connections under one name.
    QStringList seen;
    for (const QSqlRecord& r : otherSessions(db)) {
        const QString app = r.value(QStringLiteral("app")).toString();
        const QString addr = r.value(QStringLiteral("addr")).toString();
        const QString key = app + '@' + addr;
        // The name@address key merges one program's connections but keeps the same name on two
        // machines apart; unnamed sessions are never merged.
        if (!app.isEmpty() && seen.contains(key)) continue;
        seen << key;
        const QString where = addr.isEmpty() ? QStringLiteral("服务器本机") : addr;
        out << QStringLiteral("%1（%2，%3 起）").arg(app.isEmpty() ? QStringLiteral("其他程序") : app, where,
                                                   r.value(QStringLiteral("since")).toString());
    }
    return out;
}

bool endOthers(Database& db, QString* error)
{
    if (db.dialect().isSQLite()) return true;
    QStringList refused;
    for (const QSqlRecord& r : otherSessions(db)) {
        // Waits up to 5 s for the session to be gone.
        bool ended = false;
        try {
            // The server waits up to 5000 ms for the session to exit; a false result and a DbError
            // both count it as refused.
            ended = db.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {r.value(0)}).toBool();
        } catch (const DbError&) {
        }
        if (!ended) refused << r.value(QStringLiteral("app")).toString();
    }
    if (!refused.isEmpty()) {
        if (error)
            *error = QStringLiteral("无法结束其他电脑上的连接（%1）。请让这些电脑退出本系统，或请数据库管理员结束它们，再恢复。")
                         .arg(refused.join(QStringLiteral("、")));
        return false;
    }
    return true;
}

} // namespace AccountSetUsers
