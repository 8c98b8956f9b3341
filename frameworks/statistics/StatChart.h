#pragma once
#include <QWidget>

class QAbstractItemModel;
class QChartView;
class QScrollArea;

// A bar chart of a grid's rows: one bar per row, the first `limit` rows by the value field,
// largest on top, each labelled with its own row (where drawn rows share a name, the detail
// fields in brackets tell them apart). Also the business overview's chart of takings (several
// series over days, months or years).
class StatChart : public QWidget {
    Q_OBJECT
public:
    explicit StatChart(QWidget* parent = nullptr);

    void setBars(const QAbstractItemModel& rows, const QString& labelField, const QString& valueField,
                 const QString& title, int limit = 20, const QStringList& detailFields = {});
    // One stacked lying bar per category (day, month or year), the first on top, a part per series.
    void setSeries(const QStringList& categories, const QList<QPair<QString, QList<double>>>& series, const QString& title);
    int barCount() const { return m_bars; }
    QChartView* view() const { return m_view; }
    // Prints the chart on a printer the user picks.
    void print();

private:
    QScrollArea* m_scroll;
    QChartView* m_view;
    int m_bars = 0;
};
