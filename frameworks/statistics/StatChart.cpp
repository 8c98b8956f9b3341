/*
 * Draws horizontal bar charts in a chart view inside a scroll area. setBars finds the label, value
 * and detail columns by header name, sorts the rows by value descending, keeps the first `limit`
 * and labels them through barLabels. setSeries stacks one bar per category. Each builds a new
 * QChart, swaps it into the view, deletes the old one and sets a minimum height per bar so the
 * area scrolls. print renders the current view.
 */
#include "frameworks/statistics/StatChart.h"

#include "frameworks/grid/RowSet.h"

#include <QAbstractItemModel>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHorizontalBarSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QHorizontalStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

StatChart::StatChart(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Every bar keeps room for its label; more bars than the window holds scroll.
    m_scroll = new QScrollArea(this);
    // The view's width follows the area; its height floor comes from setMinimumSize.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_view = new QChartView(new QChart());
    m_view->setRenderHint(QPainter::Antialiasing);
    m_scroll->setWidget(m_view);
    lay->addWidget(m_scroll);
}

namespace {
// Room per bar, per day of the takings, and around the plot.
constexpr int kBarPitch = 24;
constexpr int kDensePitch = 18;
constexpr int kChartMargins = 130;

// Matches horizontal header text case-insensitively and returns -1 when no column matches.
int fieldOf(const QAbstractItemModel& m, const QString& field)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// The labels of the bars: the name (long ones shortened); where drawn rows share a name, the
// details that tell them apart in brackets, and a number when two still read alike. A
// category axis keeps one of equal labels only, which would drop bars and move the labels
// onto other bars.
QStringList barLabels(QStringList names, const QList<QStringList>& details)
{
    for (QString& n : names)
        if (n.trimmed().isEmpty()) n = QStringLiteral("（空）");
    // A 20-character name becomes 13 characters plus the ellipsis.
    auto shortened = [](const QString& name) { return name.size() > 14 ? name.left(13) + QStringLiteral("…") : name; };
    QStringList shorts;
    for (const QString& n : names) shorts << shortened(n);
    QStringList out;
    for (int i = 0; i < names.size(); ++i) {
        // Shortened only where that keeps it apart from the other names.
        QString name = names.at(i);
        // Two 20-character names that differ only after character 13 shorten alike: the short form
        // counts 2 while each name counts 1, so both stay whole.
        if (shorts.count(shorts.at(i)) == names.count(names.at(i))) name = shorts.at(i);
        // Details are added only for names that occur more than once.
        if (names.count(names.at(i)) > 1) {
            QStringList shown;
            for (const QString& d : details.at(i))
                if (!d.trimmed().isEmpty()) shown << d.trimmed();
            if (!shown.isEmpty()) name += QStringLiteral("（%1）").arg(shown.join(QStringLiteral("，")));
        }
        QString label = name;
        // Three rows "A" without details become "A", "A #2" and "A #3".
        for (int n = 2; out.contains(label); ++n) label = QStringLiteral("%1 #%2").arg(name).arg(n);
        out << label;
    }
    return out;
}
} // namespace

