#pragma once
#include "repair/TfrmRepairBill.h"

// "估算单": the member's car job priced before the work: no stock, quoted by repair orders.
class TfrmPrizeMain : public TfrmRepairBill {
    Q_OBJECT
public:
    explicit TfrmPrizeMain(QWidget* owner = nullptr);
};
