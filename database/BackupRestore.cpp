/*
 * Backs up, checks and restores an account set on SQLite or PostgreSQL, choosing the path by the
 * connection's dialect. Both backups write to a .part file, inspect it and only then rename it
 * over the target. A SQLite restore upgrades and checks a private copy of the file, then copies
 * its pages into the live database. A PostgreSQL restore first dumps the current data aside, then
 * loads the archive with pg_restore in one transaction, and reloads the saved data if the check
 * fails. After either restore every change counter is raised, so programs reading Sys_TableVersion
 * learn that the set changed.
 */
#include "database/BackupRestore.h"

#include "database/AccountSet.h"
#include "database/AccountSetUsers.h"
#include "database/Effects.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"

#include <QAtomicInt>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QElapsedTimer>
#include <QSqlDriver>

#include <sqlite3.h>

namespace BackupRestore {

namespace {

// The longest a PostgreSQL tool may run: a large shop dumps and restores within minutes.
constexpr int kToolTimeoutMs = 30 * 60 * 1000;

// The stop message; restorePg compares the error against it to tell a stop from a failure.
const QString kStopped = QStringLiteral("操作已取消。");

// Reports a step; false (with `error` set) once the work was asked to stop.
bool step(const Progress& p, qint64 done, qint64 total, const QString& what, QString* error)
{
    // Reporting comes first, so the last step shown is the one where a stop was noticed; either
    // callback may be empty.
    if (p.report) p.report(done, total, what);
    if (p.stopped && p.stopped()) {
        *error = kStopped;
        return false;
    }
    return true;
}

// Tables every backup must hold, whatever its version.
const QStringList kCoreTables = {QStringLiteral("Sys_DbInfo"), QStringLiteral("Sys_Company"),
                                 QStringLiteral("Sys_UserInfo"), QStringLiteral("Sys_RoleInfo")};

// Names of every table the current schema defines; inspectSqlite demands all of them only from a
// backup of this same version.
QStringList schemaTables()
{
    QStringList out;
    for (const TableDef& t : Schema::instance().tables()) out << t.name;
    return out;
}

// ---- SQLite

// Reads a backup file through its own read-only connection.
bool inspectSqlite(const QString& file, int* version, QString* error)
{
    // A unique connection name per call keeps this check apart from the default connection and
    // from any check running at the same time. It is removed at the end, after the QSqlDatabase
    // handle has left its scope.
    const QString name = QStringLiteral("qarvo-verify-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(file);
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!c.open()) {
            *error = QStringLiteral("无法打开备份文件：%1").arg(c.lastError().text());
        } else {
            QSqlQuery q(c);
            // integrity_check returns the single row ok on a sound file; any other first row is
            // taken as damage.
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next()
                || q.value(0).toString() != QLatin1String("ok")) {
                *error = QStringLiteral("备份文件已损坏，无法使用。");
            } else {
                QStringList have;
                QSqlQuery t(c);
                // Table names are lowercased on both sides, so a table stored as sys_dbinfo still
                // counts.
                t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
                while (t.next()) have << t.value(0).toString().toLower();
                QStringList missing;
                for (const QString& n : kCoreTables)
                    if (!have.contains(n.toLower())) missing << n;
                QSqlQuery v(c);
                // The version is read only when every core table exists; otherwise *version keeps
                // the caller's value, 0 at each call here, and the file is rejected.
                if (missing.isEmpty() && v.exec(QStringLiteral("SELECT MAX(FVersion) FROM Sys_DbInfo")) && v.next())
                    *version = v.value(0).toInt();
                // A newer version is refused, this version must hold every schema table, and an
                // older one passes because the restore upgrades it first.
                if (!missing.isEmpty() || *version <= 0) {
                    *error = QStringLiteral("备份文件不是本系统的帐套备份。");
                } else if (*version > Schema::kVersion) {
                    *error = QStringLiteral("备份文件来自更新版本的程序（数据库版本 %1），请先升级程序。").arg(*version);
                } else if (*version == Schema::kVersion) {
                    missing.clear();
                    for (const QString& n : schemaTables())
                        if (!have.contains(n.toLower())) missing << n;
                    if (!missing.isEmpty())
                        *error = QStringLiteral("备份文件缺少数据表：%1").arg(missing.join(QStringLiteral("、")));
                    else
                        ok = true;
                } else {
                    ok = true;
                }
            }
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool backupSqlite(Database& db, const QString& file, QString* error, const Progress& progress)
{
    // VACUUM cannot run inside an open transaction, so a backup during a save is refused up front.
    if (db.inTransaction()) {
        *error = QStringLiteral("正在保存数据，请稍后再备份。");
        return false;
    }
    // The backup is built beside the target and renamed into place only after it passes
    // inspection, so a failed or stopped backup never replaces an older file of that name.
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    if (!step(progress, 0, 3, QStringLiteral("正在复制数据…"), error)) return false;
    try {
        // VACUUM INTO writes a compacted copy through the live connection and fails if the target
        // file already holds data, hence the removal above.
        db.exec(QStringLiteral("VACUUM INTO ?"), {part});
    } catch (const DbError& e) {
        QFile::remove(part);
        *error = e.message();
        return false;
    }
    int version = 0;
    if (!step(progress, 1, 3, QStringLiteral("正在检查备份文件…"), error) || !inspectSqlite(part, &version, error)
        || !step(progress, 2, 3, QStringLiteral("正在写入备份文件…"), error)) {
        QFile::remove(part);
        return false;
    }
    // The old file is removed first, because QFile::rename does not overwrite an existing file.
    if (QFile::exists(file) && !QFile::remove(file)) {
        QFile::remove(part);
        *error = QStringLiteral("无法覆盖文件：%1").arg(file);
        return false;
    }
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        *error = QStringLiteral("无法写入文件：%1").arg(file);
        return false;
    }
    return true;
}

// The value a restore changes, kept among the change counters: a program compares it with
// the value it saw at login to learn that the account set was restored under it.
const QString kStampRow = QStringLiteral("AccountSet");

// Raises every change counter above `above` (so every program rereads its lists) and makes
// sure the restore stamp's row exists.
void bumpChangeCounters(Database& db, qint64 above)
{
    // Every row moves up by above + 1: with above 41, counters 5 and 41 become 47 and 83, each
    // past any value a program saw before.
    db.exec(QStringLiteral("UPDATE Sys_TableVersion SET FVersion=FVersion+?"), {above + 1});
    // A new stamp row starts at above + 1, so with above 41 it reads 42, still higher than
    // anything seen.
    if (!db.exists(QStringLiteral("SELECT 1 FROM Sys_TableVersion WHERE FTableName=?"), {kStampRow}))
        db.exec(QStringLiteral("INSERT INTO Sys_TableVersion(FTableName,FVersion) VALUES(?,?)"), {kStampRow, above + 1});
}

qint64 highestCounter(Database& db)
{
    // COALESCE makes an empty table give 0.
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(FVersion),0) FROM Sys_TableVersion")).toLongLong();
}

sqlite3* sqliteHandle(Database& db)
{
    // The Qt SQLite driver hands out its sqlite3 pointer inside a QVariant; the type name check
    // keeps another driver's handle from being cast.
    const QVariant v = db.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Copies every page of the database `from` into the account set `db` through SQLite's online
// backup, as one write transaction of `db`'s connection: other programs go on reading the old
// pages until it commits, then read the new ones.
bool copyPages(Database& db, const QString& from, QString* error, const Progress& progress)
{
    sqlite3* dest = sqliteHandle(db);
    if (!dest) {
        *error = QStringLiteral("无法使用当前帐套的数据库连接。");
        return false;
    }
    sqlite3* src = nullptr;
    // sqlite3_open_v2 usually sets src even when it fails, so src is closed on this path too.
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("无法读取备份文件：%1").arg(QString::fromUtf8(sqlite3_errmsg(src)));
        sqlite3_close(src);
        return false;
    }
    // Copies into the main schema of dest from src; a null result leaves the reason on dest's
    // connection.
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(dest));
        sqlite3_close(src);
        return false;
    }
    // Another program's save holds the write lock for a moment: wait for it, within a bound.
    // The pages go over in slices, the write transaction held from the first to the last: a
    // stop between slices rolls it back and the account set stays as it was.
    QElapsedTimer waited;
    waited.start();
    int rc;
    bool stopped = false;
    for (;;) {
        // Copies 256 pages per slice. Progress is pages done out of the total: with 1000 pages,
        // 744 remain after the first slice, shown as 256 of 1000.
        rc = sqlite3_backup_step(b, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // The 30000 ms bound runs from the first slice; past it the loop ends with rc still
            // busy or locked, which becomes the waiting message below.
            if (waited.elapsed() > 30000) break;
            sqlite3_sleep(50);
            continue;
        }
        // SQLITE_DONE or any error ends the loop; only SQLITE_OK means more slices remain.
        if (rc != SQLITE_OK) break;
        const int total = sqlite3_backup_pagecount(b);
        if (!step(progress, total - sqlite3_backup_remaining(b), total, QStringLiteral("正在写入帐套…"), error)) {
            stopped = true;
            break;
        }
    }
    // Finishing ends the write transaction, committed after SQLITE_DONE and rolled back otherwise,
    // and must come before src is closed.
    sqlite3_backup_finish(b);
    sqlite3_close(src);
    if (stopped) return false;
    if (rc != SQLITE_DONE) {
        *error = rc == SQLITE_BUSY || rc == SQLITE_LOCKED
            ? QStringLiteral("其他电脑或程序正在保存数据，30 秒内没有完成，请稍后再恢复。")
            : QStringLiteral("写入帐套失败：%1").arg(QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    // Fold the log into the file when nobody is reading; otherwise SQLite does it later.
    sqlite3_wal_checkpoint_v2(dest, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return true;
}

bool restoreSqlite(Database& db, const QString& file, QString* error, const Progress& progress)
{
    int version = 0;
    // The chosen file's version decides below whether the copy is upgraded.
    if (!inspectSqlite(file, &version, error)) return false;
    if (!step(progress, 1, 4, QStringLiteral("正在复制备份文件…"), error)) return false;
    if (db.inTransaction()) {
        *error = QStringLiteral("正在保存数据，请稍后再恢复。");
        return false;
    }
    // Work on a copy beside the account set (the same disk, room for it): the chosen file is
    // never changed, an older one is upgraded first, and the copy is checked before its
    // pages replace the account set's.
    const QFileInfo target(db.settings().database);
    // QTemporaryDir removes the folder and the copy when this function returns, on every path.
    QTemporaryDir work(target.absoluteDir().filePath(QStringLiteral(".restore-XXXXXX")));
    const QString copy = work.filePath(QStringLiteral("restore.db"));
    if (!work.isValid() || !QFile::copy(file, copy)) {
        *error = QStringLiteral("无法读取备份文件：%1（帐套所在的磁盘空间是否足够？）").arg(file);
        return false;
    }
    // The copy gets owner read and write, which the upgrade and VACUUM below need to change it.
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!step(progress, 2, 4, QStringLiteral("正在检查恢复的帐套…"), error)) return false;
    {
        // A separate connection just to the copy; it closes at the end of this block, before
        // copyPages reads the file.
        Database restored(ConnectionSettings::sqlite(copy));
        if (!restored.open(error)) return false;
        try {
            // Only a backup older than this program is upgraded; inspectSqlite has already refused
            // newer ones.
            if (version < Schema::kVersion) SchemaManager(restored).createOrUpgrade();
        } catch (const DbError& e) {
            *error = QStringLiteral("备份文件无法升级：%1").arg(e.message());
            return false;
        }
        try {
            // The live page size stays (a log-mode database cannot change it).
            const int pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
            // The page size changes only outside log mode and takes effect on the next VACUUM,
            // hence the three statements. For example, a 1024-byte backup under a 4096-byte live
            // database is rebuilt at 4096.
            if (restored.scalar(QStringLiteral("PRAGMA page_size")).toInt() != pageSize) {
                restored.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
                restored.exec(QStringLiteral("PRAGMA page_size=%1").arg(pageSize));
                restored.exec(QStringLiteral("VACUUM"));
            }
            QStringList problems = AccountSet::check(restored);
            // rebuild is tried only when the schema lacks no table; problems left after it, or
            // with tables missing, stop the restore.
            if (!problems.isEmpty() && SchemaManager(restored).missing().isEmpty()) {
                // Kept values the backup got wrong are set from its bills.
                AccountSet::rebuild(restored);
                problems = AccountSet::check(restored);
            }
            if (!problems.isEmpty()) {
                *error = QStringLiteral("恢复后的帐套检查未通过：%1").arg(problems.first());
                return false;
            }
            if (!step(progress, 3, 4, QStringLiteral("正在检查恢复的帐套…"), error)) return false;
            Database::Transaction tx(restored);
            // The counters go above the live database's highest value, read through db, so every
            // program connected to it sees a change once the pages land.
            bumpChangeCounters(restored, highestCounter(db));
            tx.commit();
            // Checkpointing with TRUNCATE moves the copy's committed pages out of its log into the
            // file and empties the log.
            restored.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } catch (const DbError& e) {
            *error = e.message();
            return false;
        }
    }
    // Only now is the live account set touched; every earlier failure left it as it was.
    return copyPages(db, copy, error, progress);
}

// ---- PostgreSQL

struct ToolRun {
    // Stays -1 unless the tool exits normally; a crash, a start failure, a timeout or a stop all
    // leave -1.
    int exitCode = -1;
    bool timedOut = false;
    bool stopped = false;
    QByteArray out, err;
};

// Runs a PostgreSQL tool without a shell; a run longer than `timeoutMs` is ended, and with it
// the tool's session on `server` (a session waiting for a lock would hold its own until then).
ToolRun runTool(const QString& program, const QStringList& args, int timeoutMs = 60000,
                const ConnectionSettings* server = nullptr, const std::function<bool()>& stopped = {})
{
    ToolRun r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    static QAtomicInt runs;
    // Each run gets its own application name from the program's pid and a running count, so the
    // session ended after a timeout is exactly this tool's.
    const QString session = QStringLiteral("qarvo-tool-%1-%2").arg(QCoreApplication::applicationPid()).arg(runs.fetchAndAddRelaxed(1));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGAPPNAME"), session);
    p.setProcessEnvironment(env);
    p.start();
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("无法启动 %1").arg(program).toUtf8();
        return r;
    }
    // With stdin closed at once, a tool that reads its input meets its end instead of waiting.
    p.closeWriteChannel();
    // Waited for in short turns, so that a stop is seen within a moment.
    QElapsedTimer running;
    running.start();
    bool finished = false;
    // Waits in 100 ms turns; a negative timeoutMs means no limit, and a stop is seen within one
    // turn.
    while (!(finished = p.waitForFinished(100)) && p.state() != QProcess::NotRunning) {
        if (timeoutMs >= 0 && running.elapsed() > timeoutMs) break;
        if (stopped && stopped()) {
            r.stopped = true;
            break;
        }
    }
    if (!finished && p.state() != QProcess::NotRunning) {
        // Only a run that was not stopped counts as timed out, so callers give the stop message
        // instead.
        r.timedOut = !r.stopped;
        p.kill();
        p.waitForFinished(10000);
        // A killed tool's server session may still hold locks; it is ended by its application name
        // through a separate connection, with errors ignored.
        if (server) {
            Database db(*server);
            if (db.open()) {
                try {
                    db.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name=?"), {session});
                } catch (const DbError&) {
                }
            }
        }
        return r;
    }
    // A crash gives -1, so callers treat it as failure.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString minutes(int ms)
{
    // Whole minutes from one minute up, otherwise seconds with at least one: 90000 gives 1 minute,
    // 500 gives 1 second.
    return ms >= 60000 ? QStringLiteral("%1 分钟").arg(ms / 60000) : QStringLiteral("%1 秒").arg(qMax(1, ms / 1000));
}

int toolMajor(const QString& program)
{
    const ToolRun r = runTool(program, {QStringLiteral("--version")});
    // The first number in the version text is the major version: text ending in 16.2 gives 16, and
    // no match gives 0.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+)(\\.\\d+)?")).match(QString::fromUtf8(r.out));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool pgToolsReady(Database& db, QString* dump, QString* restore, QString* error)
{
    *dump = pgTool(QStringLiteral("pg_dump"));
    *restore = pgTool(QStringLiteral("pg_restore"));
    if (dump->isEmpty() || restore->isEmpty()) {
        *error = QStringLiteral("找不到 pg_dump 或 pg_restore，请安装 PostgreSQL 客户端程序。");
        return false;
    }
    // server_version_num divided by 10000 is the major version, so 160002 gives 16. A pg_dump
    // older than the server is refused, and a tool whose version could not be read counts as 0.
    const int server = db.scalar(QStringLiteral("SHOW server_version_num")).toInt() / 10000;
    const int tool = toolMajor(*dump);
    if (tool < server) {
        *error = QStringLiteral("pg_dump 的版本（%1）低于数据库服务器的版本（%2），请安装新版客户端程序。").arg(tool).arg(server);
        return false;
    }
    return true;
}

QString toolError(const ToolRun& r)
{
    const QString text = QString::fromUtf8(r.err).trimmed();
    return text.isEmpty() ? QStringLiteral("退出代码 %1").arg(r.exitCode) : text;
}

bool inspectArchive(const QString& restoreTool, const QString& file, QString* error)
{
    // pg_restore --list prints the archive's table of contents without touching any database; a
    // nonzero exit means the file could not be read as an archive.
    const ToolRun r = runTool(restoreTool, {QStringLiteral("--list"), file});
    if (r.exitCode != 0) {
        *error = QStringLiteral("备份文件已损坏，无法使用：%1").arg(toolError(r));
        return false;
    }
    const QString toc = QString::fromUtf8(r.out).toLower();
    QStringList missing;
    // A space or the line's end must follow the name, so a table named sys_userinfo2 does not
    // stand in for sys_userinfo.
    for (const QString& n : kCoreTables)
        if (!toc.contains(QRegularExpression(QStringLiteral("table data public %1( |$)").arg(n.toLower()),
                                             QRegularExpression::MultilineOption)))
            missing << n;
    if (!missing.isEmpty()) {
        *error = QStringLiteral("备份文件不是本系统的帐套备份。");
        return false;
    }
    return true;
}

bool dumpTo(const QString& dumpTool, const ConnectionSettings& s, const QString& file, QString* error,
            int timeoutMs = kToolTimeoutMs, const std::function<bool()>& stopped = {})
{
    // pg_restore reads the custom format; --no-owner and --no-privileges keep the archive loadable
    // under a login other than the one that made it.
    const ToolRun r = runTool(dumpTool, {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                         QStringLiteral("--no-privileges"), QStringLiteral("--file"), file,
                                         QStringLiteral("--dbname"), s.conninfo()},
                              timeoutMs, &s, stopped);
    if (r.stopped) {
        *error = kStopped;
        return false;
    }
    if (r.timedOut) {
        *error = QStringLiteral("pg_dump 在 %1内没有完成，已停止。").arg(minutes(timeoutMs));
        return false;
    }
    if (r.exitCode != 0) {
        *error = toolError(r);
        return false;
    }
    return true;
}

// One transaction: a restore that fails or is stopped leaves the database as it was.
bool loadFrom(const QString& restoreTool, const ConnectionSettings& s, const QString& file, QString* error,
              int timeoutMs = kToolTimeoutMs, const std::function<bool()>& stopped = {})
{
    // --clean with --if-exists drops each object before recreating it without failing when it is
    // absent. --exit-on-error stops at the first error, so the single transaction rolls back.
    const ToolRun r = runTool(restoreTool, {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                                            QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                            QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                            QStringLiteral("--dbname"), s.conninfo(), file},
                              timeoutMs, &s, stopped);
    if (r.stopped) {
        *error = kStopped;
        return false;
    }
    if (r.timedOut) {
        *error = QStringLiteral("恢复在 %1内没有完成（可能有其他电脑正占用数据表），已停止；帐套保持原样。").arg(minutes(timeoutMs));
        return false;
    }
    if (r.exitCode != 0) {
        *error = toolError(r);
        return false;
    }
    return true;
}

bool backupPg(Database& db, const QString& file, QString* error, const Progress& progress)
{
    QString dump, restore;
    if (!pgToolsReady(db, &dump, &restore, error)) return false;
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    // The same .part rule as the SQLite backup applies: the file is removed on any failure or stop
    // and renamed only after inspectArchive accepts it.
    if (!step(progress, 0, 2, QStringLiteral("正在导出数据…"), error)
        || !dumpTo(dump, db.settings(), part, error, kToolTimeoutMs, progress.stopped)
        || !step(progress, 1, 2, QStringLiteral("正在检查备份文件…"), error) || !inspectArchive(restore, part, error)
        || !step(progress, 2, 2, QStringLiteral("正在写入备份文件…"), error)) {
        QFile::remove(part);
        return false;
    }
    // One message covers both a failed removal and a failed rename.
    if ((QFile::exists(file) && !QFile::remove(file)) || !QFile::rename(part, file)) {
        QFile::remove(part);
        *error = QStringLiteral("无法写入文件：%1").arg(file);
        return false;
    }
    return true;
}

// Opens a fresh connection (the restore replaced every table), checks the set and marks
// the restore for the other programs.
QStringList checkFresh(const ConnectionSettings& s, qint64 oldMax)
{
    Database fresh(s);
    QString error;
    // An open failure, a check problem or a database error each come back as the list's first
    // entry, which restorePg shows.
    if (!fresh.open(&error)) return {error};
    try {
        // An archive from an older version is upgraded on the server before the check.
        if (SchemaManager(fresh).storedVersion() < Schema::kVersion) SchemaManager(fresh).createOrUpgrade();
        const QStringList problems = AccountSet::check(fresh);
        if (!problems.isEmpty()) return problems;
        Database::Transaction tx(fresh);
        // oldMax is the highest counter before the restore, so every counter ends above anything a
        // program saw.
        bumpChangeCounters(fresh, oldMax);
        tx.commit();
        return {};
    } catch (const DbError& e) {
        return {e.message()};
    }
}

bool restorePg(Database& db, const QString& file, QString* error, const RestoreOptions& options)
{
    QString dump, restore;
    if (!pgToolsReady(db, &dump, &restore, error)) return false;
    if (!inspectArchive(restore, file, error)) return false;
    // Other programs are listed before anything changes. Without endOtherSessions their presence
    // stops the restore; with it their sessions are ended first, and any refusal stops it.
    const QStringList others = AccountSetUsers::others(db);
    if (!others.isEmpty()) {
        if (!options.endOtherSessions) {
            *error = QStringLiteral("另有 %1 个程序正在使用此帐套：\n%2\n请让它们先退出本系统，再恢复。")
                         .arg(others.size())
                         .arg(others.join('\n'));
            return false;
        }
        if (!AccountSetUsers::endOthers(db, error)) return false;
    }
    // A timeout of 0 or less in the options falls back to 30 minutes.
    const int timeoutMs = options.toolTimeoutMs > 0 ? options.toolTimeoutMs : kToolTimeoutMs;
    const Progress& progress = options.progress;
    // Read before the restore, because the loaded archive brings its own counters.
    const qint64 oldMax = highestCounter(db);
    // The current data, kept aside until the restored set has passed the check.
    QTemporaryDir work;
    // The saved dump lives in a temporary folder that is removed on return, unless the reload
    // below fails.
    const QString before = work.filePath(QStringLiteral("before.cxbak"));
    if (!step(progress, 1, 4, QStringLiteral("正在保存当前数据…"), error)) return false;
    if (!work.isValid() || !dumpTo(dump, db.settings(), before, error, timeoutMs, progress.stopped)) {
        // A stop keeps its own message; any other failure is prefixed with the step that failed.
        if (*error != kStopped) *error = QStringLiteral("无法保存当前数据：%1").arg(*error);
        return false;
    }
    QString why;
    if (!step(progress, 2, 4, QStringLiteral("正在恢复数据…"), error)) return false;
    // pg_restore runs as one transaction: stopped, it leaves the account set as it was.
    if (loadFrom(restore, db.settings(), file, &why, timeoutMs, progress.stopped)) {
        // Reported directly instead of through step: once the archive is loaded, a stop is no
        // longer honoured.
        if (progress.report) progress.report(3, 4, QStringLiteral("正在检查恢复的帐套…"));
        const QStringList problems = checkFresh(db.settings(), oldMax);
        if (problems.isEmpty()) return true;
        why = QStringLiteral("恢复后的帐套检查未通过：%1").arg(problems.first());
        QString back;
        // The saved data is loaded back with the 30-minute limit and no way to stop. If that fails
        // too, the folder is kept and its path given, so the data can still be loaded.
        if (!loadFrom(restore, db.settings(), before, &back)) {
            *error = QStringLiteral("%1；还原原数据也失败：%2（原数据备份在 %3）").arg(why, back, before);
            work.setAutoRemove(false);
            return false;
        }
    }
    *error = why;
    // Reached when the load failed, so why holds pg_restore's error and the transaction changed
    // nothing, or when the reload succeeded after a failed check.
    return false;
}

} // namespace

QString pgTool(const QString& name)
{
    // A folder named by an environment variable wins when it holds the tool; then the newest
    // versioned folder under /usr/lib/postgresql; then the PATH search.
    const QString env = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QARVO_PG_BIN"));
    if (!env.isEmpty() && QFileInfo(QDir(env).filePath(name)).isExecutable()) return QDir(env).filePath(name);
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Numeric collation puts 16 before 9, newest first; a plain descending string sort would put 9
    // first.
    std::sort(versions.begin(), versions.end(), [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& v : versions) {
        const QString p = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(p).isExecutable()) return p;
    }
    // Empty when the tool is found nowhere, which callers turn into an install message.
    return QStandardPaths::findExecutable(name);
}

FileKind kindOf(const QString& file)
{
    QFile f(file);
    if (!f.exists()) return FileKind::Missing;
    if (!f.open(QIODevice::ReadOnly)) return FileKind::Unknown;
    // The first 16 bytes tell the kinds apart: SQLite files open with a fixed 16-byte header,
    // custom-format archives with PGDMP.
    const QByteArray head = f.read(16);
    if (head == QByteArray("SQLite format 3\0", 16)) return FileKind::SQLite;
    if (head.startsWith("PGDMP")) return FileKind::PgArchive;
    return FileKind::Unknown;
}

bool backup(Database& db, const QString& file, QString* error, const Progress& progress)
{
    return db.dialect().isSQLite() ? backupSqlite(db, file, error, progress) : backupPg(db, file, error, progress);
}

bool verify(const ConnectionSettings& target, const QString& file, QString* error)
{
    const FileKind kind = kindOf(file);
    if (kind == FileKind::Missing) {
        *error = QStringLiteral("找不到要恢复文件，请重新选择！");
        return false;
    }
    // A file of the other database kind gets its own message, apart from unreadable ones.
    const FileKind wanted = target.backend == Backend::SQLite ? FileKind::SQLite : FileKind::PgArchive;
    if (kind != wanted) {
        *error = kind == FileKind::Unknown ? QStringLiteral("备份文件已损坏或不是本系统的备份文件。")
                                           : QStringLiteral("备份文件与当前帐套的数据库类型不同，不能恢复。");
        return false;
    }
    if (kind == FileKind::SQLite) {
        int version = 0;
        // The version is not needed here, but inspectSqlite still refuses a newer one.
        return inspectSqlite(file, &version, error);
    }
    const QString restoreTool = pgTool(QStringLiteral("pg_restore"));
    if (restoreTool.isEmpty()) {
        *error = QStringLiteral("找不到 pg_restore，请安装 PostgreSQL 客户端程序。");
        return false;
    }
    return inspectArchive(restoreTool, file, error);
}

bool restore(Database& db, const QString& file, QString* error, const RestoreOptions& options)
{
    // Step 0 on the four-step scale that both restore paths report on.
    if (!step(options.progress, 0, 4, QStringLiteral("正在检查备份文件…"), error)) return false;
    if (!verify(db.settings(), file, error)) return false;
    // restoreSqlite inspects the file a second time to learn its version.
    return db.dialect().isSQLite() ? restoreSqlite(db, file, error, options.progress) : restorePg(db, file, error, options);
}

qint64 restoreStamp(Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT FVersion FROM Sys_TableVersion WHERE FTableName=?"), {kStampRow});
    // 0 when the stamp row is absent or its value is null.
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

} // namespace BackupRestore
