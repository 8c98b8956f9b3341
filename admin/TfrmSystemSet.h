#pragma once
#include "admin/SystemSettings.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The company settings: four pages, checks in order (the failing page is turned to and its
// box focused), the modem port by name, the send timer switched once the row is stored.
class TfrmSystemSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSystemSet(QWidget* owner = nullptr);

    QTabWidget* PageControl1;
    QLineEdit *cxCompanyName, *cxShortName, *cxPhone, *cxFax, *cxAddress;
    QSpinBox *cxAmountDig, *cxPriceDig, *cxMoneyDig;
    QCheckBox* cxIsStock;
    QCheckBox* cxAutoPrice;
    QLineEdit* cxMoneyMark;
    QLineEdit *cxYear, *cxSafeTy, *cxBiz, *cxBoat, *cxFoster, *cxBackCall;
    QComboBox* cxCOM;
    QLineEdit* cxSendTime;
    QCheckBox* cxSend;
    QPlainTextEdit* memos[7];
    QCheckBox* edits[7];
    QPushButton *btnCompany, *btnClient, *btnCarNum, *btnDate;
    QPushButton *btnOK, *btnCancel;

    // The serial ports present, by name; the stored port is kept even when it is absent.
    void fillPorts();
    void placeholder(QChar mark);
    void btnOKClick();
    SystemSettings::Company entered() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showCompany(const SystemSettings::Company& c);
    QHash<QString, QWidget*> m_byColumn;
    QString m_storedCom;
    bool m_loaded = false;
};
