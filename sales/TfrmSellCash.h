#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "现金抵用卷": a kind of cash voucher, its goods and its face values.
class TfrmSellCash : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmSellCash(QWidget* owner = nullptr);
};
