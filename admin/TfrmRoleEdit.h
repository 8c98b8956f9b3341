#pragma once
#include "frameworks/list/TListEditDialog.h"

// The role dialog: name (not empty, not another role's) and remark.
class TfrmRoleEdit : public TListEditDialog {
    Q_OBJECT
public:
    explicit TfrmRoleEdit(QWidget* owner = nullptr);
    static const EditDialogDef& definition();

protected:
    void done(int r) override;
};
