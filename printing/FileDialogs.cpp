/*
 * Builds every Qt file dialog of the program through create(), which forces Qt's own dialog over
 * the desktop's and installs one shared provider that takes icons and type names from the file
 * name alone, so listing a folder never opens the listed files. saveFile and openFile set the
 * dialog's mode and run it through chosen(), which blocks in exec, takes the first selected path
 * and deletes the dialog, giving an empty string on cancel.
 */
#include "printing/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Decides icon and type from the name: a folder or a file, the type from the suffix. The
// default provider opens every listed file to guess its type.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    // Declared here next to the per-file overload because overriding one overload hides the other
    // by name; it forwards unchanged.
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        // Only a drive, folder or generic file icon is ever returned, so no file has to be opened
        // to pick one.
        if (info.isRoot()) return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return QStringLiteral("文件夹");
        const QString suffix = info.suffix();
        // Example: "book.xlsx" shows as "XLSX 文件", and a name with no suffix shows as "文件".
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
    }
};

// A function-local static, so the provider handed to each dialog lives for the whole program run
// and outlives every dialog.
NameOnlyIconProvider* provider()
{
    static NameOnlyIconProvider p;
    return &p;
}

QString chosen(QFileDialog* dlg)
{
    // An accepted dialog with no selection counts as a cancel.
    const bool ok = dlg->exec() == QDialog::Accepted && !dlg->selectedFiles().isEmpty();
    const QString file = ok ? dlg->selectedFiles().constFirst() : QString();
    // The dialog is deleted here, so a dialog from create() must either pass through chosen() or
    // be deleted by its caller.
    delete dlg;
    return file;
}

} // namespace

namespace FileDialogs {

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used only when it is known and can be created; mkpath also succeeds
    // when the folder already exists.
    if (!docs.isEmpty() && QDir().mkpath(docs)) return docs;
    return QDir::homePath();
}

QFileDialog* create(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter)
{
    // Set before the first dialog exists: a desktop's own dialog would list files its own way.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto* dlg = new QFileDialog(parent, caption, startDir.isEmpty() ? documentsFolder() : startDir, filter);
    dlg->setOption(QFileDialog::DontUseNativeDialog, true);
    dlg->setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
    dlg->setIconProvider(provider());
    return dlg;
}

QString saveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                 const QString& startDir, bool confirmOverwrite)
{
    const QFileInfo hint(suggested);
    // An absolute suggestion starts in its own folder and startDir is ignored; a bare name keeps
    // startDir.
    const QString dir = hint.isAbsolute() ? hint.absolutePath() : startDir;
    QFileDialog* dlg = create(parent, caption, dir, filter);
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    dlg->setFileMode(QFileDialog::AnyFile);
    dlg->setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    // The first "*.ext" in the filter gives the default suffix: with "表格 (*.xlsx *.xls)", a typed
    // name "book" is saved as "book.xlsx".
    static const QRegularExpression firstSuffix(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch m = firstSuffix.match(filter);
    if (m.hasMatch()) dlg->setDefaultSuffix(m.captured(1));
    // Only the name part is preselected; the folder already came from the start directory.
    if (!suggested.isEmpty()) dlg->selectFile(hint.fileName());
    return chosen(dlg);
}

QString openFile(QWidget* parent, const QString& caption, const QString& filter, const QString& startDir)
{
    QFileDialog* dlg = create(parent, caption, startDir, filter);
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    dlg->setFileMode(QFileDialog::ExistingFile);
    return chosen(dlg);
}

} // namespace FileDialogs
