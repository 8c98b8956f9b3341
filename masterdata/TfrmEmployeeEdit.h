#pragma once
#include "masterdata/TMasterEditDialog.h"

// The employee dialog.
class TfrmEmployeeEdit : public TMasterEditDialog {
    Q_OBJECT
public:
    explicit TfrmEmployeeEdit(QWidget* owner = nullptr);
    static const MasterDialogDef& definition();
};
