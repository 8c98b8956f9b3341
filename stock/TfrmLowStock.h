#pragma once
#include "stock/StockGoodsView.h"

// "库存报警": goods whose stock of their own colour, over all warehouses, is below their
// minimum, with the shortfall.
class TfrmLowStock : public StockGoodsView {
    Q_OBJECT
public:
    explicit TfrmLowStock(QWidget* owner = nullptr);
    static QueryWindowDef definition();

protected:
    void open(bool filtered) override;
};
