#pragma once
#include <QDialog>

class MemberInfoBox;
class QLineEdit;
class QPushButton;

// "会员续费": tops up a member's card. The money comes in through the payment dialog (no card
// part); the rules are TopUp (core/TopUp).
class TfrmClientMoney : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClientMoney(QWidget* owner = nullptr);
    void setClientID(const QString& clientID);

    // Opens the dialog for the member unless it may not be topped up (then says why).
    // True when a top-up was stored.
    static bool open(const QString& clientID, QWidget* owner);

    MemberInfoBox* member;
    QLineEdit *TxtAllMoney, *TxtRemark;
    QPushButton *btnOK, *btnCancel;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QString m_clientID;
};
