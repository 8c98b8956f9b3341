#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "采购退货": goods sent back to a provider, typed in or taken over from its purchases.
class TfrmBuyReturnMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmBuyReturnMain(QWidget* owner = nullptr);

};
