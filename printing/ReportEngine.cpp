/*
 * Lays a report template out into pages of positioned items ready to paint. prepare() first
 * expands auto-column bands into text cells sized from the data, then runs Layout, which sorts the
 * bands into title, page header and footer, summary and sections of master, group and detail
 * bands. Layout places them from top to bottom and starts a new page whenever a band would pass
 * the page limit; text that overflows its box wraps and its band grows. When any text refers to
 * the page count, the layout runs a second time with the count found by the first run.
 */
#include "printing/ReportEngine.h"

#include "printing/Barcode.h"
#include "printing/DisplayMask.h"
#include "printing/ReportExpression.h"
#include "printing/ReportPainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <numeric>

QStringList PreparedPage::texts() const
{
    QStringList out;
    // Only text items are gathered, in placement order; lines, images and charts are left out.
    for (const PreparedItem& it : items)
        if (it.kind == PreparedItem::Text) out << it.text;
    return out;
}

namespace {

struct DetailPart {
    const ReportBand* header = nullptr;
    const ReportBand* data = nullptr;
    const ReportBand* footer = nullptr;
};

struct Section {
    QList<const ReportBand*> columnHeaders;
    QList<const ReportBand*> groupHeaders; // outer to inner
    const ReportBand* master = nullptr;
    QList<DetailPart> details;
    QList<const ReportBand*> groupFooters; // inner to outer
    QList<const ReportBand*> footers;
};

struct Structure {
    const ReportBand* title = nullptr;
    const ReportBand* pageHeader = nullptr;
    const ReportBand* pageFooter = nullptr;
    const ReportBand* summary = nullptr;
    QList<Section> sections;
};

// Bands are read in template order. Column and group headers wait in pending lists until the next
// master band opens a section, and detail, group footer and master footer bands attach to the
// latest section. Such bands before any section are dropped, except a detail data band, which
// opens a section itself.
Structure structureOf(const ReportTemplate& t)
{
    Structure s;
    QList<const ReportBand*> pendingHeaders, pendingGroups;
    int currentIndex = -1;
    auto current = [&]() -> Section* { return currentIndex < 0 ? nullptr : &s.sections[currentIndex]; };
    for (const ReportBand& b : t.bands) {
        switch (b.type) {
        // A later band of one of these single types replaces the earlier one.
        case BandType::ReportTitle: s.title = &b; break;
        case BandType::PageHeader: s.pageHeader = &b; break;
        case BandType::PageFooter: s.pageFooter = &b; break;
        case BandType::Summary: s.summary = &b; break;
        case BandType::ColumnHeader: pendingHeaders << &b; break;
        case BandType::GroupHeader: pendingGroups << &b; break;
        case BandType::MasterData:
            s.sections.append(Section{pendingHeaders, pendingGroups, &b, {}, {}, {}});
            currentIndex = int(s.sections.size()) - 1;
            pendingHeaders.clear();
            pendingGroups.clear();
            break;
        case BandType::DetailHeader:
            if (current()) current()->details.append(DetailPart{&b, nullptr, nullptr});
            break;
        case BandType::DetailData:
            if (!current()) { // a detail band with no master prints as a master band of its own
                s.sections.append(Section{pendingHeaders, pendingGroups, &b, {}, {}, {}});
                currentIndex = int(s.sections.size()) - 1;
                pendingHeaders.clear();
                pendingGroups.clear();
            } else if (!current()->details.isEmpty() && !current()->details.last().data && !current()->details.last().footer) {
                current()->details.last().data = &b;
            } else {
                current()->details.append(DetailPart{nullptr, &b, nullptr});
            }
            break;
        case BandType::DetailFooter:
            // A detail footer closes the last part; with no part before it, it is ignored.
            if (current() && !current()->details.isEmpty()) current()->details.last().footer = &b;
            break;
        case BandType::GroupFooter:
            if (current()) current()->groupFooters << &b;
            break;
        case BandType::MasterFooter:
            if (current()) current()->footers << &b;
            break;
        }
    }
    return s;
}

QList<int> allRows(const ReportDataset* ds)
{
    QList<int> rows;
    if (ds)
        for (int r = 0; r < ds->rowCount(); ++r) rows << r;
    return rows;
}

// Reference device for measuring text: 720 dots an inch.
constexpr double kMeasureDpi = 720;
const QImage& measureDevice()
{
    // Built once; a 4×4 image is enough because it only serves as a paint device with the chosen
    // resolution.
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        // 720 dpi is 720 / 0.0254 ≈ 28346 dots a metre.
        i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return i;
    }();
    return img;
}

