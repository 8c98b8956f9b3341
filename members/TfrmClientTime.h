#pragma once
#include <QDialog>

class BillSession;
class DataGrid;
class LineGrid;
class MemberInfoBox;
class QPushButton;
class QTabWidget;
class RowSet;

// "计次收费": sells counted services to a member (CountCardKinds::sale); the second page
// lists the member's counted services that still have uses left.
class TfrmClientTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClientTime(QWidget* owner = nullptr);
    void setClientID(const QString& clientID);
    // Opens the window for the member unless the member may not buy counted services.
    static void open(const QString& clientID, QWidget* owner);

    BillSession& session() { return *m_bill; }

    MemberInfoBox* member;
    QTabWidget* pages;
    LineGrid* DBGridEh1;
    DataGrid* DBGridEh2;
    RowSet* qryUse;
    QPushButton *RzButton1, *btnSaveExit, *btnExit;

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void save();
    BillSession* m_bill;
};
