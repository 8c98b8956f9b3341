/*
 * Upgrades an account set to the program's schema version, with a backup made first. The version
 * is read and the older sets are screened out. A timestamped backup is written to the chosen
 * folder, and only then is AccountSet::createOrUpgrade run. Each failure returns a Result whose
 * error says what happened.
 */
#include "database/AccountSetUpgrade.h"

#include "database/AccountSet.h"
#include "database/BackupRestore.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace AccountSetUpgrade {

QString backupName(const ConnectionSettings& s, int version, const QString& folder)
{
    // SQLite uses the file name without its folder or extension, and PostgreSQL uses the database
    // name. Characters unsafe in file names and whitespace become "_", so "my shop.db" gives
    // "my_shop".
    QString base = s.backend == Backend::SQLite ? QFileInfo(s.database).completeBaseName() : s.database;
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\s]")), QStringLiteral("_"));
    return QDir(folder).filePath(QStringLiteral("%1-升级前-v%2-%3.cxbak")
                                     .arg(base)
                                     .arg(version)
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

Result upgradeWithBackup(Database& db, const QString& backupFolder)
{
    Result r;
    try {
        r.from = SchemaManager(db).storedVersion();
    } catch (const DbError& e) {
        r.error = QStringLiteral("无法读取帐套的版本：%1").arg(e.message());
        return r;
    }
    // A set already at this version is reported as ok, with no backup made.
    if (r.from == Schema::kVersion) {
        r.ok = true;
        return r;
    }
    if (r.from <= 0) {
        r.error = QStringLiteral("这里没有帐套。请用“帐套设置”新建帐套或选择已有的帐套。");
        return r;
    }
    // A set written by a newer program is never downgraded.
    if (r.from > Schema::kVersion) {
        r.error = QStringLiteral("此帐套已被更新版本的程序使用过（数据库版本 %1，本程序为版本 %2）。请在这台电脑上安装新版本的程序。")
                      .arg(r.from)
                      .arg(Schema::kVersion);
        return r;
    }
    if (!QDir().mkpath(backupFolder)) {
        r.error = QStringLiteral("无法建立备份文件夹 %1。帐套没有改动；请检查磁盘后重新启动程序。").arg(backupFolder);
        return r;
    }
    const QString file = backupName(db.settings(), r.from, backupFolder);
    QString why;
    // No upgrade runs without a backup.
    if (!BackupRestore::backup(db, file, &why)) {
        r.error = QStringLiteral("升级前备份帐套失败：%1\n帐套没有改动。请检查磁盘空间（%2）后重新启动程序。").arg(why, backupFolder);
        return r;
    }
    // The backup path is recorded before the upgrade, so even a failed upgrade reports where the
    // backup is.
    r.backupFile = file;
    try {
        AccountSet::createOrUpgrade(db);
    } catch (const DbError& e) {
        r.error = QStringLiteral("帐套升级失败：%1\n帐套保持原样，升级前的备份在 %2。请把这段文字告诉软件服务人员。").arg(e.message(), file);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace AccountSetUpgrade