double textHeightMM(const QString& text, const ReportFont& font, double widthMM)
{
    const double k = kMeasureDpi / 25.4;
    QFontMetricsF fm(ReportPainter::qfont(font), const_cast<QImage*>(&measureDevice()));
    // The padding on both sides is taken off the box width, and at least one dot is kept so that a
    // very narrow box can still be measured.
    const double w = std::max(1.0, (widthMM - 2 * ReportPainter::kTextPadding) * k);
    const QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e7), Qt::TextWordWrap, text);
    // The height is turned back from dots to mm (about 28.35 dots a mm), with 0.6 mm added as
    // spare room.
    return r.height() / k + 0.6;
}

double textWidthMM(const QString& text, const ReportFont& font)
{
    QFontMetricsF fm(ReportPainter::qfont(font), const_cast<QImage*>(&measureDevice()));
    return fm.horizontalAdvance(text) / (kMeasureDpi / 25.4);
}

// Whether `text` needs more room than its box has on one line.
bool overflows(const ReportObject& o, const QString& text)
{
    const double inner = o.geometry.width() - 2 * ReportPainter::kTextPadding;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (textWidthMM(line, o.font) > inner + 0.05) return true;
    return false;
}

// Amounts, quantities, dates and codes: they are sized to fit and never broken over lines.
bool looksNumeric(const QString& text)
{
    bool digit = false;
    for (QChar c : text) {
        if (c.isDigit()) digit = true;
        else if (!QStringLiteral(" ,.-+%:/¥￥").contains(c)) return false;
    }
    return digit;
}

// A text wider than its box wraps at whole characters onto more lines and its band grows,
// so that nothing on paper is clipped; numbers keep their one line.
bool wraps(const ReportObject& o, const QString& text)
{
    if (o.wordWrap) return true;
    // An explicit word-wrap flag always wraps; otherwise only text that is not numeric and
    // overflows its box wraps.
    return !looksNumeric(text) && overflows(o, text);
}

// A band may overrun the printable area by this much (receipt heights are rounded to 0.1 mm).
constexpr double kFitTolerance = 0.3;

class Layout {
public:
    // The structure holds pointers into the template, so the template must outlive the layout. The
    // body runs from the top margin to the bottom margin line, and its width lies between the side
    // margins.
    Layout(const ReportTemplate& t, const ReportData& d, int pages) : m_t(t), m_d(d), m_pages(pages), m_s(structureOf(t))
    {
        const QSizeF size = t.page.sizeMM();
        m_left = t.page.marginLeft;
        m_top = t.page.marginTop;
        m_bottom = size.height() - t.page.marginBottom;
        m_width = size.width() - t.page.marginLeft - t.page.marginRight;
        m_out.page = t.page;
        // Page footers total the rows of the first section's dataset, or of the master when there
        // are no sections.
        m_pageDs = m_s.sections.isEmpty() ? &d.master : datasetOf(m_s.sections.first().master);
    }

    bool run(QString* error)
    {
        // A zero or negative usable width or height stops the run at once with a message.
        if (m_width <= 0 || m_bottom - m_top <= 0) return fail(QStringLiteral("纸张边距设置不正确，报表无法生成!"), error);
        if (!startPage()) return fail(m_error, error);
        if (m_s.title && !place(*m_s.title, baseContext())) return fail(m_error, error);
        for (const Section& sec : m_s.sections)
            if (!runSection(sec)) return fail(m_error, error);
        if (m_s.summary) {
            EvalContext ctx = baseContext();
            // The summary evaluates on the master's last row, or on row 0 when the master is
            // empty.
            ctx.row = std::max(0, m_d.master.rowCount() - 1);
            if (!place(*m_s.summary, ctx)) return fail(m_error, error);
        }
        finishPage();
        return true;
    }

    PreparedReport result() const { return m_out; }
    // True when any placed text referred to the page count; prepare() uses it to decide on a
    // second run.
    bool usedPageCount() const { return m_usedPageCount; }

private:
    bool fail(const QString& why, QString* error)
    {
        if (error) *error = why;
        return false;
    }

