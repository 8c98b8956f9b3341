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
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

StatChart::StatChart(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_view = new QChartView(new QChart(), this);
    m_view->setRenderHint(QPainter::Antialiasing);
    lay->addWidget(m_view);
}

namespace {
int fieldOf(const QAbstractItemModel& m, const QString& field)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Day or month labels under the bars: level while they fit side by side, upright when only
// their height fits, so no label is hidden behind its neighbour.
void fitLabels(QChart* chart, QBarCategoryAxis* x)
{
    const QStringList categories = x->categories();
    if (categories.isEmpty()) return;
    const QFontMetrics fm(x->labelsFont());
    int widest = 0;
    for (const QString& c : categories) widest = std::max(widest, fm.horizontalAdvance(c));
    const double slot = chart->plotArea().width() / categories.size();
    const int angle = widest + 6 <= slot ? 0 : -90;
    if (x->labelsAngle() != angle) x->setLabelsAngle(angle);
}

void axes(QChart* chart, QAbstractSeries* series, const QStringList& categories, double low, double high)
{
    auto* x = new QBarCategoryAxis(chart);
    x->append(categories);
    x->setTruncateLabels(false);
    auto* y = new QValueAxis(chart);
    y->setRange(std::min(0.0, low), high <= 0 ? 1.0 : high * 1.1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    QObject::connect(chart, &QChart::plotAreaChanged, x, [chart, x] { fitLabels(chart, x); });
}

// The labels of the bars: the name (long ones shortened); where drawn rows share a name, the
// details that tell them apart in brackets, and a number when two still read alike. A
// category axis keeps one of equal labels only, which would drop bars and move the labels
// onto other bars.
QStringList barLabels(const QStringList& names, const QList<QStringList>& details)
{
    QStringList out;
    for (int i = 0; i < names.size(); ++i) {
        QString name = names.at(i).isEmpty() ? QStringLiteral("（空）") : names.at(i);
        if (name.size() > 14) name = name.left(13) + QStringLiteral("…");
        if (names.count(names.at(i)) > 1) {
            QStringList shown;
            for (const QString& d : details.at(i))
                if (!d.trimmed().isEmpty()) shown << d.trimmed();
            if (!shown.isEmpty()) name += QStringLiteral("（%1）").arg(shown.join(QStringLiteral("，")));
        }
        QString label = name;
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
    std::stable_sort(values.begin(), values.end(), [](const Bar& a, const Bar& b) { return a.value > b.value; });
    const bool cut = values.size() > limit;
    if (cut) values = values.mid(0, limit);

    // Horizontal bars, the largest on top, so the names read in full.
    auto* chart = new QChart();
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
    for (int i = int(values.size()) - 1; i >= 0; --i) {
        *set << values.at(i).value;
        categories << labels.at(i);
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
    x->setRange(std::min(0.0, low), high <= 0 ? 1.0 : high * 1.1);
    x->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    m_bars = int(values.size());
}

void StatChart::setSeries(const QStringList& categories, const QList<QPair<QString, QList<double>>>& series, const QString& title)
{
    // One stacked bar per category: its height is the whole, its parts the series.
    auto* chart = new QChart();
    chart->setTitle(title);
    auto* bars = new QStackedBarSeries(chart);
    QList<double> up(categories.size(), 0.0), down(categories.size(), 0.0);
    const QList<QColor> colours = {QColor(70, 130, 180), QColor(230, 126, 34), QColor(46, 139, 87)};
    for (int i = 0; i < series.size(); ++i) {
        auto* set = new QBarSet(series.at(i).first);
        set->setColor(colours.value(i % colours.size()));
        const QList<double>& values = series.at(i).second;
        for (int c = 0; c < values.size(); ++c) {
            *set << values.at(c);
            if (c < categories.size()) (values.at(c) >= 0 ? up[c] : down[c]) += values.at(c);
        }
        bars->append(set);
    }
    bars->setBarWidth(0.8);
    chart->addSeries(bars);
    axes(chart, bars, categories, down.isEmpty() ? 0.0 : *std::min_element(down.begin(), down.end()),
         up.isEmpty() ? 0.0 : *std::max_element(up.begin(), up.end()));
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    m_bars = int(categories.size());
}

void StatChart::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter p(&printer);
    m_view->render(&p);
}
