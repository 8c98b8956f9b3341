#pragma once
#include "frameworks/bill/TfrmTakeOverPicker.h"

// "选择批发销售单": the sales of the return's member; a double click on a line takes it into
// the return, "选中" (or a double click on a bill) takes the whole bill and closes.
class TfrmSelSell : public TfrmTakeOverPicker {
    Q_OBJECT
public:
    explicit TfrmSelSell(QWidget* owner = nullptr);
};
