#pragma once
#include <QMainWindow>

// The back-office main window.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;
};
