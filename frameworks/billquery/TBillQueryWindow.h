#pragma once
#include "frameworks/BillQueryCaller.h"
#include "frameworks/billquery/BillQueryDef.h"
#include "frameworks/list/TQueryWindow.h"

class DateBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RowSet;

// A bill query window: "日期段" and the text filters above, the bills of the period below
// them, the lines of the current bill (one grid per line table) under a splitter. A double
// click opens the bill through OpenBill, or, for a caller that picks rows, hands the row over
// and closes. Every window of the kind is one BillQueryDef.
class TBillQueryWindow : public TQueryWindow, public BillQueryCaller {
    Q_OBJECT
public:
    TBillQueryWindow(const BillQueryDef& def, QWidget* owner = nullptr);
    // Bills read at once and with each scroll past the last one read.
    static constexpr int kPage = 200;

    const BillQueryDef& queryDef() const { return m_query; }
    DateBox *FDate, *EDate;
    QList<QLineEdit*> filterEdits; // in the order of the filters
    QPushButton* btnQuery;
    QTabWidget* pcLines;
    QList<DataGrid*> lineGrids;   // DBGridEh2, DBGridEh3, DBGridEh4
    QList<RowSet*> lineRows;

    void btnQueryClick();
    void act_PrintExecute() override;
    // The double click on a bill row.
    void openRow(int sourceRow);
    // The lines of the bill in `sourceRow` (-1: none).
    void showLines(int sourceRow);

    // --- BillQueryCaller
    void setCaller(const QString& callerKey, std::function<void(const QVariantMap& row)> take) override;
    QString callerKey() const { return m_callerKey; }

    // Registers a declared window under its class name and window key.
    static void registerWindow(BillQueryDef (*define)());

protected:
    void runQuery() override;
    void showEvent(QShowEvent* e) override;
    // Opens the bill of a row; heirs may open kinds OpenBill does not know.
    virtual void openBill(const QString& kind, const QString& billID);
    QVariantMap rowValues(int sourceRow) const;

private:
    static QueryWindowDef queryWindowDef(const BillQueryDef& def);
    // Runs the header statement again and puts the cursor back on `billID` when it is still listed.
    void requery(const QString& billID);

    BillQueryDef m_query;
    QString m_callerKey;
    std::function<void(const QVariantMap&)> m_take;
    QString m_linesOf; // "kind\nbillID" of the lines shown
    bool m_linesLoaded = false;
};

#define QARVO_REGISTER_BILL_QUERY_CAT2(a, b) a##b
#define QARVO_REGISTER_BILL_QUERY_CAT(a, b) QARVO_REGISTER_BILL_QUERY_CAT2(a, b)
// QARVO_REGISTER_BILL_QUERY(BillQueries::buy) in the declaring .cpp
#define QARVO_REGISTER_BILL_QUERY(fn)                                                                          \
    namespace {                                                                                                \
    const bool QARVO_REGISTER_BILL_QUERY_CAT(billQueryRegistered_, __LINE__) = (TBillQueryWindow::registerWindow(fn), true); \
    }
