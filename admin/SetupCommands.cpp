/*
 * Runs the setup program's command line: parse() fills Options from the arguments, and run()
 * executes one verb against an SQLite file or a PostgreSQL database opened by openTarget(). Every
 * verb except copy needs exactly one account set; init refuses an existing schema, while the
 * others need one. Exit codes are 0 on success, 1 when a verb itself refuses or reports problems,
 * and 2 when opening, a database error or writing system.ini fails. After a successful verb the
 * connection can be written to system.ini. Long steps report on one rewritten terminal line when
 * standard error is a terminal.
 */
#include "admin/SetupCommands.h"

#include "core/SystemIni.h"
#include "frameworks/AppStart.h"
#include "database/AccountSet.h"
#include "database/AccountSetCopy.h"
#include "database/AccountSetUpgrade.h"
#include "database/Schema.h"
#include "database/AccountSetUsers.h"
#include "database/BackupRestore.h"
#include "database/DemoData.h"
#include "database/SchemaManager.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/WindowRegistry.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "printing/DefaultTemplates.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QStandardPaths>
#include <unistd.h>

namespace SetupCommands {

QString usage()
{
    return QStringLiteral(
        "用法: QarvoSetup [命令] [选项]\n"
        "不带命令时打开帐套设置窗口。\n\n"
        "命令:\n"
        "  init      新建帐套（表结构、初始数据、管理员密码），可选 --demo 加入演示数据\n"
        "  upgrade   把已有帐套升级到本程序的表结构\n"
        "  demo      向已有帐套加入演示数据\n"
        "  check     检查表结构是否完整、各项结存数据是否与重算一致；不一致时返回 1\n"
        "  rebuild   按单据重算全部结存数据（库存、成本价、已付金额等）\n"
        "  password  重设管理员 admin 的密码\n"
        "  backup    把帐套备份到 --file 指定的文件（*.cxbak），检查备份文件完好后才算成功\n"
        "  restore   用 --file 指定的备份文件恢复帐套；恢复后的帐套检查通过才替换现有数据\n"
        "            数据库服务器上有其他电脑连着此帐套时拒绝恢复，加 --end-others 则先结束它们的连接\n"
        "  copy      把单机帐套（--sqlite）复制到数据库服务器上的空数据库（--pg），并检查复制结果\n\n"
        "选项:\n"
        "  --sqlite FILE          单机帐套文件（SQLite）\n"
        "  --pg CONNINFO          PostgreSQL 连接串，如 \"host=192.168.1.10 port=5432 dbname=qarvo user=qarvo\"\n"
        "                         密码取自 ~/.pgpass 或环境变量 PGPASSWORD，不写在连接串中\n"
        "  --admin-password PW    管理员 admin 的密码（init、password；不给时在终端询问）\n"
        "  --demo                 init 时同时加入演示数据（演示操作员使用同一密码）\n"
        "  --ini PATH             写入 system.ini，使 Qarvo 与 pos 打开此帐套\n"
        "  --file FILE            备份文件（backup、restore）\n"
        "  --end-others           restore 时结束其他电脑在此帐套上的连接（它们需重新登录）\n"
        "  --help                 显示本说明\n");
}

bool parse(const QStringList& args, Options& o, QString* error)
{
    // The first verb found is taken; a second verb, or a verb after --help, falls through to the
    // unrecognised-argument error.
    static const QStringList verbs = {"init", "upgrade", "demo", "check", "rebuild", "password", "backup", "restore", "copy"};
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        // Consumes the next argument as the option's value by advancing i, so that value is never
        // parsed as an option; a missing value sets the error and returns false.
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("选项 %1 缺少取值").arg(a);
                return false;
            }
            into = args.at(++i);
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) o.verb = QStringLiteral("help");
        else if (a == QLatin1String("--sqlite")) { if (!value(o.sqliteFile)) return false; }
        else if (a == QLatin1String("--pg")) { if (!value(o.pgConninfo)) return false; }
        else if (a == QLatin1String("--admin-password")) { if (!value(o.adminPassword)) return false; o.adminPasswordGiven = true; }
        else if (a == QLatin1String("--ini")) { if (!value(o.iniPath)) return false; }
        else if (a == QLatin1String("--file")) { if (!value(o.file)) return false; }
        else if (a == QLatin1String("--demo")) o.demo = true;
        else if (a == QLatin1String("--end-others")) o.endOthers = true;
        else if (verbs.contains(a) && o.verb.isEmpty()) o.verb = a;
        else {
            *error = QStringLiteral("无法识别的参数：%1").arg(a);
            return false;
        }
    }
    // Help and no verb need no account set, so the checks below are skipped.
    if (o.verb == QLatin1String("help") || o.verb.isEmpty()) return true;
    if (o.verb == QLatin1String("copy")) {
        if (o.sqliteFile.isEmpty() || o.pgConninfo.isEmpty()) {
            *error = QStringLiteral("copy 需要 --sqlite 指定源帐套、--pg 指定目标数据库");
            return false;
        }
        return true;
    }
    // Both --sqlite and --pg, or neither, is refused: every other verb works on exactly one
    // account set.
    if (o.sqliteFile.isEmpty() == o.pgConninfo.isEmpty()) {
        *error = QStringLiteral("请用 --sqlite 或 --pg 指定一个帐套");
        return false;
    }
    if ((o.verb == QLatin1String("backup") || o.verb == QLatin1String("restore")) && o.file.isEmpty()) {
        *error = QStringLiteral("请用 --file 指定备份文件");
        return false;
    }
    return true;
}

