#pragma once
#include "frameworks/list/TQueryWindow.h"

class LookupCombo;
class QPushButton;
class QSpinBox;

// "库存成本": the stock of each warehouse at the end of each month of the bounds, valued at
// the goods' current cost price.
class TfrmStockMoney : public TQueryWindow {
    Q_OBJECT
public:
    explicit TfrmStockMoney(QWidget* owner = nullptr);
    static QueryWindowDef definition();

    LookupCombo* cbStock; // "仓库名称"; empty = all
    QSpinBox *seFromYear, *seFromMonth, *seToYear, *seToMonth;
    QPushButton* btnQuery;
    void btnQueryClick();

protected:
    void runQuery() override { btnQueryClick(); }
};
