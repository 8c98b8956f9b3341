#pragma once
#include "frameworks/list/TListEditDialog.h"

class DateBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The event dialog: number, entry day, the member by card number or by owner (one key),
// reminder day, handling employee by name, reminder text. Saving runs EventRules::check.
class TfrmEventEdit : public TListEditDialog {
    Q_OBJECT
public:
    explicit TfrmEventEdit(QWidget* owner = nullptr);

    QLineEdit* cxBillCode;
    DateBox* cxBillDate;
    QLineEdit *cxClientCode, *cxClientName;
    DateBox* cxHintDate;
    QComboBox* cxUserName;
    QPlainTextEdit* cxRemark;

    // The member of the row; both member boxes show it.
    void setClient(const QString& clientID);
    QString clientID() const { return m_clientID; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void loadRow();
    void storeRow();
    void attachSearch(QLineEdit* box, const QString& field);
    QList<QWidget*> m_order;
    QString m_clientID;
    bool m_loaded = false;
};
