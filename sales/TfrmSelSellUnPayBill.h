#pragma once
#include "frameworks/settlement/TfrmSelUnPayBill.h"

// "选择收款单据": the member's open sales, returns and advance receipts.
class TfrmSelSellUnPayBill : public TfrmSelUnPayBill {
    Q_OBJECT
public:
    explicit TfrmSelSellUnPayBill(QWidget* owner = nullptr);
};
