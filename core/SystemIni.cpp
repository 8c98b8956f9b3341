#include "core/SystemIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

QString SystemIni::defaultPath()
{
    const QString env = qEnvironmentVariable("QARVO_INI");
    if (!env.isEmpty()) return env;
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith('/')) dir += '/';
    return dir + QStringLiteral("system.ini");
}

SystemIni SystemIni::read(const QString& path)
{
    SystemIni ini;
    ini.path = path;
    QSettings s(path, QSettings::IniFormat);
    ini.driver = s.value("system/Driver", ini.driver).toString();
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
        c.host = serverName == QLatin1String(".") ? QString() : serverName;
        c.port = port;
        c.user = userNameGiven ? userName : QString();
        c.appName = hostName;
        return c;
    }
    QString file = databaseName;
    if (QFileInfo(file).isRelative()) file = QFileInfo(path).absoluteDir().filePath(file);
    return ConnectionSettings::sqlite(file);
}

bool SystemIni::writeLastUser(const QString& name, QString* error) const
{
    QFile f(path);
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
    QSettings s(path, QSettings::IniFormat);
    s.setValue("system/Driver", driver);
    s.setValue("system/DatabaseName", databaseName);
    s.setValue("system/ServerName", serverName);
    if (port) s.setValue("system/Port", port); else s.remove("system/Port");
    if (userNameGiven) s.setValue("system/UserName", userName); else s.remove("system/UserName");
    s.setValue("system/HostName", hostName);
    s.remove("system/Password");
    if (!s.contains("User/UserName")) s.setValue("User/UserName", lastUser);
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("无法写入 %1").arg(path);
        return false;
    }
    return true;
}
