/*
 * Registers the "现有库存" window and defines its columns, page size and order key. open builds the
 * current-stock query, passing the filter values only for a filtered query.
 */
#include "stock/TfrmStock.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmStock, "frmStock")

QueryWindowDef TfrmStock::definition()
{
    QueryWindowDef d;
    d.windowKey = "frmStock";
    d.caption = "现有库存";
    d.moduleCode = "Stock006";
    d.columns = {GridColumn("FGoodsCode", "商品编号", 90).footer("合计"),
                 GridColumn("FGoodsName", "商品名称", 150).countFooter(),
                 GridColumn("FSpec", "规格型号", 90),
                 GridColumn("FChColourName", "颜色", 50),
                 GridColumn("FTypeName", "商品类别", 90),
                 GridColumn("FStockName", "仓库名称", 90),
                 GridColumn("FChUnitName", "单位", 45),
                 GridColumn("FAmount", "库存数量", 70).right().sumFooter(),
                 GridColumn("FCostPrice", "平均单价", 70).right(),
                 GridColumn("FAllMoney", "库存金额", 90).right().sumFooter()};
    d.pageRows = 200;
    // Goods ID, colour ID and warehouse ID follow the shown columns, so rows with the same code
    // and warehouse name keep a fixed order.
    d.orderKey = {"FGoodsCode", "FStockName", "FGoodsID", "FColourID", "FStockID"};
    return d;
}

TfrmStock::TfrmStock(QWidget* owner) : StockGoodsView(definition(), true, owner) {}

void TfrmStock::open(bool filtered)
{
    const StockViewRules::GoodsFilter f = filter();
    // An unfiltered query passes no filter, so it returns every row, including zero stock,
    // whatever the filter boxes hold.
    const SearchFilter q = StockViewRules::currentStock(DM->AdoConn().dialect(), filtered ? &f : nullptr);
    openQuery(q.sql, q.params);
}
