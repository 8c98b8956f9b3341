#pragma once
#include "frameworks/bill/TfrmTakeOverPicker.h"

// "选择维修单": the member's repair orders, whose open lines a type A settlement takes.
class TfrmSelService : public TfrmTakeOverPicker {
    Q_OBJECT
public:
    explicit TfrmSelService(QWidget* owner = nullptr);
};
