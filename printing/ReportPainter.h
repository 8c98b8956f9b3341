#pragma once
#include "printing/ReportEngine.h"

#include <QFont>
#include <QImage>

class QPainter;
class QPrinter;

// Draws prepared pages through QPainter: on the preview, a printer, a PDF file or an image.
namespace ReportPainter {
QFont qfont(const ReportFont& f);
// Horizontal padding inside a text box, mm.
constexpr double kTextPadding = 0.5;

// Draws one page with its top-left corner at `origin` (device pixels), `pxPerMM` pixels a mm.
void paintPage(QPainter& painter, const PreparedReport& report, int page, double pxPerMM, QPointF origin = {});
// The page as an image at `dpi` (white paper).
QImage renderPage(const PreparedReport& report, int page, double dpi);
bool exportPdf(const PreparedReport& report, const QString& path, QString* error = nullptr);
// Prints pages [fromPage, toPage] (1-based; 0 = all) on a printer that is set up; copies are
// made by the driver when it can, else page by page here (collated or not).
bool print(const PreparedReport& report, QPrinter& printer, int copies, bool collate, int fromPage = 0, int toPage = 0);
// Gives the printer the report's paper: custom size, orientation, no margins, bin.
void setUpPrinter(const PreparedReport& report, QPrinter& printer);
} // namespace ReportPainter
