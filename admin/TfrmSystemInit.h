#pragma once
#include "database/Progress.h"

#include <QDialog>

class Database;
class LongWork;
class LongWorkBar;
class QPushButton;

// Emptying the account set: "数据清理" (bills only) and "初始化" (everything), each after a
// question and a typed confirmation.
class TfrmSystemInit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSystemInit(QWidget* owner = nullptr);

    QPushButton* btnClear;
    QPushButton* btnInit;
    LongWork* work;      // the emptying runs here, off the window's thread
    LongWorkBar* workBar;

    void btnClearClick();
    void btnInitClick();

private:
    bool confirmTyped(const QString& word);
    void runMaintenance(void (*emptying)(Database&, const StepProgress&), const QString& done, const QString& failed);
};
