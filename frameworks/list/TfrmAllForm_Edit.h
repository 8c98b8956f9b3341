#pragma once
#include <QDialog>

class QPushButton;
class QVBoxLayout;

// Modal results of the edit dialogs: OK saves and adds another, Yes saves and closes,
// anything else discards.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6 };

// Base of the edit dialogs: a fixed dialog with "保存新增" (OK), "保存退出" (Yes) and "退    出".
class TfrmAllForm_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAllForm_Edit(QWidget* owner = nullptr);

    QPushButton* btnSaveAdd;
    QPushButton* btnSaveExit;
    QPushButton* btnExit;
    QPushButton* btn1; // hidden; closes with Cancel

protected:
    // Where heirs put their fields, above the buttons.
    QWidget* Body;
    QVBoxLayout* m_layout;
};
