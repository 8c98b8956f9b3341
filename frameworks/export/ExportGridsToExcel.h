#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>

class DataGrid;

// A sheet as written: its columns and its rows' cells (a double for a number, the shown
// text otherwise, null for an empty cell). Taken from a grid on the grid's thread, written
// on any.
struct XlsxSheet {
    struct Column {
        QString caption;
        double width = 10;
        QString format; // the column's display format ("" for text)
        bool checkBox = false;
    };
    QString name;
    QList<Column> columns;
    QList<QVariantList> rows;

    // The grid's visible columns, the sheet named after the grid (unique among `used`).
    XlsxSheet(DataGrid* grid, int n, QSet<QString>& used);
    // Copies up to `count` of the grid's rows from `from` on; the number copied.
    int take(DataGrid* grid, int from, int count);

private:
    QList<int> m_source; // the grid's column of each sheet column
};

// Writes the sheets; `progress` (rows written, total) may stop it by answering false, and the
// file is then removed. False, with the reason, when the file cannot be written.
bool WriteSheetsToXlsx(const QList<XlsxSheet>& sheets, const QString& path, QString* error = nullptr,
                       const std::function<bool(qint64 done, qint64 total)>& progress = {});

// Writes the grids to a spreadsheet workbook: one sheet per grid, named after the grid's
// object name; the visible columns' titles in row 1 and the rows in the order shown below
// them. Numbers stay numbers (in the column's display format), everything else is the text
// the grid shows. False, with the reason, when the file cannot be written.
bool WriteGridsToXlsx(const QList<DataGrid*>& grids, const QString& path, QString* error = nullptr);

// Writes the grids to a temporary workbook and opens it with the desktop's program for
// spreadsheets; where none can open it, offers to save it elsewhere. The rows are copied a
// slice at a time between the window's events and written off its thread, with a progress
// window and "取消" when it takes a moment; the call returns at once.
void ExportGridsToExcel(const QList<DataGrid*>& grids);
// Waits until every export started has ended (tests); false on timeout.
bool waitForExports(int ms = 30000);

// Opens a written workbook; false when nothing can. Tests replace it.
extern std::function<bool(const QString& path)> openExportedWorkbook;
// Asks where to keep a workbook nothing could open; empty when the user declines.
extern std::function<QString(const QString& suggestedName)> askExportSavePath;
