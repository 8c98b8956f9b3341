/*
 * Shows a prepared report one page at a time in a dialog and lets the user print it, change its
 * paper, save it as PDF, export it to Excel and search its text. The dialog keeps copies of the
 * template and data; prepare lays the report out with ReportEngine, and refresh pushes the current
 * page and zoom into the PreviewPage canvas inside a scroll area and updates the page controls.
 * Navigation, zoom and page setup change m_page, m_zoom or the template's page, then go through
 * setPage, setZoom or applyPage, which end in refresh.
 */
#include "printing/TfrmPreview.h"

#include "core/Prompt.h"
#include "printing/FileDialogs.h"
#include "printing/ReportExport.h"
#include "printing/ReportPainter.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

// The page being looked at.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(QWidget* parent) : QWidget(parent) {}
    // Points at the dialog's prepared report and does not own it; refresh sets it again after
    // every prepare.
    const PreparedReport* report = nullptr;
    int page = 0;
    double zoom = 1.0;

    // At 96 logical dpi and zoom 1.0 this is about 3.78 pixels per millimetre, so an A4 width of
    // 210 mm takes about 794 pixels.
    double pxPerMM() const { return zoom * logicalDpiX() / 25.4; }
    void relayout()
    {
        if (!report) return;
        const QSizeF mm = report->pageSizeMM();
        // A fixed size, page plus a border on each side, lets the scroll area scroll over a zoomed
        // page.
        setFixedSize(int(mm.width() * pxPerMM()) + 2 * kBorder, int(mm.height() * pxPerMM()) + 2 * kBorder);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!report) return;
        const QSizeF mm = report->pageSizeMM();
        const QRectF paper(kBorder, kBorder, mm.width() * pxPerMM(), mm.height() * pxPerMM());
        // A translucent shadow offset by 3 pixels is painted before the white paper, which then
        // covers all of it but its right and bottom edges.
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
        p.fillRect(paper, Qt::white);
        ReportPainter::paintPage(p, *report, page, pxPerMM(), paper.topLeft());
    }

private:
    static constexpr int kBorder = 12;
};

namespace {
// Entry 2 is 1.0, which is why the zoom box starts at index 2 to match the initial m_zoom.
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
}

TfrmPreview::TfrmPreview(const ReportTemplate& tpl, const ReportData& data, const QString& title, QWidget* parent)
    : QDialog(parent), m_tpl(tpl), m_data(data), m_title(title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(980, 760);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("打印"), this, &TfrmPreview::onPrint);
    bar->addAction(QStringLiteral("页面设置"), this, &TfrmPreview::onPageSetup);
    bar->addAction(QStringLiteral("保存PDF"), this, &TfrmPreview::onSavePdf);
    bar->addAction(QStringLiteral("导出Excel"), this, &TfrmPreview::onExportExcel);
    bar->addSeparator();
    bar->addAction(QStringLiteral("首页"), this, [this] { setPage(0); });
    bar->addAction(QStringLiteral("上页"), this, [this] { setPage(m_page - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setMinimum(1);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(bar);
    bar->addWidget(m_pageCount);
    bar->addAction(QStringLiteral("下页"), this, [this] { setPage(m_page + 1); });
    bar->addAction(QStringLiteral("末页"), this, [this] { setPage(m_report ? int(m_report->pages.size()) - 1 : 0); });
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    for (double z : kZooms) m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    // Negative item data marks the fit modes: -1 for page width and -2 for whole page, told apart
    // in onZoomChosen.
    m_zoomBox->addItem(QStringLiteral("页宽"), -1.0);
    m_zoomBox->addItem(QStringLiteral("整页"), -2.0);
    m_zoomBox->setCurrentIndex(2);
    bar->addWidget(m_zoomBox);
    bar->addAction(QStringLiteral("放大"), this, [this] { setZoom(m_zoom * 1.25); });
    bar->addAction(QStringLiteral("缩小"), this, [this] { setZoom(m_zoom / 1.25); });
    bar->addAction(QStringLiteral("查找"), this, &TfrmPreview::onFind);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QDialog::reject);

    m_canvas = new PreviewPage(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    // The spin box is 1-based while pages are 0-based.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    connect(m_zoomBox, &QComboBox::activated, this, &TfrmPreview::onZoomChosen);

    // When preparation fails the reason has already been shown, the canvas stays empty and
    // isPrepared reports false.
    if (prepare()) refresh();
}

bool TfrmPreview::prepare()
{
    QString error;
    // On failure m_report becomes empty, and every action that needs a report then returns early.
    m_report = ReportEngine::prepare(m_tpl, m_data, &error);
    if (!m_report) {
        Prompt::info(error);
        return false;
    }
    m_page = std::clamp(m_page, 0, int(m_report->pages.size()) - 1);
    return true;
}

void TfrmPreview::refresh()
{
    if (!m_report) return;
    m_canvas->report = &*m_report;
    m_canvas->page = m_page;
    m_canvas->zoom = m_zoom;
    m_canvas->relayout();
    // Blocking signals keeps setValue from firing valueChanged and calling setPage again; the
    // maximum is set first so the value is not clipped.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setMaximum(int(m_report->pages.size()));
    m_pageBox->setValue(m_page + 1);
    m_pageCount->setText(QStringLiteral(" / %1 页 ").arg(m_report->pages.size()));
}

void TfrmPreview::setPage(int page)
{
    if (!m_report) return;
    // Out-of-range requests are pinned to the ends: "previous" on the first page stays on page 0.
    m_page = std::clamp(page, 0, int(m_report->pages.size()) - 1);
    refresh();
}

void TfrmPreview::setZoom(double zoom)
{
    // Zoom in and out step by 1.25, so from 1.0 they go 1.25, 1.5625 and so on, stopping at 8.0 or
    // 0.1.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    refresh();
}

void TfrmPreview::fitZoom(bool wholePage)
{
    if (!m_report) return;
    const QSizeF mm = m_report->pageSizeMM();
    const double px = logicalDpiX() / 25.4;
    // 30 pixels are kept free, about the canvas border on both sides plus the shadow. With an
    // 830-pixel-wide viewport at 96 dpi, an A4 page gives 800 / (210 × 3.78) ≈ 1.01.
    const QSize room = m_scroll->viewport()->size() - QSize(30, 30);
    double z = room.width() / (mm.width() * px);
    // The whole-page fit takes the smaller of the width and height fits.
    if (wholePage) z = std::min(z, room.height() / (mm.height() * px));
    setZoom(z);
}

void TfrmPreview::onZoomChosen(int index)
{
    const double z = m_zoomBox->itemData(index).toDouble();
    // -2 falls below -1.5 and fits the whole page; -1 fits the width.
    if (z > 0) setZoom(z);
    else fitZoom(z < -1.5);
}

bool TfrmPreview::savePdf(const QString& path)
{
    if (!m_report) return false;
    QString error;
    if (!ReportPainter::exportPdf(*m_report, path, &error)) {
        Prompt::info(error);
        return false;
    }
    return true;
}

bool TfrmPreview::exportExcel(const QString& path)
{
    if (!m_report) return false;
    QString error;
    if (!ReportExport::toXlsx(*m_report, path, &error)) {
        Prompt::info(error);
        return false;
    }
    return true;
}

bool TfrmPreview::applyPage(const ReportPage& page)
{
    const ReportPage old = m_tpl.page;
    m_tpl.page = page;
    // When the new paper cannot be laid out, the old page is restored and prepared again so that
    // m_report matches the template once more.
    if (!prepare()) {
        m_tpl.page = old;
        prepare();
        refresh();
        return false;
    }
    refresh();
    return true;
}

bool TfrmPreview::find(const QString& text)
{
    if (!m_report || text.isEmpty()) return false;
    const int n = int(m_report->pages.size());
    for (int step = 1; step <= n; ++step) {
        // The search starts on the page after the current one and wraps around, ending on the
        // current page: with 5 pages on page 3 it checks 4, 0, 1, 2, 3.
        const int pg = (m_page + step) % n;
        for (const QString& t : m_report->pages[pg].texts())
            if (t.contains(text, Qt::CaseInsensitive)) {
                setPage(pg);
                return true;
            }
    }
    return false;
}

void TfrmPreview::onPrint()
{
    if (!m_report) return;
    QPrinter printer(QPrinter::HighResolution);
    ReportPainter::setUpPrinter(*m_report, printer);
    // The printer's range is 1-based, covering every page of the report.
    printer.setFromTo(1, int(m_report->pages.size()));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, int(m_report->pages.size()));
    if (dialog.exec() != QDialog::Accepted) return;
    // Only a page range or the current page sets from and to; any other choice passes 0 and 0.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page + 1;
    }
    // Called again after the dialog has run, with the printer the user picked.
    ReportPainter::setUpPrinter(*m_report, printer);
    ReportPainter::print(*m_report, printer, printer.copyCount(), printer.collateCopies(), from, to);
}

