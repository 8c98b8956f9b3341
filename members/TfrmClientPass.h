#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "验证密码": asks for a member's card password before the member pays. The typed text is
// checked against the stored hash; the dialog never holds the password itself.
class TfrmClientPass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClientPass(QWidget* owner = nullptr);

    // The member whose card is checked. A card without a password cancels the dialog at once.
    void setClientID(const QString& clientID);

    // The front counter's check: true when the member's card has no password or the
    // right one was typed; false when the cashier cancelled.
    static bool confirm(const QString& clientID, QWidget* owner = nullptr);

    QLineEdit* TxtPassWork;
    QPushButton *btnOK, *btnCancel;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QString m_clientID;
};
