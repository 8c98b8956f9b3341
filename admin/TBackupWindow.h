#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The backup and the restore window: a note, the account set's name, the chosen file and
// the two buttons. One class; the two windows differ only in texts and the action.
class TBackupWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { Backup, Restore };
    TBackupWindow(Mode mode, QWidget* owner = nullptr);

    QLineEdit* cxDataBase;
    QLineEdit* cxFileName;
    QPushButton* btnFile;
    QPushButton* btnRun;
    QPushButton* btnCancel;

    void btnFileClick();
    void btnRunClick();

private:
    void runBackup();
    void runRestore();
    Mode m_mode;
};

class TfrmDataBackUp : public TBackupWindow {
    Q_OBJECT
public:
    explicit TfrmDataBackUp(QWidget* owner = nullptr) : TBackupWindow(Backup, owner) {}
};

class TfrmDataRestore : public TBackupWindow {
    Q_OBJECT
public:
    explicit TfrmDataRestore(QWidget* owner = nullptr) : TBackupWindow(Restore, owner) {}
};
