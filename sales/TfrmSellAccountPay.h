#pragma once
#include "frameworks/settlement/TfrmAccountPay.h"

// "收款单": money received from a member, settling the member's open bills or in advance.
class TfrmSellAccountPay : public TfrmAccountPay {
    Q_OBJECT
public:
    explicit TfrmSellAccountPay(QWidget* owner = nullptr);
};
