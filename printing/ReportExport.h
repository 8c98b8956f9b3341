#pragma once
#include "printing/ReportEngine.h"

// The printed texts of a prepared report as a worksheet: one row per printed line, one column
// per text position; amounts go in as numbers. Page headers and footers are left out.
namespace ReportExport {
bool toXlsx(const PreparedReport& report, const QString& path, QString* error = nullptr);

struct Cell {
    int row = 0, column = 0;
    QString text;
};
// The cells toXlsx writes, and the column widths in mm.
QList<Cell> cells(const PreparedReport& report, QList<double>* columnWidths = nullptr);
} // namespace ReportExport
