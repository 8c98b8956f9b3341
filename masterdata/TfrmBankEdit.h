/*
 * Declares the account dialog built from its static MasterDialogDef.
 */
#pragma once
#include "masterdata/TMasterEditDialog.h"

// The account dialog.
class TfrmBankEdit : public TMasterEditDialog {
    Q_OBJECT
public:
    explicit TfrmBankEdit(QWidget* owner = nullptr);
    static const MasterDialogDef& definition();
};
