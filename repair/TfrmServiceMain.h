#pragma once
#include "repair/TfrmRepairBill.h"

// "维修单": a member's car in the workshop: work, parts out of stock, charges.
class TfrmServiceMain : public TfrmRepairBill {
    Q_OBJECT
public:
    explicit TfrmServiceMain(QWidget* owner = nullptr);
};
