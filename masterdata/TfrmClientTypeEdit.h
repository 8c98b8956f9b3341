/*
 * Declares the member level dialog built from its static MasterDialogDef.
 */
#pragma once
#include "masterdata/TMasterEditDialog.h"

// The member level dialog.
class TfrmClientTypeEdit : public TMasterEditDialog {
    Q_OBJECT
public:
    explicit TfrmClientTypeEdit(QWidget* owner = nullptr);
    static const MasterDialogDef& definition();
};
