#pragma once
#include "frameworks/list/TQueryWindow.h"
#include "masterdata/CategoryTreeView.h"
#include "stock/StockViewRules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The current-stock and low-stock windows: the goods category tree (with its commands) on
// the left, the goods filters above, the grid of stock rows. "查询" and a click on the tree
// query with the filters; the first query on show takes none.
class StockGoodsView : public TQueryWindow {
    Q_OBJECT
public:
    StockGoodsView(const QueryWindowDef& def, bool currentStock, QWidget* owner);

    CategoryTreeView* tv1;
    QLineEdit *edtGoodsCode, *edtGoodsName, *edtSpec;
    QLineEdit* edtStockName = nullptr;  // current stock only
    QCheckBox* chkAmount = nullptr;     // "库存数量大于零", current stock only
    QPushButton* btnQuery;

    void btnQueryClick();
    StockViewRules::GoodsFilter filter() const;

protected:
    void runQuery() override;
    // Opens the grid with or without the filters.
    virtual void open(bool filtered) = 0;

private:
    bool m_filtered = false;
};
