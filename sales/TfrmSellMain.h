#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

class PriceSummary;

// "销售单": goods sold on account to a member, out of the warehouses.
class TfrmSellMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmSellMain(QWidget* owner = nullptr);

    // 原价合计, 优惠金额 and the amount due under the lines.
    PriceSummary* lblPriceSummary;
};
