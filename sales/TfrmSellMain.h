#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "销售单": goods sold on account to a member, out of the warehouses.
class TfrmSellMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmSellMain(QWidget* owner = nullptr);
};
