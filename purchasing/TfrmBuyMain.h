#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "采购单": goods received from a provider into the warehouses.
class TfrmBuyMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmBuyMain(QWidget* owner = nullptr);
};
