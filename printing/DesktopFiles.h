#pragma once
#include <QString>

// Opening a written file (a workbook, a PDF, the help manual) with the desktop's program.
namespace DesktopFiles {

// Opens the file with the program the desktop names for its type; false when the desktop
// names none (no opener installed, or no program for that type).
bool open(const QString& path);

} // namespace DesktopFiles
