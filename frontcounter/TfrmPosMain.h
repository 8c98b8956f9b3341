#pragma once
#include <QMainWindow>

// The front-counter window.
class TfrmPosMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPosMain(QWidget* parent = nullptr);
};
