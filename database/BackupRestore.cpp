#include "database/BackupRestore.h"

#include "database/AccountSet.h"
#include "database/Effects.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"

#include <QCollator>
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

namespace BackupRestore {

namespace {

// Tables every backup must hold, whatever its version.
const QStringList kCoreTables = {QStringLiteral("Sys_DbInfo"), QStringLiteral("Sys_Company"),
                                 QStringLiteral("Sys_UserInfo"), QStringLiteral("Sys_RoleInfo")};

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
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next()
                || q.value(0).toString() != QLatin1String("ok")) {
                *error = QStringLiteral("备份文件已损坏，无法使用。");
            } else {
                QStringList have;
                QSqlQuery t(c);
                t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
                while (t.next()) have << t.value(0).toString().toLower();
                QStringList missing;
                for (const QString& n : kCoreTables)
                    if (!have.contains(n.toLower())) missing << n;
                QSqlQuery v(c);
                if (missing.isEmpty() && v.exec(QStringLiteral("SELECT MAX(FVersion) FROM Sys_DbInfo")) && v.next())
                    *version = v.value(0).toInt();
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

bool backupSqlite(Database& db, const QString& file, QString* error)
{
    if (db.inTransaction()) {
        *error = QStringLiteral("正在保存数据，请稍后再备份。");
        return false;
    }
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    try {
        db.exec(QStringLiteral("VACUUM INTO ?"), {part});
    } catch (const DbError& e) {
        QFile::remove(part);
        *error = e.message();
        return false;
    }
    int version = 0;
    if (!inspectSqlite(part, &version, error)) {
        QFile::remove(part);
        return false;
    }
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

QStringList columnsOf(Database& db, const QString& schemaName, const QString& table)
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schemaName, table)))
        out << r.value(QStringLiteral("name")).toString().toLower();
    return out;
}

void bumpChangeCounters(Database& db, int above)
{
    db.exec(QStringLiteral("UPDATE Sys_TableVersion SET FVersion=FVersion+?"), {above + 1});
}

bool restoreSqlite(Database& db, const QString& file, QString* error)
{
    int version = 0;
    if (!inspectSqlite(file, &version, error)) return false;
    // Work on a copy: the chosen file is never changed, and an older one is upgraded first.
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("restore.db"));
    if (!work.isValid() || !QFile::copy(file, copy)) {
        *error = QStringLiteral("无法读取备份文件：%1").arg(file);
        return false;
    }
    if (version < Schema::kVersion) {
        Database old(ConnectionSettings::sqlite(copy));
        if (!old.open(error)) return false;
        try {
            SchemaManager(old).createOrUpgrade();
        } catch (const DbError& e) {
            *error = QStringLiteral("备份文件无法升级：%1").arg(e.message());
            return false;
        }
        old.close();
    }
    const int oldMax = db.scalar(QStringLiteral("SELECT COALESCE(MAX(FVersion),0) FROM Sys_TableVersion")).toInt();
    try {
        db.exec(QStringLiteral("ATTACH DATABASE ? AS bak"), {copy});
    } catch (const DbError& e) {
        *error = e.message();
        return false;
    }
    bool ok = false;
    try {
        Database::Transaction tx(db);
        // The rows are loaded without the triggers (the rebuild below sets every kept value);
        // dropping them is part of this transaction, so a failed restore keeps them.
        Effects::installTriggers(db, {});
        for (const TableDef& t : Schema::instance().tables()) {
            const QStringList have = columnsOf(db, QStringLiteral("bak"), t.name);
            QStringList cols;
            for (const ColumnDef& c : t.columns)
                if (have.contains(c.name.toLower())) cols << c.name;
            db.exec(QStringLiteral("DELETE FROM main.%1").arg(t.name));
            if (!cols.isEmpty())
                db.exec(QStringLiteral("INSERT INTO main.%1(%2) SELECT %2 FROM bak.%1").arg(t.name, cols.join(',')));
        }
        // Identity counters follow the restored rows.
        db.exec(QStringLiteral("DELETE FROM main.sqlite_sequence"));
        db.exec(QStringLiteral("INSERT INTO main.sqlite_sequence(name,seq) SELECT name,seq FROM bak.sqlite_sequence"));
        Effects::installTriggers(db);
        Effects::rebuild(db);
        bumpChangeCounters(db, oldMax);
        const QStringList problems = AccountSet::check(db);
        if (!problems.isEmpty()) throw DbError(QStringLiteral("恢复后的帐套检查未通过：%1").arg(problems.first()));
        tx.commit();
        ok = true;
    } catch (const DbError& e) {
        *error = e.message();
    }
    try {
        db.exec(QStringLiteral("DETACH DATABASE bak"));
    } catch (const DbError&) {
    }
    return ok;
}

// ---- PostgreSQL

struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

