#pragma once
#include "database/Database.h"

#include <QString>

// system.ini: which account set to open and who logged in last. A copy beside the program is
// read first (a portable installation); otherwise the user's own, ~/.config/Qarvo/system.ini.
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

    // QARVO_INI when set; else system.ini beside the program when there is one; else userPath().
    static QString defaultPath();
    static QString besideProgram();
    static QString userPath();
    // The user's account sets (~/.local/share/Qarvo): never beside the program or among the
    // folders the user browses for documents.
    static QString dataFolder();
    // Help, templates, icons and default settings: <prefix>/share/qarvo when installed, the
    // program's folder in a build tree (QARVO_SHARE overrides).
    static QString sharedDataFolder();
    static SystemIni read(const QString& path);

    ConnectionSettings connection() const;
    // Writes [User] UserName, clearing a read-only attribute first.
    bool writeLastUser(const QString& name, QString* error = nullptr) const;
    // Writes the connection keys (QarvoSetup).
    bool writeConnection(QString* error = nullptr) const;
};
