#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "优惠折扣单": discount rates by spending band for a period.
class TfrmSellDiscount : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmSellDiscount(QWidget* owner = nullptr);
};
