#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class BillSession;
class DataGrid;
class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolBar;
class RowSet;

// "选择采购进货单": the purchases of the return's provider; a double click on a line takes
// it into the return, "选中" (or a double click on a bill) takes the whole bill and closes.
class TfrmSelBuy : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelBuy(QWidget* owner = nullptr);

    // The return's provider (empty = all providers) and the return taking the lines.
    void setProviderID(const QString& providerID) { m_providerID = providerID; }
    QString providerID() const { return m_providerID; }
    void setTarget(BillSession* ret) { m_target = ret; }

    QToolBar* ToolBar1;
    QAction *act_Quote, *act_Close;
    QDateEdit *FDate, *EDate;
    QLineEdit* TxtBillCode;
    QPushButton* btnQuery;
    DataGrid* DBGridEh1; // the purchase bills
    DataGrid* DBGridEh2; // the lines of the current purchase

    void btnQueryClick();
    // Double click in the lines grid.
    bool takeLine(int sourceRow);
    // "选中" and a double click in the bills grid.
    void act_QuoteExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void showLines();
    QString currentBillID() const;

    RowSet* qryMain;
    RowSet* qryList;
    QList<QSqlRecord> m_lines;
    QString m_providerID;
    BillSession* m_target = nullptr;
    bool m_shown = false;
};
