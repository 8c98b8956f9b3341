#pragma once
#include <QList>
#include <QString>
#include <functional>

class DataGrid;

// Writes the grids to a spreadsheet workbook: one sheet per grid, named after the grid's
// object name; the visible columns' titles in row 1 and the rows in the order shown below
// them. Numbers stay numbers (in the column's display format), everything else is the text
// the grid shows. False, with the reason, when the file cannot be written.
bool WriteGridsToXlsx(const QList<DataGrid*>& grids, const QString& path, QString* error = nullptr);

// Writes the grids to a temporary workbook and opens it with the desktop's program for
// spreadsheets; where none can open it, offers to save it elsewhere. Busy cursor meanwhile.
void ExportGridsToExcel(const QList<DataGrid*>& grids);

// Opens a written workbook; false when nothing can. Tests replace it.
extern std::function<bool(const QString& path)> openExportedWorkbook;
// Asks where to keep a workbook nothing could open; empty when the user declines.
extern std::function<QString(const QString& suggestedName)> askExportSavePath;
