#pragma once
#include "reminders/TakesReminderRows.h"
#include "reminders/messages/MessageRules.h"

#include <QDialog>

class DataGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;

// "发送短信": a free text to typed numbers, or each ticked reminder row its kind's template;
// connect, disconnect, receive and delete on the modem. Works on the rows handed over by
// the reminder window only; the automatic pass waits while it is open.
class TfrmSendMessage : public QDialog, public TakesReminderRows {
    Q_OBJECT
public:
    explicit TfrmSendMessage(QWidget* owner = nullptr);
    ~TfrmSendMessage() override;

    void takeReminderRows(const QList<Reminders::Row>& rows) override;
    QList<Messages::WorkRow> workRows() const;
    void setTicked(int row, bool on);

    QLineEdit* edtMobile;
    QPlainTextEdit* memText;
    DataGrid* DBGridEh1;
    QCheckBox* chkAll;
    QPushButton *btnSend, *btnConnect, *btnDisconnect, *btnReceive, *btnDelete, *btnExit;
    QLabel *lblStatus, *lblConnect;
    QPlainTextEdit* memReceive;
    QLineEdit* edtIndex;

    void btnSendClick();
    void btnConnectClick();
    void btnDisconnectClick();
    void btnReceiveClick();
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void setBusy(bool busy);
    QStandardItemModel* m_rows;
    QList<Reminders::Row> m_source;
    bool m_opened = false;
};
