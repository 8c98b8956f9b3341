#pragma once
#include "frameworks/list/TListEditDialog.h"

// The colour dialog of the colour list.
class TfrmColourEdit : public TListEditDialog {
    Q_OBJECT
public:
    explicit TfrmColourEdit(QWidget* owner = nullptr);
    static const EditDialogDef& definition();
};
