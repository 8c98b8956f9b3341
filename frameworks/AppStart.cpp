/*
 * Gets both programs to their login: prepare sets the Chinese locale, Qt's own translation, the
 * font, the money-to-upper report function and the message-box prompt, and must run first.
 * connectAndLogin then runs setup on a first start and upgrades an older account set before the
 * data module is created. It then shows the splash and the login. The upgrade's backup goes to the
 * data folder's "backups", and the default print templates are seeded only after a successful
 * upgrade.
 */
#include "frameworks/AppStart.h"

#include "core/SystemIni.h"
#include "database/AccountSetUpgrade.h"
#include "database/AccountSetUsers.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"
#include "frameworks/RestoreWatch.h"
#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"

#include "core/DataModule.h"
#include "core/HeapTuning.h"
#include "frameworks/MessageBoxPrompt.h"
#include "frameworks/LongWork.h"
#include "frameworks/TfrmLogin.h"
#include "frameworks/TfrmShow.h"
#include "frameworks/bill/TfrmUnStockAmount.h"
#include "core/MoneyToUpper.h"
#include "printing/ReportFunctions.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void AppStart::prepare(QApplication& app, const QString& title)
{
    HeapTuning::apply();
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(title);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* qt = new QTranslator(&app);
    // Qt's own texts (qtbase_ in Qt's translation folder) are installed only when that file loads;
    // otherwise Qt keeps its built-in texts.
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QFont f = QApplication::font();
    // The font families are tried in order, with the current family kept last as the fallback when
    // neither CJK family is installed.
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"), f.family()});
    f.setPointSize(9);
    QApplication::setFont(f);
    ReportFunctions::registerSmallToBig(MoneyToUpper);
    // Static, so the prompt Prompt::install points to lives for the whole program.
    static MessageBoxPrompt prompt;
    Prompt::install(&prompt);
}

namespace {

void tell(const QString& text, Prompt::Icon icon)
{
    Prompt::current().show(QStringLiteral("系统提示"), text, icon, Prompt::OkButton);
}

// The account set named by system.ini brought to this program's version: a backup first,
// then the upgrade. False (after saying why and what to do) when the program cannot go on.
bool upgradeIfOlder(const SystemIni& ini)
{
    const ConnectionSettings c = ini.connection();
    // Only a SQLite set is checked as a file; a missing one stops the start with a warning that
    // names the file.
    if (c.backend == Backend::SQLite && !QFileInfo::exists(c.database)) {
        tell(QStringLiteral("找不到帐套文件 %1。\n请用“帐套设置”重新选择帐套，或从备份恢复。").arg(c.database), Prompt::Warning);
        return false;
    }
    Database db(c);
    if (!db.open()) return true; // TDM::create says it in the shop's words
    int version = 0;
    try {
        version = SchemaManager(db).storedVersion();
    } catch (const DbError&) {
        // A stored version that cannot be read does not stop the start here; the following steps
        // meet the failure themselves.
        return true;
    }
    if (version == Schema::kVersion) return true;
    // An older set: the wait cursor stays on through the backup, the upgrade and the template
    // seeding, and is restored before any message is shown.
    if (version > 0 && version < Schema::kVersion) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const AccountSetUpgrade::Result r =
            AccountSetUpgrade::upgradeWithBackup(db, QDir(SystemIni::dataFolder()).filePath(QStringLiteral("backups")));
        if (r.ok) AppStart::seedTemplates(db);
        QApplication::restoreOverrideCursor();
        if (!r.ok) {
            tell(r.error, Prompt::Critical);
            return false;
        }
        tell(QStringLiteral("帐套已升级到本程序的版本（数据库版本 %1 → %2）。\n升级前的帐套已备份到：\n%3")
                 .arg(r.from)
                 .arg(Schema::kVersion)
                 .arg(r.backupFile),
             Prompt::Information);
        return true;
    }
    // Any other stored version, 0 or below or newer than this program, gets no backup folder; its
    // error text is shown as a warning and the start always ends.
    tell(AccountSetUpgrade::upgradeWithBackup(db, QString()).error, Prompt::Warning);
    return false;
}

} // namespace

// QProcess::execute gives -2 when the program cannot be started and -1 when it crashes, so both
// count as false, like any exit code other than 0.
std::function<bool()> AppStart::runSetup = [] {
    // The setup program beside this one; it writes the user's system.ini and ends with 0.
    const QString setup = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QarvoSetup"));
    return QProcess::execute(setup, {}) == 0;
};

void AppStart::seedTemplates(Database& db)
{
    QStringList keys;
    for (const WindowEntry& w : WindowRegistry::all()) keys << w.windowKey;
    // The front counter's window key is added to the registered ones, and duplicates are removed
    // so each key is handed over once.
    keys << QStringLiteral("frmPosSellMain");
    keys.removeDuplicates();
    DefaultTemplates::installAll(db, keys);
}

bool AppStart::connectAndLogin(const QString& title)
{
    // The first start: no account set yet, so the setup program offers the choices.
    if (SystemIni::read(SystemIni::defaultPath()).databaseName.trimmed().isEmpty()) {
        // An empty runSetup ends the first start as well. After setup, system.ini is read again,
        // and a still empty database name also ends the start.
        if (!runSetup || !runSetup()) return false;
        if (SystemIni::read(SystemIni::defaultPath()).databaseName.trimmed().isEmpty()) return false;
    }
    // Comes before TDM::create, so the data module connects to the set already at this program's
    // version.
    if (!upgradeIfOlder(SystemIni::read(SystemIni::defaultPath()))) return false;
    if (TDM::create() != TDM::ConnectResult::Connected) return false;
    AccountSetUsers::join(DM->AdoConn().settings());
    UnStockDetail::install();
    LongWork::warmUp(DM->AdoConn().settings());
    if (qEnvironmentVariableIsSet("QARVO_SMOKE_LOGIN")) {
        // Installation check: the program reached its login; it ends here.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("frmLogin")) {
                    std::printf("login dialog: %s\n", qPrintable(w->windowTitle()));
                    std::fflush(stdout);
                    w->close();
                }
        });
    } else {
        TfrmShow splash(title);
        splash.exec();
    }
    // A Login result below 3 counts as logged in. Only then is RestoreWatch started; otherwise the
    // data module is destroyed before returning false.
    if (Login(title) < 3) {
        RestoreWatch::start();
        return true;
    }
    TDM::destroy();
    return false;
}
