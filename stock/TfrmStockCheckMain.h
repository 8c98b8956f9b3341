#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"
#include "masterdata/selection/SelectionCallers.h"

// "仓库盘点": counted quantities of one warehouse against the book; the difference corrects
// the book stock. F7 offers the stock rows of the counted warehouse.
class TfrmStockCheckMain : public TfrmAllBillParent, public TakesStockRows {
    Q_OBJECT
public:
    explicit TfrmStockCheckMain(QWidget* owner = nullptr);
    ~TfrmStockCheckMain() override;

    // --- TakesStockRows
    QString callerKey() const override { return QStringLiteral("frmStockCheckMain"); }
    BillLineSet* stockCheckLines() override;
    QVariant stockCheckHeader(const QString& field) const override;
    void linesTaken() override;
};
