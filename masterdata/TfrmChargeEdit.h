/*
 * Declares the charge item dialog built from its static MasterDialogDef.
 */
#pragma once
#include "masterdata/TMasterEditDialog.h"

// The charge item dialog.
class TfrmChargeEdit : public TMasterEditDialog {
    Q_OBJECT
public:
    explicit TfrmChargeEdit(QWidget* owner = nullptr);
    static const MasterDialogDef& definition();
};
