#pragma once
#include "database/ProcedureRows.h"
#include "frameworks/list/TfrmAllFormParent.h"

#include <QHash>

class DateBox;
class QLabel;
class QPushButton;
class StatChart;

// "营业分析": the period's figures in eight bands, and its daily takings as a chart beside them.
class TfrmSellBusiness : public TfrmAllFormParent {
    Q_OBJECT
public:
    explicit TfrmSellBusiness(QWidget* owner = nullptr);

    DateBox *FDate, *EDate;
    QPushButton* btnQuery;
    QWidget* Panel2;
    StatChart* chart;

    void btnQueryClick();
    void act_PrintExecute();
    // The display box of a result column.
    QLabel* figure(const QString& column) const { return m_figures.value(column); }
    const ProcedureRows& result() const { return m_result; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QString, QLabel*> m_figures;
    ProcedureRows m_result;
    QWidget* m_page;
    bool m_shown = false;
};
