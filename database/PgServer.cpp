/*
 * Interprets PostgreSQL connection errors for the shop, opens a connection (creating the database
 * when asked) and keeps the libpq password file. classify sorts a lowercased server message into a
 * Failure by substring checks in a fixed order. explain turns that kind into a sentence using the
 * connection settings. connect tries the connection, may create the database through the
 * maintenance database, and reports any failure through both. storePassword rewrites the password
 * file as a whole through QSaveFile, owner-readable only.
 */
#include "database/PgServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace PgServer {

namespace {
// An empty host is shown in messages as the local machine, and a zero port as libpq's default
// 5432.
QString hostName(const ConnectionSettings& s) { return s.host.isEmpty() ? QStringLiteral("本机") : s.host; }
int portOf(const ConnectionSettings& s) { return s.port ? s.port : 5432; }

// A field of a password-file line: ':' and '\' escaped.
QString field(const QString& v)
{
    // Backslashes are escaped before colons; the other order would double the backslash added for
    // ':', e.g. "a:b\c" must become "a\:b\\c".
    QString out = v;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return out;
}
} // namespace

// The first match wins, e.g. a message with both "connection to server" and "password
// authentication failed" is BadLogin because that is tested before NoServer. The patterns are
// lowercase because the message is lowercased; an empty message means None.
Failure classify(const QString& m)
{
    const QString t = m.toLower();
    if (t.isEmpty()) return Failure::None;
    if (t.contains(QLatin1String("could not translate host name"))) return Failure::UnknownHost;
    if (t.contains(QLatin1String("password authentication failed")) || t.contains(QLatin1String("no password supplied"))
        || t.contains(QLatin1String("fe_sendauth")))
        return Failure::BadLogin;
    if (t.contains(QLatin1String("no pg_hba.conf entry"))) return Failure::NotAllowed;
    if (t.contains(QRegularExpression(QStringLiteral("database \"[^\"]*\" does not exist")))) return Failure::NoDatabase;
    if (t.contains(QRegularExpression(QStringLiteral("role \"[^\"]*\" does not exist")))) return Failure::NoRole;
    if (t.contains(QLatin1String("could not connect")) || t.contains(QLatin1String("connection refused"))
        || t.contains(QLatin1String("timeout expired")) || t.contains(QLatin1String("no route to host"))
        || t.contains(QLatin1String("connection to server")))
        return Failure::NoServer;
    return Failure::Other;
}

QString explain(const QString& m, const ConnectionSettings& s)
{
    switch (classify(m)) {
    case Failure::None: return {};
    case Failure::UnknownHost:
        return QStringLiteral("找不到服务器“%1”。请检查服务器的名称或 IP 地址。").arg(s.host);
    case Failure::NoServer:
        return QStringLiteral("连接不上数据库服务器 %1（端口 %2）。请确认服务器已开机、数据库服务已启动，并且这台电脑能访问它（网络、防火墙）。")
            .arg(hostName(s))
            .arg(portOf(s));
    case Failure::BadLogin:
        return QStringLiteral("服务器拒绝了登录：登录名“%1”或密码不对。请核对后再试。").arg(s.user);
    case Failure::NotAllowed:
        return QStringLiteral("服务器不允许这台电脑以“%1”连接数据库“%2”。请数据库管理员在服务器的 pg_hba.conf 中允许本机的地址。")
            .arg(s.user, s.database);
    case Failure::NoDatabase:
        return QStringLiteral("服务器上还没有数据库“%1”。勾选“数据库不存在时新建”可以新建它。").arg(s.database);
    case Failure::NoRole:
        return QStringLiteral("服务器上没有登录名“%1”。请检查登录名，或请数据库管理员建立它。").arg(s.user);
    // An unrecognised message falls through to a general sentence that quotes the trimmed server
    // text.
    case Failure::Other: break;
    }
    return QStringLiteral("连接数据库服务器失败：%1\n请检查服务器、端口、数据库和登录名。").arg(m.trimmed());
}

