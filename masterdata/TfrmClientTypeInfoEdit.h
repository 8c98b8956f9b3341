#pragma once
#include "masterdata/TCategoryEdit.h"

// The member kind dialog.
class TfrmClientTypeInfoEdit : public TCategoryEdit {
    Q_OBJECT
public:
    explicit TfrmClientTypeInfoEdit(QWidget* owner = nullptr);
};
