#pragma once
#include "frameworks/settlement/TfrmSelUnPayBill.h"

// "选择付款单据": the provider's open purchases, returns, prepayments and opening payable.
class TfrmSelBuyUnPayBill : public TfrmSelUnPayBill {
    Q_OBJECT
public:
    explicit TfrmSelBuyUnPayBill(QWidget* owner = nullptr);
};
