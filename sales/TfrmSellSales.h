#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "促销单": price campaign for goods or for all goods, for a period.
class TfrmSellSales : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmSellSales(QWidget* owner = nullptr);
};
