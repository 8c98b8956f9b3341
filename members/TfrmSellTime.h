#pragma once
#include <QDialog>

class BillSession;
class LineGrid;
class MemberInfoBox;
class QLineEdit;
class QPushButton;

// "计次消费": takes uses from the member's counted services (CountCardKinds::use). Each
// bought line with uses left is offered ticked; a click on "选择" flips one, "反选" all.
class TfrmSellTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSellTime(QWidget* owner = nullptr);
    // False when the member has no uses left (the window then has nothing to offer).
    bool setClientID(const QString& clientID);

    BillSession& session() { return *m_bill; }

    MemberInfoBox* member;
    LineGrid* DBGridEh1;
    QLineEdit* TxtRemark;
    QPushButton *BtnAll, *btnSaveExit, *btnExit;

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void save();
    BillSession* m_bill;
};
