#pragma once
#include "frameworks/bill/TfrmTakeOverPicker.h"

// "选择结算单": the member's type A settlements, whose whole lines a type B settlement takes.
class TfrmSelFoot : public TfrmTakeOverPicker {
    Q_OBJECT
public:
    explicit TfrmSelFoot(QWidget* owner = nullptr);
};