ToolRun runTool(const QString& program, const QStringList& args)
{
    ToolRun r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("无法启动 %1").arg(program).toUtf8();
        return r;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

int toolMajor(const QString& program)
{
    const ToolRun r = runTool(program, {QStringLiteral("--version")});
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
    const ToolRun r = runTool(restoreTool, {QStringLiteral("--list"), file});
    if (r.exitCode != 0) {
        *error = QStringLiteral("备份文件已损坏，无法使用：%1").arg(toolError(r));
        return false;
    }
    const QString toc = QString::fromUtf8(r.out).toLower();
    QStringList missing;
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

bool dumpTo(const QString& dumpTool, const ConnectionSettings& s, const QString& file, QString* error)
{
    const ToolRun r = runTool(dumpTool, {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                         QStringLiteral("--no-privileges"), QStringLiteral("--file"), file,
                                         QStringLiteral("--dbname"), s.conninfo()});
    if (r.exitCode != 0) {
        *error = toolError(r);
        return false;
    }
    return true;
}

bool loadFrom(const QString& restoreTool, const ConnectionSettings& s, const QString& file, QString* error)
{
    const ToolRun r = runTool(restoreTool, {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                                            QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                            QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                            QStringLiteral("--dbname"), s.conninfo(), file});
    if (r.exitCode != 0) {
        *error = toolError(r);
        return false;
    }
    return true;
}

bool backupPg(Database& db, const QString& file, QString* error)
{
    QString dump, restore;
    if (!pgToolsReady(db, &dump, &restore, error)) return false;
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    if (!dumpTo(dump, db.settings(), part, error) || !inspectArchive(restore, part, error)) {
        QFile::remove(part);
        return false;
    }
    if ((QFile::exists(file) && !QFile::remove(file)) || !QFile::rename(part, file)) {
        QFile::remove(part);
        *error = QStringLiteral("无法写入文件：%1").arg(file);
        return false;
    }
    return true;
}

// Opens a fresh connection (the restore replaced every table) and checks the set.
QStringList checkFresh(const ConnectionSettings& s)
{
    Database fresh(s);
    QString error;
    if (!fresh.open(&error)) return {error};
    try {
        if (SchemaManager(fresh).storedVersion() < Schema::kVersion) SchemaManager(fresh).createOrUpgrade();
        return AccountSet::check(fresh);
    } catch (const DbError& e) {
        return {e.message()};
    }
}

bool restorePg(Database& db, const QString& file, QString* error)
{
    QString dump, restore;
    if (!pgToolsReady(db, &dump, &restore, error)) return false;
    if (!inspectArchive(restore, file, error)) return false;
    // The current data, kept aside until the restored set has passed the check.
    QTemporaryDir work;
    const QString before = work.filePath(QStringLiteral("before.cxbak"));
    if (!work.isValid() || !dumpTo(dump, db.settings(), before, error)) {
        *error = QStringLiteral("无法保存当前数据：%1").arg(*error);
        return false;
    }
    QString why;
    if (loadFrom(restore, db.settings(), file, &why)) {
        const QStringList problems = checkFresh(db.settings());
        if (problems.isEmpty()) return true;
        why = QStringLiteral("恢复后的帐套检查未通过：%1").arg(problems.first());
        QString back;
        if (!loadFrom(restore, db.settings(), before, &back)) {
            *error = QStringLiteral("%1；还原原数据也失败：%2（原数据备份在 %3）").arg(why, back, before);
            work.setAutoRemove(false);
            return false;
        }
    }
    *error = why;
    return false;
}

} // namespace

QString pgTool(const QString& name)
{
    const QString env = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QARVO_PG_BIN"));
    if (!env.isEmpty() && QFileInfo(QDir(env).filePath(name)).isExecutable()) return QDir(env).filePath(name);
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& v : versions) {
        const QString p = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(p).isExecutable()) return p;
    }
    return QStandardPaths::findExecutable(name);
}

FileKind kindOf(const QString& file)
{
    QFile f(file);
    if (!f.exists()) return FileKind::Missing;
    if (!f.open(QIODevice::ReadOnly)) return FileKind::Unknown;
    const QByteArray head = f.read(16);
    if (head == QByteArray("SQLite format 3\0", 16)) return FileKind::SQLite;
    if (head.startsWith("PGDMP")) return FileKind::PgArchive;
    return FileKind::Unknown;
}

bool backup(Database& db, const QString& file, QString* error)
{
    return db.dialect().isSQLite() ? backupSqlite(db, file, error) : backupPg(db, file, error);
}

bool verify(const ConnectionSettings& target, const QString& file, QString* error)
{
    const FileKind kind = kindOf(file);
    if (kind == FileKind::Missing) {
        *error = QStringLiteral("找不到要恢复文件，请重新选择！");
        return false;
    }
    const FileKind wanted = target.backend == Backend::SQLite ? FileKind::SQLite : FileKind::PgArchive;
    if (kind != wanted) {
        *error = kind == FileKind::Unknown ? QStringLiteral("备份文件已损坏或不是本系统的备份文件。")
                                           : QStringLiteral("备份文件与当前帐套的数据库类型不同，不能恢复。");
        return false;
    }
    if (kind == FileKind::SQLite) {
        int version = 0;
        return inspectSqlite(file, &version, error);
    }
    const QString restoreTool = pgTool(QStringLiteral("pg_restore"));
    if (restoreTool.isEmpty()) {
        *error = QStringLiteral("找不到 pg_restore，请安装 PostgreSQL 客户端程序。");
        return false;
    }
    return inspectArchive(restoreTool, file, error);
}

bool restore(Database& db, const QString& file, QString* error)
{
    if (!verify(db.settings(), file, error)) return false;
    return db.dialect().isSQLite() ? restoreSqlite(db, file, error) : restorePg(db, file, error);
}

} // namespace BackupRestore