    const ReportDataset* datasetOf(const ReportBand* b) const
    {
        const ReportDataset* ds = m_d.dataset(b->dataset);
        return ds ? ds : &m_d.master;
    }

    EvalContext baseContext() const
    {
        EvalContext ctx;
        ctx.data = &m_d;
        ctx.ds = &m_d.master;
        ctx.row = 0;
        ctx.page = m_pageNo;
        ctx.pages = m_pages;
        return ctx;
    }

    // The page footer shows from page 2 on, and on page 1 only when its band asks for it.
    bool pageFooterOnThisPage() const { return m_s.pageFooter && (m_pageNo > 1 || m_s.pageFooter->onFirstPage); }

    bool startPage()
    {
        m_out.pages.append(PreparedPage{});
        ++m_pageNo;
        m_pageRows.clear();
        m_y = m_top;
        // The footer's height is held back at the start of each page, so body bands stop above it.
        m_limit = m_bottom - (pageFooterOnThisPage() ? m_s.pageFooter->height : 0);
        if (m_s.pageHeader && (m_pageNo > 1 || m_s.pageHeader->onFirstPage) && !place(*m_s.pageHeader, baseContext()))
            return false;
        // The body start is taken after the page header, so place() can tell an empty page from
        // one that already holds bands.
        m_bodyStart = m_y;
        // Headers of the rows that continue on this page.
        if (m_activeSection && m_rowsStarted)
            for (const ReportBand* h : m_activeSection->columnHeaders)
                if (h->reprint && !place(*h, m_headerContext)) return false;
        // The header of the detail part being printed repeats too when it is marked reprint.
        if (m_activeDetail && m_activeDetail->header && m_activeDetail->header->reprint
            && !place(*m_activeDetail->header, m_detailContext))
            return false;
        return true;
    }

    void finishPage()
    {
        if (!pageFooterOnThisPage()) return;
        EvalContext ctx = baseContext();
        ctx.ds = m_pageDs;
        // Page totals in the footer see only those rows of the page dataset that were placed on
        // this page.
        ctx.scope = ReportScope{m_pageDs, m_pageRows.value(m_pageDs)};
        ctx.row = ctx.scope.rows.isEmpty() ? 0 : ctx.scope.rows.last();
        // The footer is drawn at the foot of the page, not after the last band.
        emitBand(*m_s.pageFooter, ctx, m_bottom - m_s.pageFooter->height, m_s.pageFooter->height);
    }

    double heightOf(const ReportBand& b, const EvalContext& ctx, double* growth)
    {
        *growth = 0;
        for (const ReportObject& o : b.objects) {
            if (o.type != ObjectType::Text) continue;
            const QString text = ReportExpression::expandText(o.text, ctx, o.format);
            if (!wraps(o, text)) continue;
            *growth = std::max(*growth, textHeightMM(text, o.font, o.geometry.width()) - o.geometry.height());
        }
        return b.height + *growth;
    }

    bool place(const ReportBand& b, const EvalContext& ctx)
    {
        double growth = 0;
        const double h = heightOf(b, ctx, &growth);
        // Example: with a limit of 270 mm, y at 265 mm and a band 8 mm tall, 273 > 270.3, so the
        // page is closed and the band moves to the next page.
        if (m_y + h > m_limit + kFitTolerance) {
            // A new page is started only when this page already holds body bands, since on an
            // empty page a new one would give no more room.
            if (m_y > m_bodyStart + 1e-6) {
                finishPage();
                if (!startPage()) return false;
            }
            // Still too tall on an empty page: the run stops and names the band, or its type
            // caption when it has no name.
            if (m_y + h > m_limit + kFitTolerance) {
                m_error = QStringLiteral("带区“%1”的高度超过了纸张的可用高度，报表无法生成!")
                              .arg(b.name.isEmpty() ? bandTypeCaption(b.type) : b.name);
                return false;
            }
        }
        EvalContext here = ctx;
        // The page number is set at placement, because a page may have begun inside this call.
        here.page = m_pageNo;
        emitBand(b, here, m_y, growth);
        m_y += h;
        return true;
    }

