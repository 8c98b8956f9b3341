#pragma once
#include "printing/ReportData.h"
#include "printing/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <optional>

// One thing to draw on a prepared page; positions in mm from the paper's top-left corner.
struct PreparedItem {
    enum Kind { Text, Line, Rect, Image, Chart };
    Kind kind = Text;
    QRectF rect;
    QString text;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor fill;
    int frame = 0;
    double lineWidth = 0.2;
    QImage image;          // pictures and barcodes
    bool keepAspect = true;
    bool pixelExact = false; // barcodes: no smoothing when scaled
    ChartKind chart = ChartKind::Bar;
    QStringList labels;    // chart categories
    QList<double> values;
    BandType band = BandType::MasterData; // the band it came from
};

struct PreparedPage {
    QList<PreparedItem> items;
    QStringList texts() const;
};

// A report laid out on pages, ready for the preview, a printer, a PDF file or an image.
struct PreparedReport {
    ReportPage page;
    QList<PreparedPage> pages;
    QSizeF pageSizeMM() const { return page.sizeMM(); }
};

// Lays a template out over the data. Fails (nothing and a Chinese reason) when the page has
// no room for a band.
namespace ReportEngine {
std::optional<PreparedReport> prepare(const ReportTemplate& tpl, const ReportData& data, QString* error = nullptr);
// Replaces auto-column bands by their columns for this data (the designer shows them so).
ReportTemplate expandAutoColumns(const ReportTemplate& tpl, const ReportData& data);
} // namespace ReportEngine
