/*
 * Finds the ini file and the data folders, and turns the ini's system section into database
 * connection settings. read fills a SystemIni from a path, connection builds settings from it, and
 * the write methods update the same file.
 */
#include "core/SystemIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString SystemIni::besideProgram()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith('/')) dir += '/';
    return dir + QStringLiteral("system.ini");
}

QString SystemIni::userPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("Qarvo/system.ini"));
}

QString SystemIni::defaultPath()
{
    const QString env = qEnvironmentVariable("QARVO_INI");
    if (!env.isEmpty()) return env;
    const QString beside = besideProgram();
    // The order is the QARVO_INI variable, then system.ini beside the program if that file exists,
    // and otherwise the per-user config file.
    return QFileInfo::exists(beside) ? beside : userPath();
}

QString SystemIni::dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Qarvo"));
}

QString SystemIni::sharedDataFolder()
{
    const QString env = qEnvironmentVariable("QARVO_SHARE");
    if (!env.isEmpty()) return env;
    // Installed: <prefix>/bin/Qarvo and <prefix>/share/qarvo; a build tree keeps them beside the program.
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(bin.filePath(QStringLiteral("../share/qarvo")));
    return QFileInfo(installed).isDir() ? installed : bin.path();
}

SystemIni SystemIni::read(const QString& path)
{
    SystemIni ini;
    ini.path = path;
    QSettings s(path, QSettings::IniFormat);
    ini.driver = s.value("system/Driver", ini.driver).toString();
    // Records whether the key exists at all, so an empty user name can be told apart from none.
    ini.userNameGiven = s.contains("system/UserName");
    ini.userName = s.value("system/UserName", ini.userName).toString();
    ini.serverName = s.value("system/ServerName", ini.serverName).toString();
    ini.port = s.value("system/Port", 0).toInt();
    ini.databaseName = s.value("system/DatabaseName").toString();
    ini.hostName = s.value("system/HostName", ini.hostName).toString();
    ini.lastUser = s.value("User/UserName", ini.lastUser).toString();
    return ini;
}

ConnectionSettings SystemIni::connection() const
{
    if (driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        ConnectionSettings c;
        c.backend = Backend::PostgreSQL;
        c.database = databaseName;
        // A server of "." becomes an empty host, and a user name is passed on only when the ini
        // had the key.
        c.host = serverName == QLatin1String(".") ? QString() : serverName;
        c.port = port;
        c.user = userNameGiven ? userName : QString();
        c.appName = hostName;
        return c;
    }
    // Any driver other than PostgreSQL opens SQLite, and a relative database name is resolved
    // against the ini file's folder, not the working directory.
    QString file = databaseName;
    if (QFileInfo(file).isRelative()) file = QFileInfo(path).absoluteDir().filePath(file);
    return ConnectionSettings::sqlite(file);
}

bool SystemIni::writeLastUser(const QString& name, QString* error) const
{
    QFile f(path);
    // The owner-write bits are set first, so that a read-only ini can still take the last user.
    if (f.exists()) f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    QSettings s(path, QSettings::IniFormat);
    s.setValue("User/UserName", name);
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("无法写入 %1").arg(path);
        return false;
    }
    return true;
}

bool SystemIni::writeConnection(QString* error) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.setValue("system/Driver", driver);
    s.setValue("system/DatabaseName", databaseName);
    s.setValue("system/ServerName", serverName);
    // Port 0 and an absent user name remove their keys, so read gives back the same values.
    if (port) s.setValue("system/Port", port); else s.remove("system/Port");
    if (userNameGiven) s.setValue("system/UserName", userName); else s.remove("system/UserName");
    s.setValue("system/HostName", hostName);
    // Any stored password key is removed on every write.
    s.remove("system/Password");
    // An existing last user is left as it is.
    if (!s.contains("User/UserName")) s.setValue("User/UserName", lastUser);
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("无法写入 %1").arg(path);
        return false;
    }
    return true;
}
