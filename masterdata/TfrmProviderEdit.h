/*
 * Declares the provider dialog, which is built from its shared static definition.
 */
#pragma once
#include "masterdata/TMasterEditDialog.h"

// The provider dialog.
class TfrmProviderEdit : public TMasterEditDialog {
    Q_OBJECT
public:
    explicit TfrmProviderEdit(QWidget* owner = nullptr);
    static const MasterDialogDef& definition();
};