std::unique_ptr<Database> openTarget(const Options& o, bool create, QString* error)
{
    ConnectionSettings c;
    if (!o.sqliteFile.isEmpty()) {
        const QFileInfo fi(o.sqliteFile);
        // Without create, a missing SQLite file is an error; with create, its folder is made and
        // the file is left for open() to create.
        if (!create && !fi.exists()) {
            *error = QStringLiteral("帐套文件不存在：%1").arg(o.sqliteFile);
            return nullptr;
        }
        if (create) QDir().mkpath(fi.absolutePath());
        c = ConnectionSettings::sqlite(fi.absoluteFilePath());
    } else {
        c = ConnectionSettings::fromConninfo(o.pgConninfo, error);
        // An empty database name ends here with null; the message is whatever fromConninfo left in
        // error.
        if (c.database.isEmpty()) return nullptr;
    }
    auto db = std::make_unique<Database>(c);
    QString openError;
    if (db->open(&openError)) return db;
    // Only init on PostgreSQL tries to create a missing database; every other failure goes
    // straight to the error below.
    if (create && c.backend == Backend::PostgreSQL) {
        // The database may not exist yet: create it from the server's maintenance database.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
        if (!plainName.match(c.database).hasMatch()) {
            *error = QStringLiteral("数据库名只能由字母、数字和下划线组成：%1").arg(c.database);
            return nullptr;
        }
        ConnectionSettings admin = c;
        admin.database = QStringLiteral("postgres");
        {
            Database server(admin);
            if (server.open(&openError)) {
                try {
                    server.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(c.database));
                } catch (const DbError& e) {
                    openError = e.message();
                }
            }
        }
        db = std::make_unique<Database>(c);
        if (db->open(&openError)) return db;
    }
    *error = QStringLiteral("无法打开帐套 %1：%2").arg(c.describe(), openError);
    return nullptr;
}

QString accountSetFolder() { return SystemIni::dataFolder(); }

bool writeIni(const QString& iniPath, const ConnectionSettings& c, QString* error)
{
    SystemIni ini = SystemIni::read(iniPath);
    if (c.backend == Backend::SQLite) {
        ini.driver = QStringLiteral("SQLite");
        const QDir iniDir = QFileInfo(iniPath).absoluteDir();
        const QString relative = iniDir.relativeFilePath(c.database);
        // The path is stored relative to the ini's folder unless it would climb out of it, e.g.
        // "data/x.db" stays relative while "../b/x.db" is replaced by the absolute path.
        ini.databaseName = relative.startsWith(QLatin1String("..")) ? QFileInfo(c.database).absoluteFilePath() : relative;
        ini.serverName = QStringLiteral(".");
        ini.port = 0;
        ini.userNameGiven = false;
    } else {
        ini.driver = QStringLiteral("PostgreSQL");
        ini.databaseName = c.database;
        // An empty host is written as ".".
        ini.serverName = c.host.isEmpty() ? QStringLiteral(".") : c.host;
        ini.port = c.port;
        ini.userNameGiven = !c.user.isEmpty();
        ini.userName = c.user;
    }
    return ini.writeConnection(error);
}

void seedTemplates(Database& db) { AppStart::seedTemplates(db); }

namespace {
// Answers every question with Yes and keeps quiet: demo bills are saved without a window.
class DemoPrompt : public Prompt {
public:
    // Yes-or-no questions get Yes; every other prompt gets Ok.
    Answer show(const QString&, const QString&, Icon, Buttons buttons) override { return buttons == YesNoButtons ? Yes : Ok; }
};
} // namespace