void TfrmPreview::onPageSetup()
{
    if (!m_report) return;
    QPrinter printer(QPrinter::HighResolution);
    ReportPainter::setUpPrinter(*m_report, printer);
    // The template's margins are handed over in millimetres, and full-page mode is turned off so
    // that the dialog works with these margins.
    printer.setPageMargins(QMarginsF(m_tpl.page.marginLeft, m_tpl.page.marginTop, m_tpl.page.marginRight,
                                     m_tpl.page.marginBottom),
                           QPageLayout::Millimeter);
    printer.setFullPage(false);
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QPageLayout layout = printer.pageLayout();
    ReportPage page = m_tpl.page;
    const QSizeF upright = layout.pageSize().size(QPageSize::Millimeter);
    // The dialog's size in millimetres is stored in tenths, upright: A4 at 210 mm becomes 2100.
    page.paperWidth = qRound(upright.width() * 10);
    page.paperHeight = qRound(upright.height() * 10);
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    page.marginLeft = m.left();
    page.marginTop = m.top();
    page.marginRight = m.right();
    page.marginBottom = m.bottom();
    // Any failure to lay out the new page is reported inside prepare.
    applyPage(page);
}

void TfrmPreview::onSavePdf()
{
    const QString path = FileDialogs::saveFile(this, QStringLiteral("保存为PDF"), m_title + QStringLiteral(".pdf"),
                                              QStringLiteral("PDF 文件 (*.pdf)"));
    // An empty path means the user cancelled.
    if (!path.isEmpty()) savePdf(path);
}

void TfrmPreview::onExportExcel()
{
    const QString path = FileDialogs::saveFile(this, QStringLiteral("导出Excel"), m_title + QStringLiteral(".xlsx"),
                                              QStringLiteral("Excel 文件 (*.xlsx)"));
    // The file is opened in the system's default program only after a successful export.
    if (!path.isEmpty() && exportExcel(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmPreview::onFind()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("查找"), QStringLiteral("查找内容："), QLineEdit::Normal,
                                               m_lastFind, &ok);
    if (!ok || text.isEmpty()) return;
    // The text is kept as the default for the next search prompt.
    m_lastFind = text;
    if (!find(text)) Prompt::info(QStringLiteral("没有找到“%1”!").arg(text));
}
