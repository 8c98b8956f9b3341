#pragma once
#include "frameworks/bill/TfrmTakeOverPicker.h"

// "选择采购进货单": the purchases of the return's provider; a double click on a line takes
// it into the return, "选中" (or a double click on a bill) takes the whole bill and closes.
class TfrmSelBuy : public TfrmTakeOverPicker {
    Q_OBJECT
public:
    explicit TfrmSelBuy(QWidget* owner = nullptr);
};
