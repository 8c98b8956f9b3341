#pragma once
#include <QDialog>
#include <functional>

class LongWork;
class LongWorkBar;
class QLineEdit;
class QPushButton;

// The backup and the restore window: a note, the account set's name, the chosen file and
// the two buttons. One class; the two windows differ only in texts and the action. The
// backup, the check of the chosen file and the restore run off the window's thread, their
// steps on the strip with "取消"; a stopped backup leaves no file, a stopped restore the
// account set as it was.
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
    LongWork* work;
    LongWorkBar* workBar;

    void btnFileClick();
    void btnRunClick();

protected:
    void reject() override;

private:
    void runBackup();
    void runRestore();
    void restoreChecked(const QString& file);
    void restored();
    // The buttons wait while the work runs; the strip's "取消" is the one shown.
    void setWorking(bool on);
    void afterWork(std::function<void()> fn);
    Mode m_mode;
    qint64 m_stampBefore = 0;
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
