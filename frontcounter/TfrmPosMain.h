#pragma once
#include "masterdata/selection/SelectionCallers.h"

#include <QMainWindow>

class DataGrid;
class MemberInfoBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class RowSet;

// "前台销售": the front desk. The cashier reads a card, sees the member with the last visits
// and starts a sale (F9), a use of counted services (F10), a top-up (F11) or a counted-service
// sale (F12).
class TfrmPosMain : public QMainWindow, public TakesMember {
    Q_OBJECT
public:
    explicit TfrmPosMain(QWidget* parent = nullptr);
    ~TfrmPosMain() override;

    // Enter in the card box: loads the member with that card number (or says there is none).
    bool findMember(const QString& cardNumber);
    // Loads a member by key: the panel, the last visits and the current visit's lines.
    void loadMember(const QString& clientID);
    // "清除(F3)".
    void clearMember();
    QString clientID() const { return m_clientID; }

    void btnSellClick();
    void btnSelltimeClick();
    void btnMoneyClick();
    void btnTimeMoneyClick();
    void btnSaveClick();

    // --- TakesMember
    QString callerKey() const override { return QStringLiteral("frmPosMain"); }
    void takeMember(const QSqlRecord& member) override;

    QLineEdit* TxtClientCode;
    QToolButton* SpeedButton1;
    QPushButton *btnSearch, *btnClear;
    MemberInfoBox* panel;
    QTabWidget* pages;
    QPushButton *btnSell, *btnSelltime, *btnMoney, *btnTimeMoney, *btnSave;
    DataGrid *DBGridEh1, *DBGridEh2;
    RowSet *qryMain, *qryList;
    QPlainTextEdit* TxtRemark;
    QComboBox* cbReceipt;

private:
    // The job's right and a loaded member; false (having said why) when the job cannot start.
    bool mayStart(const QString& job);
    void openVisit(int row);
    void search(const QString& text);
    void focusCard();
    QString m_clientID;
};
