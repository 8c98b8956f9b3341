#pragma once
#include "frameworks/bill/TfrmTakeOverPicker.h"

// "选择估算单": the member's estimates; a double click on a line takes it into the repair order, "选中"
// takes every open line of the estimate into the three sets and closes.
class TfrmPrizeBuy : public TfrmTakeOverPicker {
    Q_OBJECT
public:
    explicit TfrmPrizeBuy(QWidget* owner = nullptr);
};
