/*
 * Declares the warehouse dialog, which is built from its shared static definition.
 */
#pragma once
#include "masterdata/TMasterEditDialog.h"

// The warehouse dialog.
class TfrmStockEdit : public TMasterEditDialog {
    Q_OBJECT
public:
    explicit TfrmStockEdit(QWidget* owner = nullptr);
    static const MasterDialogDef& definition();
};
