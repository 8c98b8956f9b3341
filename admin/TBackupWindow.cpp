/*
 * Implements the backup and restore dialogs and runs their work through LongWork, off the window's
 * thread. A backup writes the chosen file; a restore first verifies the file, then asks for
 * confirmation (naming the other programs on the account set), then replaces the data. Each run
 * reconnects the LongWork cancelled signal for that run. Results and cancellations are handled
 * through afterWork, queued so messages appear after the strip and buttons are restored. On a
 * cancel, the file's modification time (backup) or the restore stamp (restore) shows whether the
 * work had already finished.
 */
#include "admin/TBackupWindow.h"

#include "admin/AdminHooks.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/AccountSetUsers.h"
#include "database/BackupRestore.h"
#include "frameworks/LongWork.h"
#include "frameworks/LongWorkBar.h"
#include "frameworks/RestoreWatch.h"
#include "frameworks/WindowRegistry.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Registers both subclasses under their window names so the registry can create them by name.
QARVO_REGISTER_WINDOW(TfrmDataBackUp, "frmDataBackUp")
QARVO_REGISTER_WINDOW(TfrmDataRestore, "frmDataRestore")

namespace {
const QString kTip = QStringLiteral("提示");

// The runner's progress and 取消 as the backup and restore routines ask for them.
BackupRestore::Progress progressOf(LongWork::Context& c)
{
    // A progress report that throws Cancelled is swallowed here, so the backup and restore
    // routines are not interrupted by an exception; they see the cancel through the second
    // callback, which polls c.cancelled().
    return {[&c](qint64 done, qint64 total, const QString& what) {
                try {
                    c.progress(done, total, what);
                } catch (const LongWork::Cancelled&) {
                    // seen by `stopped` at once
                }
            },
            [&c] { return c.cancelled(); }};
}
} // namespace

