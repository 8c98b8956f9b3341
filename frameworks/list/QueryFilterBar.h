#pragma once
#include <QHash>
#include <QStringList>
#include <QWidget>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// One filter of a query window: a text box, a date range ("日期段" … "至"), a fixed
// drop-down list or one day.
struct QueryFilterDef {
    enum Kind { Text, DateRange, Choice, Date };
    QString name;  // control name, "TxtClientName"; a date range names its two boxes name+"From"/"To"
    QString label; // "车主姓名"
    Kind kind = Text;
    QStringList choices; // Choice: the entries, the first one chosen at start
    bool enterQueries = true; // Text: Enter runs the query (off when the box has its own Enter)
};

// The filter bar of a query window, laid out from declarations in rows of `perRow` filters
// with the "查询" button at the end.
class QueryFilterBar : public QWidget {
    Q_OBJECT
public:
    QueryFilterBar(const QList<QueryFilterDef>& filters, int perRow, QWidget* parent = nullptr);

    QString text(const QString& name) const;   // a text box or a drop-down; trimmed
    void setText(const QString& name, const QString& text);
    DateBox* dateFrom(const QString& name) const;
    DateBox* dateTo(const QString& name) const;
    DateBox* date(const QString& name) const; // a Date filter
    QLineEdit* textBox(const QString& name) const;
    QPushButton* btnQuery;
    // "查询" and Enter in a text box: the query, unless a period is reversed.
    void requestQuery();

signals:
    void queryRequested();

private:
    QHash<QString, QLineEdit*> m_texts;
    QHash<QString, QComboBox*> m_choices;
    QHash<QString, QPair<DateBox*, DateBox*>> m_dates;
    QHash<QString, DateBox*> m_days;
};
