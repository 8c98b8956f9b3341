#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"
#include "frameworks/settlement/SettlementKind.h"

class QPushButton;

// A payment or receipt window: the bill window with "计算", the account box opening the
// cash and bank accounts on a double click, and "引单" through the open-bill picker.
class TfrmAccountPay : public TfrmAllBillParent {
    Q_OBJECT
public:
    TfrmAccountPay(const BillWindowDef& def, const SettlementTexts& texts, QWidget* owner = nullptr);

    const SettlementTexts& texts() const { return m_texts; }
    QPushButton* BtnAll;
    void BtnAllClick();
    // The cash and bank accounts (TfrmBank) under their own entry right and toolbar rights.
    void openBank();
    // The payment type and partner boxes follow the lines.
    void refreshEnabled();

protected:
    void act_QuoteExecute() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    SettlementTexts m_texts;
};
