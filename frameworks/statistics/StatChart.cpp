#include "frameworks/statistics/StatChart.h"

#include "frameworks/grid/RowSet.h"

#include <QAbstractItemModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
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

void axes(QChart* chart, QAbstractSeries* series, const QStringList& categories, double low, double high)
{
    auto* x = new QBarCategoryAxis(chart);
    x->append(categories);
    x->setTruncateLabels(false);
    int longest = 0;
    for (const QString& c : categories) longest = std::max(longest, int(c.size()));
    x->setLabelsAngle(categories.size() > 8 && longest > 3 ? -60 : 0);
    auto* y = new QValueAxis(chart);
    y->setRange(std::min(0.0, low), high <= 0 ? 1.0 : high * 1.1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}
} // namespace

void StatChart::setBars(const QAbstractItemModel& rows, const QString& labelField, const QString& valueField,
                        const QString& title, int limit)
{
    QList<QPair<QString, double>> values;
    const int lc = fieldOf(rows, labelField), vc = fieldOf(rows, valueField);
    if (lc >= 0 && vc >= 0)
        for (int r = 0; r < rows.rowCount(); ++r) {
            QString label = rows.index(r, lc).data(Qt::EditRole).toString();
            if (label.isEmpty()) label = QStringLiteral("（空）");
            values << qMakePair(label, rows.index(r, vc).data(Qt::EditRole).toDouble());
        }
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (values.size() > limit) values = values.mid(0, limit);

    // Horizontal bars, the largest on top, so the names read in full.
    auto* chart = new QChart();
    chart->setTitle(title);
    chart->legend()->hide();
    auto* set = new QBarSet(title);
    set->setColor(QColor(70, 130, 180));
    QStringList categories;
    double low = 0, high = 0;
    for (auto it = values.crbegin(); it != values.crend(); ++it) {
        *set << it->second;
        categories << (it->first.size() > 14 ? it->first.left(13) + QStringLiteral("…") : it->first);
        low = std::min(low, it->second);
        high = std::max(high, it->second);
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
    auto* chart = new QChart();
    chart->setTitle(title);
    auto* bars = new QBarSeries(chart);
    double low = 0, high = 0;
    const QList<QColor> colours = {QColor(70, 130, 180), QColor(230, 126, 34), QColor(46, 139, 87)};
    for (int i = 0; i < series.size(); ++i) {
        auto* set = new QBarSet(series.at(i).first);
        set->setColor(colours.value(i % colours.size()));
        for (double v : series.at(i).second) {
            *set << v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        bars->append(set);
    }
    bars->setBarWidth(0.9);
    chart->addSeries(bars);
    axes(chart, bars, categories, low, high);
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