// Fills the base demo data, then runs every registered demo step on a data module logged in as
// admin with user and role "1".
void fillDemo(Database& db, const QString& userPassword)
{
    DemoData::fill(db, userPassword);
    // The subsystems' demo bills go through their own routines, on a data module of their own.
    auto conn = std::make_unique<Database>(db.settings());
    // If the second connection does not open, the demo steps are skipped after DemoData::fill has
    // run.
    if (!conn->open()) return;
    const bool hadDM = DM != nullptr;
    // A data module is created only when none exists, and only then destroyed at the end; with an
    // existing module the steps run on it and the new connection is released at return.
    if (!hadDM) TDM::createFor(std::move(conn));
    DM->CurUserID = QStringLiteral("1");
    DM->CurRoleID = QStringLiteral("1");
    DM->CurUserName = QStringLiteral("admin");
    DM->LoadCompany();
    // The window's own prompt comes back afterwards (the setup window still has to speak).
    Prompt* before = &Prompt::current();
    DemoPrompt quiet;
    Prompt::install(&quiet);
    for (const DemoStep& step : DemoSteps::all()) step.run();
    Prompt::install(before);
    if (!hadDM) TDM::destroy();
}

// Schema and admin password first, then print templates, then the optional demo data, which needs
// both.
void initialise(Database& db, const QString& adminPassword, bool demo)
{
    AccountSet::createOrUpgrade(db, adminPassword);
    seedTemplates(db);
    if (demo) fillDemo(db, adminPassword);
}

namespace {

// A long command's steps on one terminal line ("[ 3/40] 重算 C_Stock.FAmount"), rewritten in
// place; nothing when standard error is not a terminal (scripts, logs).
StepProgress terminalProgress(QTextStream& err)
{
    // An empty function is returned when standard error is not a terminal; callers pass it along
    // as no progress.
    if (!isatty(STDERR_FILENO)) return {};
    return [&err](int done, int total, const QString& what) {
        // done is padded to total's digit count, e.g. total 40 shows "[ 3/40]".
        const int width = int(QString::number(total).size());
        // "\r\x1b[K" returns to the start of the line and clears it; an empty what ends the line.
        err << QStringLiteral("\r\x1b[K[%1/%2] %3").arg(done, width).arg(total).arg(what);
        if (what.isEmpty()) err << '\n';
        err.flush();
    };
}

// A backup's or restore's steps on the terminal's line; the line ends when the work does.
BackupRestore::Progress terminalSteps(QTextStream& err)
{
    const StepProgress line = terminalProgress(err);
    if (!line) return {};
    // Byte or step counts are narrowed from qint64 to int for the line; the second member is left
    // empty.
    return {[line](qint64 done, qint64 total, const QString& what) { line(int(done), int(total), what); }, {}};
}

void endSteps(QTextStream& err)
{
    // Clears the progress line so the following message starts on a clean line.
    if (isatty(STDERR_FILENO)) err << QStringLiteral("\r\x1b[K") << Qt::flush;
}

QString askPassword(QTextStream& out)
{
    out << QStringLiteral("请输入管理员 admin 的密码：") << Qt::flush;
    // Reads one line from standard input and returns it as typed.
    QTextStream in(stdin);
    return in.readLine();
}

} // namespace

namespace {

int copyToServer(const Options& o, QTextStream& out, QTextStream& err)
{
    // The source keeps only the SQLite file and the target only the server, so openTarget sees one
    // account set each.
    Options source = o;
    source.pgConninfo.clear();
    Options target = o;
    target.sqliteFile.clear();
    QString error;
    std::unique_ptr<Database> from = openTarget(source, false, &error);
    if (!from) {
        err << error << '\n';
        return 2;
    }
    // The target is opened with create, so a missing server database is made first.
    std::unique_ptr<Database> to = openTarget(target, true, &error);
    if (!to) {
        err << error << '\n';
        return 2;
    }
    out << QStringLiteral("正在把 %1 复制到 %2 ……").arg(from->settings().describe(), to->settings().describe()) << '\n' << Qt::flush;
    // Only tables that held rows are listed.
    const QStringList problems = AccountSetCopy::copy(*from, *to, [&](const QString& table, qint64 rows) {
        if (rows > 0) out << QStringLiteral("  %1：%2 行").arg(table).arg(rows) << '\n' << Qt::flush;
    });
    if (!problems.isEmpty()) {
        for (const QString& p : problems) err << p << '\n';
        return 1;
    }
    out << QStringLiteral("复制完成，帐套检查通过：每张表的行数一致，结存数据与重算一致。") << '\n';
    // system.ini is pointed at the server copy, not the source file.
    if (!o.iniPath.isEmpty()) {
        if (!writeIni(o.iniPath, to->settings(), &error)) {
            err << error << '\n';
            return 2;
        }
        out << QStringLiteral("已写入 %1").arg(o.iniPath) << '\n';
    }
    return 0;
}

} // namespace