TBackupWindow::TBackupWindow(Mode mode, QWidget* owner) : QDialog(owner), m_mode(mode)
{
    const bool backup = mode == Backup;
    setObjectName(backup ? QStringLiteral("frmDataBackUp") : QStringLiteral("frmDataRestore"));
    setWindowTitle(backup ? QStringLiteral("数据备份") : QStringLiteral("数据恢复"));
    setMinimumSize(480, 250);
    auto* lay = new QVBoxLayout(this);
    auto* note = new QLabel(backup ? QStringLiteral("说明：请经常备份数据，并把备份文件另存到其他电脑或移动硬盘上。"
                                                    "备份时最好没有其他人使用本系统。备份文件经过检查确认完好后才算备份成功。")
                                   : QStringLiteral("说明：恢复数据将用备份文件中的数据替换当前帐套的全部数据。"
                                                    "恢复前先检查备份文件；恢复后的帐套检查通过才替换，否则当前数据保持不变。"
                                                    "恢复时请其他人退出本系统。"),
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#1a4f8b;"));
    lay->addWidget(note);
    auto* form = new QFormLayout;
    // With no data module the box is empty.
    cxDataBase = new QLineEdit(DM ? DM->CurDatabaseName : QString(), this);
    cxDataBase->setObjectName(QStringLiteral("cxDataBase"));
    cxDataBase->setReadOnly(true);
    form->addRow(backup ? QStringLiteral("备份帐套名：") : QStringLiteral("恢复帐套名："), cxDataBase);
    auto* fileRow = new QHBoxLayout;
    cxFileName = new QLineEdit(this);
    cxFileName->setObjectName(QStringLiteral("cxFileName"));
    cxFileName->setReadOnly(true);
    btnFile = new QPushButton(QStringLiteral("..."), this);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    btnFile->setMaximumWidth(32);
    btnFile->setAutoDefault(false);
    fileRow->addWidget(cxFileName, 1);
    fileRow->addWidget(btnFile);
    form->addRow(backup ? QStringLiteral("备份文件名：") : QStringLiteral("恢复文件名："), fileRow);
    lay->addLayout(form);
    lay->addStretch(1);
    work = new LongWork(this);
    workBar = new LongWorkBar(work, this);
    workBar->setStartText(backup ? QStringLiteral("正在备份…") : QStringLiteral("正在检查备份文件…"));
    lay->addWidget(workBar);
    // However the work ends (finished, failed or cancelled), the buttons come back.
    connect(work, &LongWork::ended, this, [this] { setWorking(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnRun = new QPushButton(backup ? QStringLiteral("备份") : QStringLiteral("恢复"), this);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnRun->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnRun);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    connect(btnFile, &QPushButton::clicked, this, &TBackupWindow::btnFileClick);
    connect(btnRun, &QPushButton::clicked, this, &TBackupWindow::btnRunClick);
    // Cancel goes through reject, which is overridden to stop running work instead of closing.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TBackupWindow::btnFileClick()
{
    // The hook returns the file chooser; the second argument tells it whether this is a save
    // (backup) or an open (restore).
    QString file = AdminHooks::chooseBackupFile()(this, m_mode == Backup);
    if (file.isEmpty()) return;
    // A bare name gets the default extension: "D:/bak/shop" becomes "D:/bak/shop.cxbak", while
    // "shop.db" is kept as it is.
    if (m_mode == Backup && QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".cxbak");
    cxFileName->setText(file);
}

void TBackupWindow::btnRunClick()
{
    if (m_mode == Backup) runBackup();
    else runRestore();
}

void TBackupWindow::runBackup()
{
    const QString file = cxFileName->text();
    if (file.isEmpty()) {
        Prompt::current().show(kTip, QStringLiteral("选择备份路径及文件名！"), Prompt::Warning, Prompt::OkButton);
        return;
    }
    Database& db = DM->AdoConn();
    // For SQLite the backup must not overwrite the live account-set file itself; paths are
    // compared in absolute form and without regard to case.
    if (db.dialect().isSQLite()
        && QFileInfo(file).absoluteFilePath().compare(QFileInfo(db.settings().database).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
        Prompt::hint(QStringLiteral("请修改备份文件名或路径，再备份。"));
        return;
    }
    if (QFileInfo::exists(file)
        && Prompt::current().show(kTip, QStringLiteral("是否覆盖原来的文件？"), Prompt::Question, Prompt::YesNoButtons) != Prompt::Yes)
        return;
    // One second earlier than now, so a file written in the same second as the start still counts
    // as written by this run in the cancel check below.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    auto succeeded = [this, file] {
        Prompt::current().show(kTip, QStringLiteral("备份成功！\n备份文件：") + file, Prompt::Information, Prompt::OkButton);
        accept();
    };
    setWorking(true);
    // Drops the handler left by an earlier run, so one cancel does not trigger several stale
    // handlers.
    disconnect(work, &LongWork::cancelled, this, nullptr);
    connect(work, &LongWork::cancelled, this, [this, file, started, succeeded] {
        afterWork([file, started, succeeded] {
            // Asked after the file was already in place: it is a whole, checked backup.
            const QFileInfo written(file);
            if (written.exists() && written.lastModified() >= started) succeeded();
            else Prompt::hint(QStringLiteral("备份已取消，没有写入备份文件。"));
        });
    });
    work->start(
        [file](LongWork::Context& c) {
            QString error;
            const bool ok = BackupRestore::backup(c.db(), file, &error, progressOf(c));
            // Lets a cancel asked for during the backup end the work through the cancelled handler
            // rather than returning a result.
            c.checkCancel();
            // An empty string means success; otherwise it carries the routine's error text.
            return QVariant(ok ? QString() : error);
        },
        [this, succeeded](const QVariant& result) {
            afterWork([error = result.toString(), succeeded] {
                if (error.isEmpty()) succeeded();
                else Prompt::current().show(kTip, QStringLiteral("备份失败！\n") + error, Prompt::Critical, Prompt::OkButton);
            });
        });
}

void TBackupWindow::runRestore()
{
    const QString file = cxFileName->text();
    if (file.isEmpty()) {
        Prompt::current().show(kTip, QStringLiteral("选择恢复文件名！"), Prompt::Warning, Prompt::OkButton);
        return;
    }
    if (!QFileInfo::exists(file)) {
        Prompt::current().show(kTip, QStringLiteral("找不到要恢复文件，请重新选择！"), Prompt::Warning, Prompt::OkButton);
        return;
    }
    // The file is checked first (a large one takes a while), then the question is asked.
    setWorking(true);
    disconnect(work, &LongWork::cancelled, this, nullptr);
    connect(work, &LongWork::cancelled, this, [this] {
        afterWork([] { Prompt::hint(QStringLiteral("已取消，帐套保持原样。")); });
    });
    // The settings are copied here, on the window's thread, and passed to the worker by value.
    const ConnectionSettings target = DM->AdoConn().settings();
    work->start(
        [file, target](LongWork::Context& c) {
            QString error;
            // Only checks the file against the current account set's connection; nothing is
            // replaced at this stage.
            const bool sound = BackupRestore::verify(target, file, &error);
            c.checkCancel();
            return QVariant(sound ? QString() : error);
        },
        [this, file](const QVariant& result) {
            afterWork([this, file, error = result.toString()] {
                // Only a sound file leads to the confirmation question and the actual restore.
                if (error.isEmpty()) restoreChecked(file);
                else Prompt::current().show(kTip, QStringLiteral("数据恢复失败！\n") + error, Prompt::Critical, Prompt::OkButton);
            });
        });
}

void TBackupWindow::restoreChecked(const QString& file)
{
    Database& db = DM->AdoConn();
    // The other programs on the account set: named in the question; on PostgreSQL their
    // sessions end before the restore, on SQLite they go on and are asked to log in again.
    QStringList others;
    // If the user list cannot be read, the question is asked without naming anyone.
    try {
        others = AccountSetUsers::others(db);
    } catch (const DbError&) {
    }
    QString question = QStringLiteral("恢复数据，将导致现有数据被覆盖。是否恢复数据?");
    if (!others.isEmpty()) {
        const QString who = QStringLiteral("另有 %1 个程序正在使用此帐套：\n%2\n").arg(others.size()).arg(others.join('\n'));
        question = who
            + (db.dialect().isSQLite() ? QStringLiteral("恢复后它们会提示“帐套已恢复，请重新登录。”\n")
                                       : QStringLiteral("恢复前将结束它们的连接，恢复后它们需要重新登录。\n"))
            + question;
    }
    if (!Prompt::ask(QStringLiteral("系统信息"), question)) return;
    // Remembered so the cancel handler can tell whether the restore had already replaced the data
    // when the cancel arrived.
    m_stampBefore = BackupRestore::restoreStamp(db);
    setWorking(true);
    disconnect(work, &LongWork::cancelled, this, nullptr);
    connect(work, &LongWork::cancelled, this, [this] {
        afterWork([this] {
            // Asked after the restored data were in place: the restore is done.
            if (BackupRestore::restoreStamp(DM->AdoConn()) != m_stampBefore) restored();
            else Prompt::hint(QStringLiteral("恢复已取消，帐套保持原样。"));
        });
    });
    work->start(
        [file](LongWork::Context& c) {
            BackupRestore::RestoreOptions options;
            // Set for both dialects; only the wording of the question above differs between SQLite
            // and PostgreSQL.
            options.endOtherSessions = true;
            options.progress = progressOf(c);
            QString error;
            const bool ok = BackupRestore::restore(c.db(), file, &error, options);
            c.checkCancel();
            return QVariant(ok ? QString() : error);
        },
        [this](const QVariant& result) {
            afterWork([this, error = result.toString()] {
                // Failed: the current data are still in place and the program goes on.
                if (error.isEmpty()) restored();
                else Prompt::current().show(kTip, QStringLiteral("数据恢复失败！\n") + error, Prompt::Critical, Prompt::OkButton);
            });
        });
}

// Called after a restore that completed, whether it finished normally or was cancelled too late to
// stop. The dialog closes before the restart hook runs.
void TBackupWindow::restored()
{
    // This program's own restore: its next click is not a stranger's.
    RestoreWatch::resync();
    Prompt::current().show(kTip, QStringLiteral("数据恢复成功！请重启软件！"), Prompt::Information, Prompt::OkButton);
    accept();
    AdminHooks::restartProgram()();
}

// Running later in the event loop means the LongWork ended handler has already re-enabled the
// buttons.
void TBackupWindow::afterWork(std::function<void()> fn)
{
    // Queued: the strip has gone and the buttons are back before a message shows.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// While working, the run and file buttons are disabled and the window's own 取消 is hidden.
void TBackupWindow::setWorking(bool on)
{
    btnRun->setEnabled(!on);
    btnFile->setEnabled(!on);
    btnCancel->setVisible(!on);
}

// Closing the window while its work runs stops the work, as "取消" does.
void TBackupWindow::reject()
{
    // Escape or the close box during work asks the work to stop; the dialog stays open until the
    // work ends.
    if (work->isRunning()) {
        work->cancel();
        return;
    }
    QDialog::reject();
}
