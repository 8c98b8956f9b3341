#pragma once
#include "frameworks/list/TListEditDialog.h"

class QLineEdit;

// The operator dialog. The password box starts empty: a stored hash is never shown; on an
// edit an empty box keeps the password.
class TfrmUserEdit : public TListEditDialog {
    Q_OBJECT
public:
    explicit TfrmUserEdit(QWidget* owner = nullptr);
    static const EditDialogDef& definition();
    QLineEdit* cxPassWord;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
};
