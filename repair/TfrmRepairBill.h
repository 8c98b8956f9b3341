#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"
#include "masterdata/selection/SelectionCallers.h"
#include "printing/ReportData.h"

// The workshop's bill window — estimate, repair order and settlement are one class over
// their declarations: the member's card and car particulars, the settlement type, the
// quote pickers over three line sets, and the charge selector, which stays open and adds a
// charge line per pick.
class TfrmRepairBill : public TfrmAllBillParent, public TakesCharges {
    Q_OBJECT
public:
    TfrmRepairBill(const BillWindowDef& def, QWidget* owner = nullptr);
    ~TfrmRepairBill() override;

    // --- TakesCharges (caller key: the window key, "frmServiceMain")
    QString callerKey() const override { return def().kind.windowKey; }
    BillLineSet* chargeLines() override;
    bool writesChargeName() const override { return m_foot; }
    void linesTaken() override;

    // "会员卡号：" Enter.
    void enterCard(const QString& card);
    // Leaving "车主姓名：": the car particulars follow only a member that changed.
    void ownerLeft();
    // Leaving "单据类型：": the label beside the title shows the type.
    void typeLeft();
    static bool holdsQuotedLines(const BillSession& bill);
    // "打印": the window's templates over the stored bill with its three sets.
    void printMenu();
    // "批打印": the three workshop reports in the chosen numbers of copies.
    void batchPrint();
    ReportData printData();

protected:
    void act_QuoteExecute() override;
    void stateUpdated() override;

private:
    void pickCharge(LineGrid& grid);
    QLabel* m_typeLabel = nullptr;
    bool m_foot = false;
    QString m_carsOf; // the member whose particulars the header holds
};