    void emitBand(const ReportBand& b, const EvalContext& ctx, double top, double growth)
    {
        PreparedPage& page = m_out.pages.last();
        for (const ReportObject& o : b.objects) {
            QRectF r = o.geometry.translated(m_left, top);
            // Objects whose bottom edge lies within 0.5 mm of the band's bottom stretch with the
            // band, so frames and column lines stay joined.
            const bool toBottom = std::abs(o.geometry.bottom() - b.height) < 0.5;
            const QString text = o.type == ObjectType::Text ? ReportExpression::expandText(o.text, ctx, o.format) : QString();
            const bool wrapped = o.type == ObjectType::Text && wraps(o, text);
            if (growth > 0 && (toBottom || wrapped)) r.setHeight(r.height() + growth);
            PreparedItem it;
            it.rect = r;
            it.band = b.type;
            it.color = o.color;
            it.lineWidth = o.lineWidth;
            it.fill = o.fill;
            switch (o.type) {
            case ObjectType::Text:
                if (ReportExpression::usesPageCount(o.text)) m_usedPageCount = true;
                it.kind = PreparedItem::Text;
                it.text = text;
                it.font = o.font;
                it.align = o.align;
                it.wordWrap = wrapped;
                it.frame = o.frame;
                // A failed expression leaves the error prefix in the text, and such text prints
                // red.
                if (it.text.contains(ReportExpression::kErrorPrefix)) it.color = Qt::red;
                break;
            case ObjectType::Line:
                it.kind = PreparedItem::Line;
                break;
            case ObjectType::Rect:
                it.kind = PreparedItem::Rect;
                break;
            case ObjectType::Picture:
                it.kind = PreparedItem::Image;
                it.image = QImage::fromData(o.picture);
                it.keepAspect = o.keepAspect;
                break;
            case ObjectType::Barcode: {
                QString why;
                const QString data = ReportExpression::expandText(o.text, ctx);
                // Barcode data is expanded without the object's display mask.
                it.image = Barcode::render(o.barcode, data, o.showText, &why);
                // A barcode that cannot be drawn prints in its place as small red wrapped error
                // text giving the renderer's reason.
                if (it.image.isNull()) {
                    it.kind = PreparedItem::Text;
                    it.text = ReportExpression::kErrorPrefix + why + '#';
                    it.color = Qt::red;
                    it.wordWrap = true;
                    it.font.size = 7;
                } else {
                    it.kind = PreparedItem::Image;
                    it.pixelExact = true;
                    // Only QR codes keep their aspect ratio; other codes stretch to the box.
                    it.keepAspect = o.barcode == BarcodeKind::QrCode;
                }
                break;
            }
            case ObjectType::Chart: {
                it.kind = PreparedItem::Chart;
                it.chart = o.chart;
                it.text = ReportExpression::expandText(o.text, ctx);
                it.font = o.font;
                // A chart reads every row of its named dataset, whatever band it sits in; an
                // unknown name gives an empty chart.
                const ReportDataset* ds = m_d.dataset(o.chartDataset);
                EvalContext row = ctx;
                row.ds = ds;
                row.scope = ReportScope{};
                for (int r2 = 0; ds && r2 < ds->rowCount(); ++r2) {
                    row.row = r2;
                    QString e1, e2;
                    const QVariant label = ReportExpression::evaluate(o.chartLabel, row, &e1);
                    const QVariant value = ReportExpression::evaluate(o.chartValue, row, &e2);
                    // A failed label shows its error, and a failed value counts as 0, so there is
                    // always one value for each label.
                    it.labels << (e1.isEmpty() ? label.toString() : ReportExpression::kErrorPrefix + e1 + '#');
                    it.values << (e2.isEmpty() ? value.toDouble() : 0.0);
                }
                break;
            }
            }
            page.items << it;
        }
    }

    // Group keys of one row, outer to inner.
    QStringList groupKeys(const Section& sec, const EvalContext& ctx)
    {
        QStringList keys;
        for (const ReportBand* g : sec.groupHeaders) {
            QString err;
            // An evaluation error is appended to the key, so rows that fail in different ways fall
            // into different groups.
            keys << ReportExpression::evaluate(g->condition, ctx, &err).toString() + err;
        }
        return keys;
    }

