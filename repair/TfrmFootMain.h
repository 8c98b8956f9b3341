#pragma once
#include "repair/TfrmRepairBill.h"

// "结算单": what the customer owes: type A from repair orders, type B from type A settlements.
class TfrmFootMain : public TfrmRepairBill {
    Q_OBJECT
public:
    explicit TfrmFootMain(QWidget* owner = nullptr);
};
