#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// Changing the logged-in user's own password: old, new and confirmation.
class TfrmPassEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPassEdit(QWidget* owner = nullptr);

    QLineEdit* cxUserName;
    QLineEdit* cxOldPass;
    QLineEdit* cxNewPass;
    QLineEdit* cxConfirm;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;
};
