#pragma once
#include "database/Database.h"

#include <QString>

// system.ini beside the program: which account set to open and who logged in last.
// [system] Driver=SQLite|PostgreSQL, DatabaseName (SQLite: file, relative to the ini's
// folder; PostgreSQL: database), ServerName, Port, UserName, HostName; [User] UserName.
// A database password is never read from or written to this file.
struct SystemIni {
    QString path;
    QString driver = QStringLiteral("SQLite");
    QString userName = QStringLiteral("sa");
    bool userNameGiven = false;
    QString serverName = QStringLiteral(".");
    int port = 0;
    QString databaseName;
    QString hostName = QStringLiteral("127.0.0.1");
    QString lastUser = QStringLiteral("admin");

    // QARVO_INI when set, else the program folder followed by "system.ini".
    static QString defaultPath();
    static SystemIni read(const QString& path);

    ConnectionSettings connection() const;
    // Writes [User] UserName, clearing a read-only attribute first.
    bool writeLastUser(const QString& name, QString* error = nullptr) const;
    // Writes the connection keys (QarvoSetup).
    bool writeConnection(QString* error = nullptr) const;
};
