/*
 * Holds the desktop calls the maintenance windows make: asking for a typed text, restarting the
 * program and choosing a backup file. Each is a function-local static std::function returned by
 * reference, so a test can assign a replacement that later calls then use. The defaults use
 * QInputDialog, QProcess and FileDialogs.
 */
#include "admin/AdminHooks.h"

#include "printing/FileDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QProcess>

namespace AdminHooks {

const QString kBackupFilter = QStringLiteral("澄序数据备份文件(*.cxbak)");

std::function<QString(QWidget*, const QString&, const QString&)>& askText()
{
    static std::function<QString(QWidget*, const QString&, const QString&)> f =
        [](QWidget* owner, const QString& caption, const QString& label) {
            bool ok = false;
            const QString text = QInputDialog::getText(owner, caption, label, QLineEdit::Normal, QString(), &ok);
            // Cancelling and confirming an empty text both give an empty string.
            return ok ? text : QString();
        };
    return f;
}

std::function<void()>& restartProgram()
{
    static std::function<void()> f = [] {
        // The arguments minus the program name are passed to the new process unchanged.
        const QStringList args = QCoreApplication::arguments().mid(1);
        QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
        // The running program exits with 0 once the detached copy has been started.
        QCoreApplication::exit(0);
    };
    return f;
}

std::function<QString(QWidget*, bool)>& chooseBackupFile()
{
    static std::function<QString(QWidget*, bool)> f = [](QWidget* owner, bool save) {
        // The overwrite question is the window's own.
        return save ? FileDialogs::saveFile(owner, QStringLiteral("数据备份"), QStringLiteral("备份.cxbak"), kBackupFilter,
                                            QString(), false)
                    : FileDialogs::openFile(owner, QStringLiteral("数据恢复"), kBackupFilter);
    };
    return f;
}

} // namespace AdminHooks
