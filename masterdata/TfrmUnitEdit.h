#pragma once
#include "frameworks/list/TListEditDialog.h"

// The unit dialog of the unit list.
class TfrmUnitEdit : public TListEditDialog {
    Q_OBJECT
public:
    explicit TfrmUnitEdit(QWidget* owner = nullptr);
    static const EditDialogDef& definition();
};
