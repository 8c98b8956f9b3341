#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

// "前台设置": this workstation's counter receipts — printed, previewed or not at all after a
// sale, a top-up or a counted-service sale — and the receipt heights ("小票设置…").
class TfrmPosSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPosSet(QWidget* parent = nullptr);

    QComboBox* cbReceipt;
    QPushButton *btnReceiptSet, *btnOK, *btnCancel;

public slots:
    void accept() override;
};
