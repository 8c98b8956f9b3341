/*
 * Builds a fixed-width panel of figures from businessBands and businessFigures, with a chart
 * beside it, and fills both for a chosen date period. The constructor creates one value label per
 * figure, keys it in m_figures by its result column, and seeds the period with the first and last
 * day of the server date's month. The first show applies toolbar rights and runs the query once.
 * Each query keeps the procedure result in m_result, writes every figure from its first row, and
 * passes the daily takings to the chart. Printing draws the page widget scaled to the printer, and
 * it does nothing until a query has returned rows.
 */
#include "statistics/TfrmSellBusiness.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/statistics/StatisticsProcedures.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/statistics/StatChart.h"
#include "statistics/BusinessFigures.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

// The registered name matches the object name the constructor sets.
QARVO_REGISTER_WINDOW(TfrmSellBusiness, "frmSellBusiness")

namespace {
// The bands alternate these two backgrounds: bands at even indexes take the first, bands at odd
// indexes the second.
const QColor kInfoYellow(255, 255, 225);
const QColor kSkyBlue(166, 202, 240);
} // namespace

TfrmSellBusiness::TfrmSellBusiness(QWidget* owner) : TfrmAllFormParent(owner)
{
    setObjectName(QStringLiteral("frmSellBusiness"));
    setWindowTitle(QStringLiteral("营业分析"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    act_Print->setVisible(true);
    connect(act_Print, &QAction::triggered, this, ActionGuard::slot(this, &TfrmSellBusiness::act_PrintExecute));

    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* filter = new QWidget(body);
    auto* fl = new QHBoxLayout(filter);
    fl->setContentsMargins(6, 4, 6, 4);
    fl->addWidget(new QLabel(QStringLiteral("日期段"), filter));
    FDate = new DateBox(filter);
    FDate->setObjectName(QStringLiteral("FDate"));
    fl->addWidget(FDate);
    fl->addWidget(new QLabel(QStringLiteral("至"), filter));
    EDate = new DateBox(filter);
    EDate->setObjectName(QStringLiteral("EDate"));
    fl->addWidget(EDate);
    btnQuery = new QPushButton(QStringLiteral("查询"), filter);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    fl->addWidget(btnQuery);
    fl->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
    lay->addWidget(filter);

    m_page = new QWidget(body);
    auto* page = new QHBoxLayout(m_page);
    page->setContentsMargins(4, 0, 4, 4);
    Panel2 = new QFrame(m_page);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFocusPolicy(Qt::StrongFocus);
    Panel2->setFixedWidth(738);
    static_cast<QFrame*>(Panel2)->setFrameShape(QFrame::StyledPanel);
    auto* bands = new QVBoxLayout(Panel2);
    bands->setSpacing(4);
    auto* heading = new QLabel(QStringLiteral("营 业 分 析"), Panel2);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 6);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    bands->addWidget(heading);
    const QStringList& names = businessBands();
    for (int b = 0; b < names.size(); ++b) {
        auto* band = new QFrame(Panel2);
        band->setAutoFillBackground(true);
        QPalette pal = band->palette();
        pal.setColor(QPalette::Window, b % 2 == 0 ? kInfoYellow : kSkyBlue);
        band->setPalette(pal);
        auto* grid = new QGridLayout(band);
        grid->setContentsMargins(6, 3, 6, 3);
        grid->setVerticalSpacing(2);
        auto* title = new QLabel(names.at(b), band);
        QFont tf = title->font();
        tf.setBold(true);
        tf.setUnderline(true);
        title->setFont(tf);
        title->setFixedWidth(80);
        grid->addWidget(title, 0, 0);
        int row = 0, col = 0;
        // Each band keeps only its own figures, in businessFigures order. Column 0 holds the band
        // title, so figure pair c sits in grid columns 1+2c and 2+2c.
        for (const BusinessFigure& f : businessFigures()) {
            if (f.band != names.at(b)) continue;
            // A new row starts after four pairs, or when a figure sets rowBreak, but never before
            // a row has its first pair. For example, rowBreak on the third figure leaves two pairs
            // in row 0 and puts the third at row 1, column 0.
            if ((f.rowBreak || col == 4) && col > 0) {
                ++row;
                col = 0;
            }
            auto* label = new QLabel(f.label, band);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* value = new QLabel(band);
            // The result column is both the object name and the m_figures key. If two figures
            // share a column, the later label replaces the earlier one in the hash.
            value->setObjectName(f.column);
            value->setMinimumWidth(80);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setFrameShape(QFrame::Panel);
            value->setFrameShadow(QFrame::Sunken);
            // Routes mouse presses on the value labels to eventFilter, which moves the focus to
            // Panel2.
            value->installEventFilter(this);
            m_figures.insert(f.column, value);
            grid->addWidget(label, row, 1 + col * 2);
            grid->addWidget(value, row, 2 + col * 2);
            ++col;
        }
        bands->addWidget(band);
    }
    bands->addStretch(1);
    page->addWidget(Panel2);
    chart = new StatChart(m_page);
    chart->setObjectName(QStringLiteral("chart"));
    chart->setMinimumWidth(420);
    page->addWidget(chart, 1);
    lay->addWidget(m_page, 1);
    setBody(body);
    resize(1200, 700);

    // The default period is the server date's whole month. A server date of the 14th of a month
    // gives its 1st and its last day.
    ActionGuard::run([this] {
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        FDate->setText(TDM::MonthFirstDay(today).toString(Qt::ISODate));
        EDate->setText(TDM::MonthLastDay(today).toString(Qt::ISODate));
    });
}

void TfrmSellBusiness::showEvent(QShowEvent* e)
{
    TfrmAllFormParent::showEvent(e);
    // Rights and the first query run only on the first show. Later show events, such as a restore
    // after minimising, leave the figures as they are.
    if (m_shown) return;
    m_shown = true;
    ActionGuard::run([this] {
        ApplyToolbarRights(toolbarActions(), DM->CurRoleID, QStringLiteral("Tj009"));
        btnQueryClick();
    });
}

// The figures are display only: a click puts the focus on the panel.
bool TfrmSellBusiness::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses on labels are swallowed. All other events go on to the base class.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched)) {
        Panel2->setFocus();
        return true;
    }
    return TfrmAllFormParent::eventFilter(watched, event);
}

