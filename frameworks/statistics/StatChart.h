#pragma once
#include <QWidget>

class QAbstractItemModel;
class QChartView;

// A bar chart of a grid's rows: the first `limit` rows by the value field, largest first.
// Also the business overview's chart of daily takings (several series over days).
class StatChart : public QWidget {
    Q_OBJECT
public:
    explicit StatChart(QWidget* parent = nullptr);

    void setBars(const QAbstractItemModel& rows, const QString& labelField, const QString& valueField,
                 const QString& title, int limit = 20);
    // One line per series over the categories (days).
    void setSeries(const QStringList& categories, const QList<QPair<QString, QList<double>>>& series, const QString& title);
    int barCount() const { return m_bars; }
    QChartView* view() const { return m_view; }
    // Prints the chart on a printer the user picks.
    void print();

private:
    QChartView* m_view;
    int m_bars = 0;
};
