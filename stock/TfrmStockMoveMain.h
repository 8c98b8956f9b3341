#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "仓库调拨": goods moved from one warehouse into another.
class TfrmStockMoveMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmStockMoveMain(QWidget* owner = nullptr);
};