    QList<int> detailRows(const DetailPart& part, const ReportDataset* master, int masterRow)
    {
        const ReportDataset* ds = datasetOf(part.data);
        QList<int> rows;
        // Rows are linked by key fields compared as strings; when either key is empty or not
        // found, every detail row belongs to each master row.
        const int mk = part.data->masterKey.isEmpty() ? -1 : master->fieldIndex(part.data->masterKey);
        const int dk = part.data->detailKey.isEmpty() ? -1 : ds->fieldIndex(part.data->detailKey);
        const bool linked = mk >= 0 && dk >= 0;
        for (int r = 0; r < ds->rowCount(); ++r)
            if (!linked || ds->value(r, dk).toString() == master->value(masterRow, mk).toString()) rows << r;
        return rows;
    }

    bool runSection(const Section& sec)
    {
        const ReportDataset* ds = datasetOf(sec.master);
        const QList<int> rows = allRows(ds);
        EvalContext ctx = baseContext();
        ctx.ds = ds;
        // The section scope covers every row of its dataset, so aggregates in column headers and
        // section footers see all rows.
        ctx.scope = ReportScope{ds, rows};
        ctx.row = 0;
        m_activeSection = &sec;
        // Kept for reprinting column headers on later pages; its row follows the current master
        // row.
        m_headerContext = ctx;
        m_rowsStarted = false;
        for (const ReportBand* h : sec.columnHeaders)
            if (!place(*h, ctx)) return false;
        m_rowsStarted = true;

        const int levels = int(sec.groupHeaders.size());
        // All group keys are computed first so that groups can be found by comparing neighbours;
        // rows are not sorted, so equal keys that are not adjacent form separate groups.
        QList<QStringList> keys;
        for (int r : rows) {
            EvalContext k = ctx;
            k.row = r;
            keys << groupKeys(sec, k);
        }
        // Rows of the group at `level` that starts at row index i.
        auto groupRows = [&](int i, int level) {
            QList<int> out;
            for (int j = i; j < rows.size(); ++j) {
                // A group runs while the key prefix up to its level stays the same. Example: with
                // keys [A,x], [A,y], [B,y], the level-0 group from row 0 holds rows 0 and 1, and
                // the level-1 group from row 0 holds row 0 only.
                if (keys[j].mid(0, level + 1) != keys[i].mid(0, level + 1)) break;
                out << rows[j];
            }
            return out;
        };

        QList<QList<int>> openGroups(levels);
        for (int i = 0; i < rows.size(); ++i) {
            const int r = rows[i];
            // Open the groups that start here.
            int firstChanged = levels;
            // The outermost level whose prefix changed decides: that level and every inner one
            // open again. On the first row all levels open.
            for (int lv = 0; lv < levels; ++lv)
                if (i == 0 || keys[i].mid(0, lv + 1) != keys[i - 1].mid(0, lv + 1)) {
                    firstChanged = lv;
                    break;
                }
            for (int lv = firstChanged; lv < levels; ++lv) {
                openGroups[lv] = groupRows(i, lv);
                EvalContext g = ctx;
                g.row = r;
                g.scope = ReportScope{ds, openGroups[lv]};
                if (!place(*sec.groupHeaders[lv], g)) return false;
            }

            EvalContext rowCtx = ctx;
            rowCtx.row = r;
            // `line` is the 1-based position within the section, for line numbers in templates.
            rowCtx.line = i + 1;
            m_headerContext.row = r;
            if (!place(*sec.master, rowCtx)) return false;
            // The row is counted for the page footer only after it is placed, so it belongs to the
            // page it landed on.
            m_pageRows[ds] << r;

            for (const DetailPart& part : sec.details) {
                if (!part.data) continue;
                const ReportDataset* dds = datasetOf(part.data);
                const QList<int> drows = detailRows(part, ds, r);
                // A detail part with no rows for this master row prints nothing, not even its
                // header or footer.
                if (drows.isEmpty()) continue;
                EvalContext dctx = baseContext();
                dctx.ds = dds;
                dctx.masterDs = ds;
                dctx.masterRow = r;
                dctx.scope = ReportScope{dds, drows};
                dctx.row = drows.first();
                if (part.header && !place(*part.header, dctx)) return false;
                // While its data rows run, a page break repeats the part's header using
                // m_detailContext.
                m_activeDetail = &part;
                m_detailContext = dctx;
                for (int n = 0; n < drows.size(); ++n) {
                    EvalContext one = dctx;
                    one.row = drows[n];
                    one.line = n + 1;
                    m_detailContext.row = drows[n];
                    if (!place(*part.data, one)) return false;
                }
                m_activeDetail = nullptr;
                dctx.row = drows.last();
                // The detail footer evaluates on the last detail row, with the part's rows as its
                // scope.
                if (part.footer && !place(*part.footer, dctx)) return false;
            }

            // Close the groups that end here, inner first.
            for (int lv = levels - 1; lv >= 0; --lv) {
                // Inner groups close before outer ones; the next row's key prefix decides where
                // each group ends.
                const bool ends = i + 1 == rows.size() || keys[i + 1].mid(0, lv + 1) != keys[i].mid(0, lv + 1);
                if (!ends) continue;
                // Group footers are kept in template order with the first one for the innermost
                // group: with two levels, level 1 takes footer 0 and level 0 takes footer 1. A
                // level with no footer band closes silently.
                const int footerIndex = levels - 1 - lv;
                if (footerIndex < sec.groupFooters.size()) {
                    EvalContext g = ctx;
                    g.row = r;
                    g.scope = ReportScope{ds, openGroups[lv]};
                    if (!place(*sec.groupFooters[footerIndex], g)) return false;
                }
            }
        }
        // Cleared before the section footers, so a page break among them does not repeat the
        // column headers.
        m_activeSection = nullptr;
        m_rowsStarted = false;
        EvalContext end = ctx;
        end.row = rows.isEmpty() ? 0 : rows.last();
        for (const ReportBand* f : sec.footers)
            if (!place(*f, end)) return false;
        return true;
    }

