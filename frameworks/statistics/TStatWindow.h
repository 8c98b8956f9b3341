#pragma once
#include "frameworks/statistics/StatWindowDef.h"

#include <QHash>

class DateBox;
class PartnerBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class StatChart;

// A statistics window: "日期段" … "至", the declared filter boxes and "查询" above one
// read-only grid of the procedure's rows, with "输出", "打印", a bar chart of the rows and
// the drill-down to the declared detail.
class TStatWindow : public TQueryWindow {
    Q_OBJECT
public:
    explicit TStatWindow(const StatWindowDef& def, QWidget* owner = nullptr);

    const StatWindowDef& statDef() const { return m_stat; }
    DateBox *FDate, *EDate;
    QComboBox* TxtStockName = nullptr; // warehouse, when declared
    QPushButton* btnQuery;
    QAction* act_Chart;
    StatChart* chart;

    QLineEdit* box(const QString& name) const { return m_boxes.value(name); }
    PartnerBox* partnerBox(const QString& name) const;
    QComboBox* statusBox(const QString& name) const { return m_status.value(name); }
    QCheckBox* checkBox(const QString& name) const { return m_checks.value(name); }
    // A box that matches alias.column = value exactly while it shows `shown`.
    void pin(const QString& box, const QString& shown, const StatCondition& exact);
    void setStockID(const QString& stockID);
    QString stockID() const;

    // The query as the boxes stand; false (with the message shown and the focus on the box)
    // when a date or a required partner is empty.
    bool buildQuery(StatQuery& q);
    // Runs the query off the window's thread (longWork()); the rows arrive when it ends.
    void btnQueryClick();
    void showChart(bool on);
    // Double click on a summary row.
    void openDetail(int sourceRow);

    void act_PrintExecute() override;
    // The values a printout's heading names: the period, named filters, the warehouse.
    QList<QPair<QString, QString>> printTitle() const;

protected:
    void runQuery() override;
    void showEvent(QShowEvent* e) override;

private:
    void showRows(const ProcedureRows& rows);
    QString printCaption() const;
    QHash<QString, QComboBox*> m_status;
    QHash<QString, QCheckBox*> m_checks;
    bool m_queryAfterShow = false;
    StatWindowDef m_stat;
    QHash<QString, QLineEdit*> m_boxes;
    QHash<QString, QPair<QString, StatCondition>> m_pinned;
};