int run(const Options& o, QTextStream& out, QTextStream& err)
{
    if (o.verb == QLatin1String("help") || o.verb.isEmpty()) {
        out << usage();
        return 0;
    }
    QString error;
    if (o.verb == QLatin1String("copy")) return copyToServer(o, out, err);
    const bool create = o.verb == QLatin1String("init");
    std::unique_ptr<Database> db = openTarget(o, create, &error);
    if (!db) {
        err << error << '\n';
        return 2;
    }
    try {
        SchemaManager sm(*db);
        if (o.verb == QLatin1String("init")) {
            // A stored version above 0 means an account set is already there.
            if (sm.storedVersion() > 0) {
                err << QStringLiteral("此处已有帐套；升级请用 upgrade。") << '\n';
                return 1;
            }
            const QString pw = o.adminPasswordGiven ? o.adminPassword : askPassword(out);
            initialise(*db, pw, o.demo);
            out << QStringLiteral("帐套已建立：%1").arg(db->settings().describe()) << '\n';
        } else if (sm.storedVersion() == 0) {
            err << QStringLiteral("这里还没有帐套；请先用 init 新建。") << '\n';
            return 1;
        } else if (o.verb == QLatin1String("upgrade")) {
            // An older account set is backed up first; the upgrade is one transaction.
            const AccountSetUpgrade::Result r =
                AccountSetUpgrade::upgradeWithBackup(*db, QDir(SystemIni::dataFolder()).filePath(QStringLiteral("backups")));
            if (!r.ok) {
                err << r.error << '\n';
                return 1;
            }
            // Called without a password after the upgrade; the templates are seeded again as well.
            AccountSet::createOrUpgrade(*db);
            seedTemplates(*db);
            // An empty backup file means no upgrade was needed.
            if (r.backupFile.isEmpty()) out << QStringLiteral("帐套已是本程序的版本。") << '\n';
            else out << QStringLiteral("帐套已从版本 %1 升级到 %2；升级前的备份：%3").arg(r.from).arg(Schema::kVersion).arg(r.backupFile) << '\n';
        } else if (o.verb == QLatin1String("demo")) {
            fillDemo(*db, o.adminPasswordGiven ? o.adminPassword : askPassword(out));
            out << QStringLiteral("演示数据已加入。") << '\n';
        } else if (o.verb == QLatin1String("password")) {
            AccountSet::createOrUpgrade(*db, o.adminPasswordGiven ? o.adminPassword : askPassword(out));
            out << QStringLiteral("管理员密码已重设。") << '\n';
        } else if (o.verb == QLatin1String("rebuild")) {
            AccountSet::rebuild(*db, terminalProgress(err));
            out << QStringLiteral("结存数据已按单据重算。") << '\n';
        } else if (o.verb == QLatin1String("backup")) {
            QString why;
            const bool ok = BackupRestore::backup(*db, o.file, &why, terminalSteps(err));
            // The progress line is cleared whether or not the backup succeeded, before any
            // message.
            endSteps(err);
            if (!ok) {
                err << QStringLiteral("备份失败！%1").arg(why) << '\n';
                return 1;
            }
            out << QStringLiteral("备份成功！备份文件：%1").arg(o.file) << '\n';
        } else if (o.verb == QLatin1String("restore")) {
            QString why;
            const QStringList others = AccountSetUsers::others(*db);
            // On SQLite other users only get a notice; on a server, --end-others decides through
            // endOtherSessions.
            if (!others.isEmpty() && db->dialect().isSQLite())
                out << QStringLiteral("另有 %1 个程序正在使用此帐套；恢复后它们会提示重新登录。").arg(others.size()) << '\n';
            BackupRestore::RestoreOptions options;
            options.endOtherSessions = o.endOthers;
            options.progress = terminalSteps(err);
            const bool ok = BackupRestore::restore(*db, o.file, &why, options);
            endSteps(err);
            if (!ok) {
                err << QStringLiteral("数据恢复失败！%1").arg(why) << '\n';
                return 1;
            }
            out << QStringLiteral("数据恢复成功！") << '\n';
        } else if (o.verb == QLatin1String("check")) {
            const QStringList problems = AccountSet::check(*db, terminalProgress(err));
            for (const QString& p : problems) out << p << '\n';
            // Problems are listed on standard output and give exit code 1.
            if (!problems.isEmpty()) return 1;
            out << QStringLiteral("帐套完整，结存数据与重算一致。") << '\n';
        }
    } catch (const DbError& e) {
        // Any database error during a verb gives exit code 2 and skips writing system.ini.
        err << QStringLiteral("数据库错误：%1").arg(e.message()) << '\n';
        return 2;
    }
    // Reached only after the verb succeeded, since every failure above returns first.
    if (!o.iniPath.isEmpty()) {
        if (!writeIni(o.iniPath, db->settings(), &error)) {
            err << error << '\n';
            return 2;
        }
        out << QStringLiteral("已写入 %1").arg(o.iniPath) << '\n';
    }
    return 0;
}

} // namespace SetupCommands
