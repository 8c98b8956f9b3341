#pragma once
#include <QDialog>

class QPushButton;

// Emptying the account set: "数据清理" (bills only) and "初始化" (everything), each after a
// question and a typed confirmation.
class TfrmSystemInit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSystemInit(QWidget* owner = nullptr);

    QPushButton* btnClear;
    QPushButton* btnInit;

    void btnClearClick();
    void btnInitClick();

private:
    bool confirmTyped(const QString& word);
};
