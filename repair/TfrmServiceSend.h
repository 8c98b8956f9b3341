#pragma once
#include "frameworks/list/TfrmAllFormParent.h"
#include "masterdata/selection/SelectionCallers.h"

class BillLineSet;
class DataGrid;
class QLabel;
class QSortFilterProxyModel;

// "维修派工单" of one repair order: its header and items read-only, on the right the
// workers of the current item with their hours and commission. All worker lines of the
// order are one model, shown filtered to the current item; the employee selector stays
// open and each pick fills the next line.
class TfrmServiceSend : public TfrmAllFormParent, public TakesWorkers {
    Q_OBJECT
public:
    explicit TfrmServiceSend(QWidget* owner = nullptr);
    ~TfrmServiceSend() override;

    void openBill(const QString& billID);
    QString billID() const { return m_billID; }

    RowSet* qryItems;
    DataGrid* DBGridEh1; // "项目明细"
    DataGrid* DBGridEh2; // "派工明细"
    BillLineSet& lines() const { return *m_lines; }
    // The field's header value as shown ("单号：" → FBillCode).
    QString headerText(const QString& field) const;

    void pickWorkers();       // the ellipsis of "员工"
    void deleteLine();        // "删除明细"
    void act_SaveExecute();   // "保存"
    // Shows the workers of item `row` with its entry row.
    void showItem(int row);

    // --- TakesWorkers
    QString callerKey() const override { return QStringLiteral("frmServiceSend"); }
    BillLineSet* workerLines() override;
    QVariant currentItem(const QString& field) const override;
    void linesTaken() override;

private:
    int currentLine() const; // the line under the cursor in the model, -1 when none
    void toLastLine();

    QString m_billID;
    BillLineSet* m_lines;
    QSortFilterProxyModel* m_shown;
    QHash<QString, QLabel*> m_header;
    int m_item = -1; // row of qryItems
};
