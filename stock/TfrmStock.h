#pragma once
#include "stock/StockGoodsView.h"

// "现有库存": the stock of every goods item, colour and warehouse with its value at the
// cost price. Also opened from the front counter.
class TfrmStock : public StockGoodsView {
    Q_OBJECT
public:
    explicit TfrmStock(QWidget* owner = nullptr);
    static QueryWindowDef definition();

protected:
    void open(bool filtered) override;
};
