#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The login dialog: user name and password, three attempts.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(const QString& title, QWidget* parent = nullptr);

    QLineEdit* cxUser;
    QLineEdit* cxPassword;
    QPushButton* rzOK;
    QPushButton* rzCancel;
    QPushButton* btn1; // hidden: closes with the OK result
    QPushButton* btn2; // hidden: closes with the Cancel result

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void rzOKClick();
    QString m_title;
};

// Shows the login dialog. Returns the failed attempts before a successful login (0..2),
// or 4 when the dialog closed without one.
int Login(const QString& title);
