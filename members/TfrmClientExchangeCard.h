#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "更换会员卡": gives a member a new card number and password; the old number is kept.
class TfrmClientExchangeCard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClientExchangeCard(QWidget* owner = nullptr);

    // The member whose card is exchanged; without one the dialog closes at once.
    void setClientID(const QString& clientID);

    QLineEdit *TxtClientCode, *TxtClientName, *TxtCardID, *TxtTypeName, *TxtAllMark, *TxtCardMoney;
    QLineEdit *TxtNewClientCode, *TxtOldPass, *TxtPass, *TxtPass1;
    QPushButton *btnOK, *btnCancel;

    // "确定(&S)": the exchange's checks, then the exchange; closes with OK when it is done.
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_clientID;
    QList<QLineEdit*> m_inputs;
};