    const ReportTemplate& m_t;
    const ReportData& m_d;
    int m_pages;
    Structure m_s;
    PreparedReport m_out;
    // All values are in mm on the page: m_y is the next free top, m_limit the lowest bottom a body
    // band may reach, and m_bodyStart where this page's body begins.
    double m_left = 0, m_top = 0, m_bottom = 0, m_width = 0, m_y = 0, m_limit = 0, m_bodyStart = 0;
    int m_pageNo = 0;
    // Rows placed on the current page for each dataset; cleared by startPage and read by
    // finishPage.
    QHash<const ReportDataset*, QList<int>> m_pageRows;
    const ReportDataset* m_pageDs = nullptr;
    const Section* m_activeSection = nullptr;
    bool m_rowsStarted = false;
    EvalContext m_headerContext;
    const DetailPart* m_activeDetail = nullptr;
    EvalContext m_detailContext;
    bool m_usedPageCount = false;
    QString m_error;
};

// ------------------------------------------------------------ auto columns

QString fieldRef(const QString& name)
{
    bool plain = !name.isEmpty();
    for (QChar c : name) plain = plain && (c.isLetterOrNumber() || c == '_');
    // Example: FAllMoney becomes [FAllMoney]; a name holding a space or a dot goes through
    // FIELD('...') instead.
    return plain ? '[' + name + ']' : QStringLiteral("[FIELD('%1')]").arg(name);
}

bool isReal(const ReportField& f) { return f.type == QMetaType::Double || f.type == QMetaType::Float; }

// Without declared footers, the money and quantity columns are summed; prices, discounts and
// rates do not add up.
bool addsUp(const ReportField& f)
{
    if (!isReal(f)) return false;
    // Names are matched against these English words only, with case ignored.
    for (const char* word : {"price", "discount", "rate", "margin", "percent"})
        if (f.name.contains(QLatin1String(word), Qt::CaseInsensitive)) return false;
    return true;
}

// A declared mask wins; other real numbers get "#,0.##", and every other type gets no mask.
QString maskOf(const ReportField& f) { return !f.format.isEmpty() ? f.format : (isReal(f) ? QStringLiteral("#,0.##") : QString()); }

// The generated columns of one dataset: which footer each shows, their widths and one font
// size, chosen so that every title, value and total fits its cell whole.
struct AutoColumns {
    QList<ReportField::Footer> footers;
    QList<double> widths;
    QList<bool> wrap; // Chinese text squeezed onto several lines; numbers and codes never are
    double fontSize = 9;
};

