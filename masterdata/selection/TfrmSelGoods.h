#pragma once
#include "frameworks/bill/BillLineTargets.h"
#include "masterdata/selection/TSelectDialog.h"

// "选择商品": goods and services. Opened with a bill's caller key it stays open and every
// double click (and "全选") writes a line into that bill; the caller key also decides which
// goods are offered. "frmStockList" takes one goods item into the stock list's goods box;
// without a caller the choice goes to SelID (FGoodsID) and SelName.
class TfrmSelGoods : public TSelectDialog, public ServesCaller {
    Q_OBJECT
public:
    explicit TfrmSelGoods(QWidget* owner = nullptr);
    static const SelectDialogDef& definition();
    // The maintenance of the goods list (its dialog, defaults, checks and delete).
    static SelectMaintenance goodsMaintenance();

    void setCallerKey(const QString& callerKey) override;
    QString callerKey() const { return m_callerKey; }

    QLineEdit* TxtStockAmount; // "当前库存："
    QLabel* lblDiscount;       // "折扣："
    QLineEdit* TxtDiscount;
    QLabel* lblPercent;
    QPushButton* btnSelectAll; // "全选"

    // "全选": every listed row, first to last, as a double click would.
    void btnSelectAllClick();
    // The discount box: empty = invalid.
    QVariant discountBox() const;

protected:
    SearchFilter callerConditions() const override;
    SearchFilter baseFilter() const override;
    void showEvent(QShowEvent* e) override;
    void choose(int sourceRow) override;
    void currentRowChanged(int sourceRow) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool take(int sourceRow, const QVariant& discount);
    QString m_callerKey;
};
