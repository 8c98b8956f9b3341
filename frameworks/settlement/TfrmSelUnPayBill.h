#pragma once
#include "frameworks/settlement/SettlementKind.h"

#include <QDialog>
#include <QSqlRecord>

class BillSession;
class DataGrid;
class QPushButton;
class SelectRows;

// The open bills of a payment's provider or a receipt's member, each with a check box:
// "反选" turns every box over, "确定" takes the checked bills into the payment, "取消"
// closes without change. Heirs give the side's texts and window key.
class TfrmSelUnPayBill : public QDialog {
    Q_OBJECT
public:
    TfrmSelUnPayBill(const SettlementTexts& texts, QWidget* owner = nullptr);

    // Set before showing: the caller's window key and the partner.
    QString CallerKey;
    QString PartnerID;
    void setTarget(BillSession* bill) { m_target = bill; }

    DataGrid* DBGridEh1;
    QPushButton *btnSelect, *BtnCancel, *btnOk;
    int rowCount() const { return m_rows.size(); }
    bool isSelected(int row) const;
    void setSelected(int row, bool on);
    void btnSelectClick();
    void btnOkClick();
    // Reads the partner's open bills.
    void open();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    SettlementTexts m_texts;
    SelectRows* qryMain;
    QList<QSqlRecord> m_rows;
    BillSession* m_target = nullptr;
    bool m_shown = false;
};