AutoColumns planColumns(const ReportDataset& ds, double width)
{
    const QList<ReportField>& fields = ds.fields;
    AutoColumns plan;
    bool anyFooter = false;
    // A declared footer on any field turns guessing off for all fields.
    for (const ReportField& f : fields) anyFooter = anyFooter || f.footer != ReportField::NoFooter;
    for (const ReportField& f : fields)
        plan.footers << (anyFooter ? f.footer : addsUp(f) ? ReportField::Sum : ReportField::NoFooter);

    // The texts each column must show: title, values and its total.
    QList<QStringList> texts;
    QList<bool> wraps; // columns whose texts can break between characters
    for (int i = 0; i < fields.size(); ++i) {
        const ReportField& f = fields[i];
        QStringList t{f.title()};
        double sum = 0;
        for (const QVariantList& row : ds.rows) {
            const QVariant v = row.value(i);
            t << DisplayMask::format(v, maskOf(f));
            // Values that are not numbers add 0 to the sum.
            sum += v.toDouble();
        }
        if (plan.footers[i] == ReportField::Sum) t << DisplayMask::format(sum, maskOf(f));
        // The first column shows the row count when it has no footer of its own, so its width must
        // hold that text, for example "合计 12条" for 12 rows.
        if (i == 0 && plan.footers[i] == ReportField::NoFooter) t << QStringLiteral("合计 %1条").arg(ds.rows.size());
        t.removeDuplicates();
        bool chinese = false;
        for (int k = 1; k < t.size() && !chinese; ++k)
            for (QChar c : t[k]) chinese = chinese || c.unicode() >= 0x2E80;
        wraps << (chinese && !f.isNumeric());
        texts << t;
    }
    auto needs = [&](double size) {
        ReportFont plain;
        plain.size = size;
        ReportFont bold = plain;
        bold.bold = true;
        QList<double> out;
        for (const QStringList& t : texts) {
            double w = 0;
            for (const QString& s : t) w = std::max(w, textWidthMM(s, bold)); // titles and totals are bold
            // Every text is measured bold and the widest one decides; the padding on both sides
            // plus 0.8 mm of spare room is added.
            out << w + 2 * ReportPainter::kTextPadding + 0.8;
        }
        return out;
    };
    auto total = [](const QList<double>& l) { return std::accumulate(l.begin(), l.end(), 0.0); };

    QList<double> need = needs(plan.fontSize);
    // The font shrinks from 9 pt by 0.5 pt at a time, down to 6 pt, while the columns need more
    // than the page width.
    while (total(need) > width && plan.fontSize > 6) {
        plan.fontSize -= 0.5;
        need = needs(plan.fontSize);
    }
    // The grid's widths where they are wide enough; open columns share what is left.
    double fixed = 0;
    int open = 0;
    for (const ReportField& f : fields) {
        if (f.width > 0) fixed += f.width;
        else ++open;
    }
    const double share = open ? (width - fixed) / open : 0;
    QList<double> w;
    // Each column gets its grid width or an equal share of what is left, but never less than its
    // texts need.
    for (int i = 0; i < fields.size(); ++i) w << std::max(fields[i].width > 0 ? fields[i].width : share, need[i]);
    if (total(w) > width) {
        // Take the room back from columns wider than their texts need.
        const double slack = total(w) - total(need);
        // Example: widths 40, 50 and 30 with needs 30, 40 and 30 on a 110 mm page give a slack of
        // 20 and a cut of 10, so each column gives up half of its spare width: 35, 45 and 30.
        const double cut = std::min(slack, total(w) - width);
        for (int i = 0; i < w.size() && slack > 0; ++i) w[i] -= (w[i] - need[i]) * cut / slack;
    }
    plan.wrap = QList<bool>(w.size(), false);
    if (total(w) > width) {
        // Nothing fits even at the smallest size: Chinese texts give way and wrap, numbers
        // and codes keep what they need; only when that is not enough does every column shrink.
        double keep = 0, give = 0;
        for (int i = 0; i < w.size(); ++i) (wraps[i] ? give : keep) += w[i];
        // Wrapping columns share what the other columns leave. When there are none, or the others
        // already fill the page, every column is scaled by width / total.
        const double scale = give > 0 && keep < width ? (width - keep) / give : width / total(w);
        for (int i = 0; i < w.size(); ++i)
            if (wraps[i] || give <= 0 || keep >= width) {
                w[i] *= scale;
                plan.wrap[i] = wraps[i];
            }
    }
    plan.widths = w;
    return plan;
}

