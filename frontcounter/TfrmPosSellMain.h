#pragma once
#include "frameworks/BillOpener.h"

#include <QDialog>

class BillSession;
class LineGrid;
class MemberInfoBox;
class PriceSummary;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "前台销售": one sale of goods and services to a member (PosKinds::sale). Goods come from
// the goods selector (F7 or the name button) or by code; the payment dialog takes the money
// on "保存"; the receipt follows a successful save. Opened by OpenBill it shows a stored sale.
class TfrmPosSellMain : public QDialog, public OpensBill {
    Q_OBJECT
public:
    explicit TfrmPosSellMain(QWidget* owner = nullptr);
    // Starts a sale for the member; false without one.
    bool setClientID(const QString& clientID);
    void setOpenBill(const QString& billID) override;

    BillSession& session() { return *m_bill; }
    // Saves (checks, payment, transaction) and prints the receipt; true when stored.
    bool save();

    MemberInfoBox* member;
    LineGrid* DBGridEh1;
    QComboBox *TxtStockName, *TxtUserName;
    QLineEdit* cxRemark;
    QSpinBox* TxtMoneyMark;
    QLabel *TxtAllMark, *TxtAllMoney;
    // 原价合计, 优惠金额 and the amount due under the lines.
    PriceSummary* lblPriceSummary;
    // The whole-bill discount in per cent ("整单折扣：" … "%"), kept hidden: the shop sells at
    // the goods' own discounts; a stored sale that carries one shows it.
    QWidget* pnlDiscount;
    QLineEdit* TxtDiscount;
    QPushButton *btnSaveExit, *btnExit;

    // "经手人": the employee selector; its choice becomes the handler.
    void selectHandler();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void headerToSession();
    void showTotals();
    void deleteLine();
    void discountLeft();

    BillSession* m_bill;
};
