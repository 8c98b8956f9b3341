/*
 * Draws the items of prepared report pages through QPainter, turning item geometry kept in
 * millimetres into device pixels with one scale and origin per call. paintPage walks one page's
 * items in list order and hands each to the drawer for its kind. Text, image and chart drawers
 * save and restore painter state so their clips and render hints do not carry into the next item.
 * renderPage, exportPdf and print each take a pixels-per-mm factor from their device's resolution
 * and call paintPage for every page they output; print also works out the page order for copies.
 */
#include "printing/ReportPainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QtMath>

namespace {

const QColor kChartColors[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0xe1, 0x57, 0x59),
                               QColor(0x76, 0xb7, 0xb2), QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
                               QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7), QColor(0x9c, 0x75, 0x5f)};

// Colours repeat past the end of the table: with nine entries, index 9 gets the first colour
// again.
QColor chartColor(int i) { return kChartColors[i % int(std::size(kChartColors))]; }

// Converts millimetres to device pixels as origin + mm × k; with k = 600/25.4 ≈ 23.6, a point at
// 10 mm lies about 236 px from the origin.
class Mapper {
public:
    Mapper(double pxPerMM, QPointF origin) : k(pxPerMM), o(origin) {}
    double len(double mm) const { return mm * k; }
    QPointF pt(QPointF mm) const { return o + mm * k; }
    QRectF rect(const QRectF& mm) const { return QRectF(pt(mm.topLeft()), mm.size() * k); }
    double k;
    QPointF o;
};