void StatChart::setBars(const QAbstractItemModel& rows, const QString& labelField, const QString& valueField,
                        const QString& title, int limit, const QStringList& detailFields)
{
    struct Bar {
        QString name;
        QStringList details;
        double value;
    };
    QList<Bar> values;
    // When either field is missing, no bars are read and an empty chart is still swapped in.
    const int lc = fieldOf(rows, labelField), vc = fieldOf(rows, valueField);
    QList<int> dc;
    for (const QString& f : detailFields)
        if (fieldOf(rows, f) >= 0) dc << fieldOf(rows, f);
    if (lc >= 0 && vc >= 0)
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList details;
            for (int c : dc) details << rows.index(r, c).data(Qt::EditRole).toString();
            values << Bar{rows.index(r, lc).data(Qt::EditRole).toString(), details, rows.index(r, vc).data(Qt::EditRole).toDouble()};
        }
    // The stable sort keeps the model's order among equal values.
    std::stable_sort(values.begin(), values.end(), [](const Bar& a, const Bar& b) { return a.value > b.value; });
    const bool cut = values.size() > limit;
    if (cut) values = values.mid(0, limit);

    // Horizontal bars, the largest on top, so the names read in full.
    auto* chart = new QChart();
    // When rows were cut, the title names the limit.
    chart->setTitle(cut ? title + QStringLiteral("（前%1名）").arg(limit) : title);
    chart->legend()->hide();
    auto* set = new QBarSet(title);
    set->setColor(QColor(70, 130, 180));
    QStringList names;
    QList<QStringList> details;
    for (const Bar& b : values) {
        names << b.name;
        details << b.details;
    }
    const QStringList labels = barLabels(names, details);
    QStringList categories;
    double low = 0, high = 0;
    // Bars are added last to first because a horizontal bar series draws its first category at the
    // bottom; the largest thus lands on top.
    for (int i = int(values.size()) - 1; i >= 0; --i) {
        *set << values.at(i).value;
        categories << labels.at(i);
        // low and high start at 0, so the axis always includes zero.
        low = std::min(low, values.at(i).value);
        high = std::max(high, values.at(i).value);
    }
    auto* series = new QHorizontalBarSeries(chart);
    series->append(set);
    chart->addSeries(series);
    auto* y = new QBarCategoryAxis(chart);
    y->append(categories);
    y->setTruncateLabels(false);
    auto* x = new QValueAxis(chart);
    // With a largest value of 200 the axis ends at 220. When no value is above 0 it ends at 1, so
    // the range is not empty.
    x->setRange(std::min(0.0, low), high <= 0 ? 1.0 : high * 1.1);
    x->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    // With 20 bars the view needs at least 130 + 24 × 20 = 610 pixels.
    m_view->setMinimumSize(0, kChartMargins + kBarPitch * int(values.size()));
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    // setChart releases the previous chart, so it is deleted here.
    delete old;
    // Bars drawn, after the cut.
    m_bars = int(values.size());
}

void StatChart::setSeries(const QStringList& categories, const QList<QPair<QString, QList<double>>>& series, const QString& title)
{
    // One stacked bar per category, the first on top: its length is the whole, its parts the
    // series. Lying bars keep each day's label level beside its own bar.
    auto* chart = new QChart();
    chart->setTitle(title);
    auto* bars = new QHorizontalStackedBarSeries(chart);
    const int n = int(categories.size());
    // Per category, the sum of positive and of negative parts: the ends of each stack.
    QList<double> up(n, 0.0), down(n, 0.0);
    const QList<QColor> colours = {QColor(70, 130, 180), QColor(230, 126, 34), QColor(46, 139, 87)};
    for (int i = 0; i < series.size(); ++i) {
        auto* set = new QBarSet(series.at(i).first);
        // Colours cycle, so a fourth series reuses the first colour.
        set->setColor(colours.value(i % colours.size()));
        // Filled last category first to match the reversed axis. value() gives 0 for a series with
        // fewer entries.
        for (int c = n - 1; c >= 0; --c) {
            const double v = series.at(i).second.value(c);
            *set << v;
            (v >= 0 ? up[c] : down[c]) += v;
        }
        bars->append(set);
    }
    bars->setBarWidth(0.8);
    chart->addSeries(bars);
    QStringList bottomUp = categories;
    std::reverse(bottomUp.begin(), bottomUp.end());
    auto* y = new QBarCategoryAxis(chart);
    y->append(bottomUp);
    y->setTruncateLabels(false);
    QFont font = y->labelsFont();
    // Past 20 categories, labels shrink to at most 8 points.
    if (n > 20) font.setPointSize(std::min(font.pointSize(), 8));
    y->setLabelsFont(font);
    auto* x = new QValueAxis(chart);
    // With no categories, the range is 0 to 1.
    const double low = n ? *std::min_element(down.begin(), down.end()) : 0.0;
    const double high = n ? *std::max_element(up.begin(), up.end()) : 0.0;
    x->setRange(std::min(0.0, low), high <= 0 ? 1.0 : high * 1.1);
    x->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(y);
    bars->attachAxis(x);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // With 31 days the view needs at least 130 + 18 × 31 = 688 pixels.
    m_view->setMinimumSize(0, kChartMargins + kDensePitch * n);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    m_bars = n;
}

void StatChart::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    // Cancelling the dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter p(&printer);
    // Renders the view as shown into the printer's page.
    m_view->render(&p);
}
