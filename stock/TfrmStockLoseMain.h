#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "报损报溢": goods written off (报损) or surplus found (报溢) in a warehouse.
class TfrmStockLoseMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmStockLoseMain(QWidget* owner = nullptr);
};
