#pragma once
#include <QDialog>
#include <QTimer>

// The splash picture shown for about a second while the program starts.
class TfrmShow : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShow(const QString& title, QWidget* parent = nullptr);
    QTimer* Timer1() { return &m_timer; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_title;
    QTimer m_timer;
};