std::unique_ptr<Database> connect(const ConnectionSettings& s, const QString& password, bool create, QString* error,
                                  Failure* failure)
{
    // Each attempt opens a fresh Database; the password is set on the handle only when one was
    // given.
    auto open = [&](const ConnectionSettings& c, QString* why) {
        auto db = std::make_unique<Database>(c);
        if (!password.isEmpty()) db->handle().setPassword(password);
        return db->open(why) ? std::move(db) : nullptr;
    };
    QString why;
    if (auto db = open(s, &why)) {
        if (failure) *failure = Failure::None;
        return db;
    }
    Failure f = classify(why);
    // Creating is tried only when the server said the database is missing and the caller asked for
    // it.
    if (f == Failure::NoDatabase && create) {
        // The name is put unquoted into CREATE DATABASE, so only a plain identifier of at most 63
        // characters, starting with a letter or underscore, is accepted.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
        if (!plainName.match(s.database).hasMatch()) {
            *error = QStringLiteral("数据库名只能由字母、数字和下划线组成，且不以数字开头：%1").arg(s.database);
            if (failure) *failure = Failure::Other;
            return nullptr;
        }
        // The same login connects to the "postgres" maintenance database to issue CREATE DATABASE.
        ConnectionSettings admin = s;
        admin.database = QStringLiteral("postgres");
        QString serverWhy;
        if (auto server = open(admin, &serverWhy)) {
            try {
                // template0 allows UTF8 whatever encoding template1 has.
                server->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(s.database));
            } catch (const DbError& e) {
                // A permission failure gets its own advice: an administrator must create the
                // database for this login.
                const bool denied = e.message().contains(QLatin1String("permission denied"), Qt::CaseInsensitive);
                *error = denied ? QStringLiteral("登录名“%1”没有新建数据库的权限。请数据库管理员先建立数据库“%2”（所有者为“%1”），再点“测试连接”。")
                                      .arg(s.user, s.database)
                                : QStringLiteral("新建数据库“%1”失败：%2").arg(s.database, e.message());
                if (failure) *failure = Failure::NoDatabase;
                return nullptr;
            }
            // After creating, the target is opened again; if that fails, its own message is
            // classified and explained.
            if (auto db = open(s, &why)) {
                if (failure) *failure = Failure::None;
                return db;
            }
            f = classify(why);
        } else {
            // When the maintenance database cannot be opened, its reason is the one reported.
            why = serverWhy;
            f = classify(why);
        }
    }
    if (failure) *failure = f;
    *error = explain(why, s);
    return nullptr;
}

QString passwordFile()
{
    // PGPASSFILE, when set, replaces ~/.pgpass, the same way libpq chooses the file.
    const QString env = qEnvironmentVariable("PGPASSFILE");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral(".pgpass")) : env;
}

bool storePassword(const ConnectionSettings& s, const QString& password, QString* error)
{
    // The trailing colon makes the prefix match all four fields exactly, e.g.
    // "localhost:5432:shop:clerk:"; escaping keeps a ':' inside a field from shifting the match.
    const QString host = s.host.isEmpty() ? QStringLiteral("localhost") : s.host;
    const QString prefix = QStringLiteral("%1:%2:%3:%4:").arg(field(host)).arg(portOf(s)).arg(field(s.database), field(s.user));
    QStringList lines;
    QFile in(passwordFile());
    // A missing or unreadable file just starts an empty list; blank lines and earlier lines for
    // the same four fields are dropped.
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QString& line : QString::fromUtf8(in.readAll()).split('\n'))
            if (!line.isEmpty() && !line.startsWith(prefix)) lines << line;
    }
    lines << prefix + field(password);
    QSaveFile out(passwordFile());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = QStringLiteral("无法写入密码文件 %1。").arg(passwordFile());
        return false;
    }
    // libpq ignores a password file others can read.
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The file ends with a newline, and QSaveFile writes to a temporary file that replaces the old
    // one only on commit.
    out.write((lines.join('\n') + '\n').toUtf8());
    if (!out.commit()) {
        *error = QStringLiteral("无法写入密码文件 %1。").arg(passwordFile());
        return false;
    }
    // Owner-only permissions are applied again to the final path after commit.
    QFile::setPermissions(passwordFile(), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace PgServer