QPen pen(const PreparedItem& it, const Mapper& m)
{
    QPen p(it.color);
    // Never thinner than half a pixel, so very thin lines given in mm still show at low
    // resolutions.
    p.setWidthF(std::max(m.len(it.lineWidth), 0.5));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void drawFrame(QPainter& p, const PreparedItem& it, const Mapper& m)
{
    // frame is a bit set; each side bit draws that edge alone, and zero draws no frame.
    if (!it.frame) return;
    p.setPen(pen(it, m));
    const QRectF r = m.rect(it.rect);
    if (it.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
    if (it.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
    if (it.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawText(QPainter& p, const PreparedItem& it, const Mapper& m)
{
    const QRectF r = m.rect(it.rect);
    // The fill goes first so the text stays on top of it.
    if (it.fill.isValid()) p.fillRect(r, it.fill);
    p.save();
    // The clip keeps long text inside the box; the frame is drawn after restore so its lines on
    // the box edge are not cut in half by the clip.
    p.setClipRect(r);
    p.setFont(ReportPainter::qfont(it.font));
    p.setPen(it.color);
    // Padding is applied only left and right; the vertical position comes from the alignment
    // flags.
    const QRectF inner = r.adjusted(m.len(ReportPainter::kTextPadding), 0, -m.len(ReportPainter::kTextPadding), 0);
    int flags = int(it.align);
    if (it.wordWrap) flags |= Qt::TextWordWrap;
    p.drawText(inner, flags, it.text);
    p.restore();
    drawFrame(p, it, m);
}

void drawImage(QPainter& p, const PreparedItem& it, const Mapper& m)
{
    if (it.image.isNull()) return;
    QRectF r = m.rect(it.rect);
    // Fits the image inside the box and centres it: a 200×100 image in a 100×100 box becomes
    // 100×50 with 25 px left above and below.
    if (it.keepAspect) {
        QSizeF s = it.image.size();
        s.scale(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
    }
    p.save();
    // Smoothing is off for pixelExact images so scaling keeps hard pixel edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, !it.pixelExact);
    p.drawImage(r, it.image);
    p.restore();
}

void drawChart(QPainter& p, const PreparedItem& it, const Mapper& m)
{
    QRectF r = m.rect(it.rect);
    p.save();
    p.setClipRect(r);
    QFont small = ReportPainter::qfont(ReportFont{it.font.family, 7});
    p.setFont(small);
    const double gap = m.len(2);
    // A title takes a 6 mm strip at the top and the chart uses what is left below it.
    if (!it.text.isEmpty()) {
        QFont titleFont = ReportPainter::qfont(ReportFont{it.font.family, 9, true});
        p.setFont(titleFont);
        p.setPen(Qt::black);
        const QRectF titleRect(r.left(), r.top(), r.width(), m.len(6));
        p.drawText(titleRect, Qt::AlignCenter, it.text);
        r.setTop(titleRect.bottom());
        p.setFont(small);
    }
    const int n = int(it.values.size());
    // With no values only the title is drawn.
    if (n == 0) {
        p.restore();
        return;
    }
    QPen thin(Qt::black);
    thin.setWidthF(std::max(m.len(0.2), 0.5));

    if (it.chart == ChartKind::Pie) {
        double total = 0;
        // Negative values count as zero, both in the total and in their own slices.
        for (double v : it.values) total += std::max(v, 0.0);
        // The pie takes at most 55% of the width so the legend fits to its right.
        const double d = std::min(r.height() - 2 * gap, r.width() * 0.55);
        const QRectF pie(r.left() + gap, r.top() + (r.height() - d) / 2, d, d);
        // Qt angles are in 1/16 degree; slices start at 12 o'clock and a negative span runs
        // clockwise. Values 1 and 3 give spans of 1440 (90°) and 4320; rounding each span can
        // leave the slices a little short of or past the full circle.
        int start = 90 * 16;
        const double legendX = pie.right() + gap;
        const double rowH = m.len(4);
        for (int i = 0; i < n; ++i) {
            const int span = total > 0 ? int(std::round(std::max(it.values[i], 0.0) / total * 360 * 16)) : 0;
            p.setPen(thin);
            p.setBrush(chartColor(i));
            p.drawPie(pie, start, -span);
            start -= span;
            // Legend rows are 4 mm apart, each a 3 mm colour box with its label starting 1 mm to
            // the right.
            const QRectF box(legendX, r.top() + gap + i * rowH, m.len(3), m.len(3));
            p.drawRect(box);
            p.setPen(Qt::black);
            p.drawText(QRectF(box.right() + m.len(1), box.top() - m.len(0.5), r.right() - box.right(), rowH),
                       Qt::AlignLeft | Qt::AlignVCenter, it.labels.value(i));
        }
        p.restore();
        return;
    }

    // Starting both bounds at zero keeps the zero line inside the value range.
    double hi = 0, lo = 0;
    for (double v : it.values) {
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    // All-zero values would make hi - lo zero in yOf; widening the range to 1 avoids dividing by
    // zero.
    if (hi == lo) hi = lo + 1;
    const double labelH = m.len(5);
    const QRectF plot(r.left() + gap, r.top() + gap, r.width() - 2 * gap, r.height() - 2 * gap - labelH);
    // Maps lo to the plot's bottom and hi to its top: with values -2 and 6, the zero line sits a
    // quarter of the height above the bottom.
    auto yOf = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
    p.setPen(thin);
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    // Each value gets an equal slot; a bar is 70% of its slot wide and centred in it.
    const double slot = plot.width() / n;
    QPolygonF points;
    for (int i = 0; i < n; ++i) {
        const double cx = plot.left() + slot * (i + 0.5);
        if (it.chart == ChartKind::Bar) {
            // A bar runs from the zero line to the value, so negative values hang below the axis.
            const double top = yOf(std::max(it.values[i], 0.0)), bottom = yOf(std::min(it.values[i], 0.0));
            p.fillRect(QRectF(cx - slot * 0.35, top, slot * 0.7, bottom - top), chartColor(i));
        } else {
            points << QPointF(cx, yOf(it.values[i]));
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(cx - slot / 2, plot.bottom() + m.len(0.5), slot, labelH), Qt::AlignHCenter | Qt::AlignTop,
                   it.labels.value(i));
    }
    // The line uses only the first colour, with a dot of 0.8 mm radius at each point.
    if (it.chart == ChartKind::Line) {
        QPen line(chartColor(0));
        line.setWidthF(std::max(m.len(0.5), 1.0));
        p.setPen(line);
        p.drawPolyline(points);
        p.setBrush(chartColor(0));
        for (const QPointF& pt : points) p.drawEllipse(pt, m.len(0.8), m.len(0.8));
    }
    p.restore();
}

} // namespace

QFont ReportPainter::qfont(const ReportFont& f)
{
    QFont font(f.family);
    // A size of zero or less falls back to 10 points.
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

void ReportPainter::paintPage(QPainter& painter, const PreparedReport& report, int page, double pxPerMM, QPointF origin)
{
    // A page index out of range draws nothing.
    if (page < 0 || page >= report.pages.size()) return;
    const Mapper m(pxPerMM, origin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Items are drawn in list order, so later items cover earlier ones.
    for (const PreparedItem& it : report.pages[page].items) {
        switch (it.kind) {
        case PreparedItem::Text:
            drawText(painter, it, m);
            break;
        case PreparedItem::Line:
            painter.setPen(pen(it, m));
            painter.drawLine(m.pt(it.rect.topLeft()), m.pt(it.rect.bottomRight()));
            break;
        case PreparedItem::Rect:
            painter.setPen(pen(it, m));
            painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : Qt::NoBrush);
            painter.drawRect(m.rect(it.rect));
            // The brush is reset so the rectangle's fill does not stay on the painter for later
            // items.
            painter.setBrush(Qt::NoBrush);
            break;
        case PreparedItem::Image:
            drawImage(painter, it, m);
            break;
        case PreparedItem::Chart:
            drawChart(painter, it, m);
            break;
        }
    }
    painter.restore();
}

QImage ReportPainter::renderPage(const PreparedReport& report, int page, double dpi)
{
    // dpi / 25.4 gives pixels per mm: at 300 dpi about 11.81, so a 210 mm wide page becomes 2480
    // px. Each side is at least 1 px.
    const double k = dpi / 25.4;
    const QSizeF mm = report.pageSizeMM();
    QImage img(qMax(1, qRound(mm.width() * k)), qMax(1, qRound(mm.height() * k)), QImage::Format_RGB32);
    // Dots per metre is dpi / 0.0254 (11811 at 300 dpi), so the image carries its resolution.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage's pixels are not initialised and items only draw their own marks, so the paper
    // is filled white first.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, report, page, k);
    p.end();
    return img;
}

bool ReportPainter::exportPdf(const PreparedReport& report, const QString& path, QString* error)
{
    QPdfWriter pdf(path);
    // At 600 dpi, the scale k read back below comes to about 23.6 px per mm.
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Qarvo"));
    // Zero margins, so the page's 0,0 in millimetres is the paper's corner.
    const QPageLayout layout(QPageSize(report.pageSizeMM(), QPageSize::Millimeter), QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pdf.setPageLayout(layout);
    QPainter p;
    if (!p.begin(&pdf)) {
        if (error) *error = QStringLiteral("无法写入文件“%1”!").arg(path);
        return false;
    }
    const double k = pdf.resolution() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        // The writer already starts on a page, so a new one is begun only before the second and
        // later pages.
        if (i > 0) pdf.newPage();
        paintPage(p, report, i, k);
    }
    p.end();
    return true;
}

void ReportPainter::setUpPrinter(const PreparedReport& report, QPrinter& printer)
{
    // Paper sizes are divided by 10 to get millimetres, e.g. 2100 becomes 210 mm. The size stays
    // upright and the orientation is given separately.
    const QSizeF upright(report.page.paperWidth / 10.0, report.page.paperHeight / 10.0);
    const QPageLayout layout(QPageSize(upright, QPageSize::Millimeter),
                             report.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setPageLayout(layout);
    // Full-page mode puts the painter's origin at the paper corner instead of the printable
    // area's.
    printer.setFullPage(true);
}

bool ReportPainter::print(const PreparedReport& report, QPrinter& printer, int copies, bool collate, int fromPage, int toPage)
{
    const int count = int(report.pages.size());
    if (count == 0) return false;
    // Pages are clamped into 1..count, and last is never before first: with 5 pages, from 7 gives
    // 5, and to 3 after from 2 gives 3. Zero means the whole range.
    const int first = fromPage > 0 ? std::clamp(fromPage, 1, count) : 1;
    const int last = toPage > 0 ? std::clamp(toPage, first, count) : count;
    copies = std::max(copies, 1);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    // When the driver makes the copies, each page is painted once; otherwise every copy is painted
    // here.
    const bool driverCopies = printer.supportsMultipleCopies();
    const int ownCopies = driverCopies ? 1 : copies;

    QList<int> order;
    // order holds 0-based page indices; 2 copies of pages 1–3 give 0,1,2,0,1,2 collated and
    // 0,0,1,1,2,2 uncollated.
    if (collate) {
        for (int c = 0; c < ownCopies; ++c)
            for (int pg = first; pg <= last; ++pg) order << pg - 1;
    } else {
        for (int pg = first; pg <= last; ++pg)
            for (int c = 0; c < ownCopies; ++c) order << pg - 1;
    }
    QPainter p;
    // Returns false when painting on the printer cannot begin.
    if (!p.begin(&printer)) return false;
    const double k = printer.resolution() / 25.4;
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0) printer.newPage();
        paintPage(p, report, order[i], k);
    }
    p.end();
    return true;
}
