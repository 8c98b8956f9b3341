#pragma once
#include "frameworks/bill/BillLineTargets.h"
#include "masterdata/selection/TSelectDialog.h"

// "选择库存商品": stock rows of one warehouse for the stocktaking bill. A double click adds
// the row unless its goods item and colour are on the bill already ("该商品已选择！");
// "全选" adds every listed row not yet on the bill.
class TfrmSelStockGoods : public TSelectDialog, public ServesCaller {
    Q_OBJECT
public:
    explicit TfrmSelStockGoods(QWidget* owner = nullptr);
    static const SelectDialogDef& definition();

    void setCallerKey(const QString& callerKey) override { m_callerKey = callerKey; }
    // The stocktaking bill's warehouse; set by the opener, cleared on close.
    void setStockID(const QString& stockID) { m_stockID = stockID; }
    QString stockID() const { return m_stockID; }

    QPushButton* btnSelectAll; // "全选"
    void btnSelectAllClick();

protected:
    SearchFilter callerConditions() const override;
    void choose(int sourceRow) override;
    void done(int r) override;

private:
    QString m_callerKey = QStringLiteral("frmStockCheckMain");
    QString m_stockID;
};
