#pragma once
#include "frameworks/settlement/TfrmAccountPay.h"

// "付款单": money paid to a provider, settling its open bills or paid in advance.
class TfrmBuyAccountPay : public TfrmAccountPay {
    Q_OBJECT
public:
    explicit TfrmBuyAccountPay(QWidget* owner = nullptr);
};
