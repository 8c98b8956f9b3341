#pragma once
#include <QString>

class QFileDialog;
class QWidget;

// Every file dialog of the system is built here. The dialogs never read the files they list:
// icons and types come from the name alone (an open-and-close of an account set's database,
// -wal or -shm file would drop SQLite's locks of this process). They are Qt's own dialogs,
// never the desktop's, and start in the user's documents folder unless told otherwise.
namespace FileDialogs {

// The user's documents folder (home when there is none).
QString documentsFolder();

// A Qt file dialog with the name-only icon provider; `startDir` empty means documents.
QFileDialog* create(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter);

// A file to write; `suggested` is a file name (placed in `startDir`) or a full path. Asks before
// overwriting unless `confirmOverwrite` is false. Empty when cancelled.
QString saveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                 const QString& startDir = QString(), bool confirmOverwrite = true);

// An existing file to read. Empty when cancelled.
QString openFile(QWidget* parent, const QString& caption, const QString& filter, const QString& startDir = QString());

} // namespace FileDialogs
