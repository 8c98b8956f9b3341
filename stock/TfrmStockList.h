#pragma once
#include "frameworks/list/TQueryWindow.h"
#include "masterdata/selection/SelectionCallers.h"

class DateBox;
class LookupCombo;
class QLineEdit;
class QPushButton;

// "库存变动": the movements of one goods item over a period, in one warehouse or all, each
// with the stock after it; the first row is the stock before the period.
class TfrmStockList : public TQueryWindow, public TakesGoodsItem {
    Q_OBJECT
public:
    explicit TfrmStockList(QWidget* owner = nullptr);
    ~TfrmStockList() override;
    static QueryWindowDef definition();

    LookupCombo* cbStock;       // "仓库名称"; empty = all
    DateBox *dtFrom, *dtTo;     // "日期段" … "至"
    QLineEdit* edtGoodsName;    // "商品名称", its button opens the goods selector
    QPushButton* btnQuery;
    QString goodsID() const { return m_goodsID; }

    void btnQueryClick();
    void pickGoods();
    // "打印": the movements with the goods, warehouse and period as the title row.
    void printList();

    // --- TakesGoodsItem
    QString callerKey() const override { return QStringLiteral("frmStockList"); }
    void takeGoodsItem(const QString& goodsID, const QString& goodsName) override;

protected:
    void runQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_goodsID;
};