void TfrmSellBusiness::btnQueryClick()
{
    // Both dates must be filled before PeriodRefused sees them.
    if (FDate->text().trimmed().isEmpty() || EDate->text().trimmed().isEmpty()) {
        Prompt::info(QStringLiteral("日期段不能为空!"));
        return;
    }
    if (PeriodRefused(FDate, EDate)) return;
    StatQuery q;
    q.from = QDate::fromString(FDate->text(), Qt::ISODate);
    q.to = QDate::fromString(EDate->text(), Qt::ISODate);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out of the function, including an exception
    // from the procedure calls.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    m_result = sp_S_Business(DM->AdoConn(), q);
    // Every figure reads the first result row, formatted by its column and format.
    for (const BusinessFigure& f : businessFigures())
        m_figures.value(f.column)->setText(DisplayFormat::applyFor(f.column, f.format, m_result.value(0, f.column).toDouble()));

    const ProcedureRows rows = dailyTakings(DM->AdoConn(), q);
    QList<DayTakings> days;
    // Each daily row becomes one DayTakings of its day, FPosMoney, FSellMoney and FFootMoney.
    for (int r = 0; r < rows.rows.size(); ++r)
        days << DayTakings{QDate::fromString(rows.value(r, "FDay").toString(), Qt::ISODate), rows.value(r, "FPosMoney").toDouble(),
                           rows.value(r, "FSellMoney").toDouble(), rows.value(r, "FFootMoney").toDouble()};
    const TakingsChart takings = takingsChart(days);
    // The chart title adds the period to the title that takingsChart gives.
    chart->setSeries(takings.categories, takings.series,
                     QStringLiteral("%1 %2 至 %3").arg(takings.title, FDate->text(), EDate->text()));
}

void TfrmSellBusiness::act_PrintExecute()
{
    // Before the first query, or after one that returned no rows, nothing is printed.
    if (m_result.rows.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("营业分析 %1 至 %2").arg(FDate->text(), EDate->text()));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter p(&printer);
    const QRect page = p.viewport();
    // One factor for both axes keeps the page's proportions. The extra 30 units leave room for the
    // heading line. For a 6000×4000 viewport and a 1200×670 page, the ratios are 5.0 and about
    // 5.71, so 5.0 is used.
    const double scale = std::min(page.width() / double(m_page->width()), page.height() / double(m_page->height() + 30));
    p.scale(scale, scale);
    p.drawText(QPoint(10, 20), QStringLiteral("营业分析  %1 至 %2").arg(FDate->text(), EDate->text()));
    // The shift is in scaled units, so the page is drawn just below the heading.
    p.translate(0, 30);
    m_page->render(&p);
}
