#pragma once
#include "masterdata/TCategoryEdit.h"

// The goods category dialog.
class TfrmTypeEdit : public TCategoryEdit {
    Q_OBJECT
public:
    explicit TfrmTypeEdit(QWidget* owner = nullptr);
};
