#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "批发退货": goods a member brings back, typed in or taken over from the member's sales.
class TfrmSellReturnMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmSellReturnMain(QWidget* owner = nullptr);
};