void fillAutoBand(ReportBand& band, const ReportDataset& ds, const AutoColumns& plan)
{
    const QList<ReportField>& fields = ds.fields;
    if (fields.isEmpty()) return;
    QList<ReportObject> generated;
    double x = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const ReportField& f = fields[i];
        const double w = plan.widths[i];
        ReportObject o;
        o.type = ObjectType::Text;
        o.name = f.name;
        // Columns are laid side by side from the band's left edge, each as tall as the band.
        o.geometry = QRectF(x, 0, w, band.height);
        o.frame = FrameAll;
        o.font.size = plan.fontSize;
        o.wordWrap = plan.wrap[i];
        x += w;
        const QString mask = maskOf(f);
        switch (band.type) {
        case BandType::ColumnHeader:
            o.text = f.title();
            o.font.bold = true;
            o.align = Qt::AlignCenter;
            o.fill = QColor(0xee, 0xee, 0xee);
            break;
        case BandType::MasterFooter: {
            const ReportField::Footer footer = plan.footers[i];
            if (footer == ReportField::Sum) {
                o.text = QStringLiteral("[SUM(%1)]").arg(fieldRef(f.name));
                o.format = mask;
                o.align = Qt::AlignRight | Qt::AlignVCenter;
            } else if (footer == ReportField::Count) {
                o.text = QStringLiteral("[COUNT()]");
                o.align = Qt::AlignRight | Qt::AlignVCenter;
            } else if (i == 0) {
                o.text = QStringLiteral("合计 [COUNT()]条");
            }
            o.font.bold = true;
            break;
        }
        default:
            o.text = fieldRef(f.name);
            o.format = mask;
            o.align = (f.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            break;
        }
        generated << o;
    }
    // Generated cells go before the band's own objects, so objects placed by hand are drawn over
    // them.
    band.objects = generated + band.objects;
    // The flag is cleared so the band is not expanded twice; the band is set to stretch when any
    // column wraps.
    band.autoColumns = false;
    if (plan.wrap.contains(true)) band.stretch = true;
}

} // namespace

ReportTemplate ReportEngine::expandAutoColumns(const ReportTemplate& tpl, const ReportData& data)
{
    ReportTemplate t = tpl;
    const double width = t.page.sizeMM().width() - t.page.marginLeft - t.page.marginRight;
    QHash<const ReportDataset*, AutoColumns> plans;
    for (int i = 0; i < t.bands.size(); ++i) {
        ReportBand& b = t.bands[i];
        if (!b.autoColumns) continue;
        // The master band the columns belong to: this one, the next one (headers) or the previous (footers).
        const ReportBand* master = nullptr;
        // A column header looks ahead to the next master band; a header with none after it, and
        // every other band, look back to the previous one.
        if (b.type == BandType::MasterData || b.type == BandType::DetailData) master = &b;
        for (int j = i + 1; !master && b.type == BandType::ColumnHeader && j < t.bands.size(); ++j)
            if (t.bands[j].type == BandType::MasterData) master = &t.bands[j];
        for (int j = i - 1; !master && j >= 0; --j)
            if (t.bands[j].type == BandType::MasterData) master = &t.bands[j];
        const ReportDataset* ds = data.dataset(master ? master->dataset : QString());
        if (!ds) ds = &data.master;
        // One plan per dataset, so the header, data and footer bands of the same columns share
        // widths and font size.
        if (!plans.contains(ds)) plans.insert(ds, planColumns(*ds, width));
        fillAutoBand(b, *ds, plans.value(ds));
    }
    return t;
}

std::optional<PreparedReport> ReportEngine::prepare(const ReportTemplate& tpl, const ReportData& data, QString* error)
{
    const ReportTemplate t = expandAutoColumns(tpl, data);
    Layout first(t, data, 0);
    if (!first.run(error)) return std::nullopt;
    // Without any page-count reference one run is enough.
    if (!first.usedPageCount()) return first.result();
    // The page count is known now; lay out again with it.
    Layout second(t, data, int(first.result().pages.size()));
    if (!second.run(error)) return std::nullopt;
    return second.result();
}
