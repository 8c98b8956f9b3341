#pragma once
#include "core/ChargeRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "收款": collects the money of a front-counter sale, a top-up or a counted-service sale —
// a card part up to the member's balance and a cash part onto an account, with change.
// The rules are Charge (core/ChargeRules); this dialog shows and edits its State.
class TfrmChargeMoney : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChargeMoney(QWidget* owner = nullptr);

    // The amount due and the card balance (0: no card payment possible).
    void setAmounts(double due, double balance, const QList<Charge::Voucher>& vouchers = {});
    Charge::Result result() const { return m_result; }

    // Makes the dialog the programs' ChargeService unless another one is installed.
    static void useAsService();

    QLineEdit *TxtAllMoney, *TxtCardMoney, *TxtPayMoney, *TxtZeroMoney;
    QCheckBox *TxtCard, *TxtCash;
    // "抵用券结帐：": shown when the bill may be paid with vouchers valid today.
    QWidget* pnlVoucher;
    QCheckBox* TxtVoucher;
    QComboBox *cbVoucher, *cbVoucherFace;
    QLineEdit *TxtVoucherCount, *TxtVoucherMoney;
    QGroupBox* grpCash;
    QComboBox* TxtBankName;
    QPushButton *btnOK, *btnCancel;

    // Double click in the account box: the account list; the account current there when it
    // closes becomes the one received on.
    void openBankList();

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fromState();
    void toState();
    void loadBanks();
    void fillFaces();

    Charge::State m_state;
    Charge::Result m_result;
    bool m_showing = false;
};
