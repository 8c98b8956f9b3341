/*
 * Registers the "库存报警" window and defines its columns, page size and order key. open always builds
 * the low-stock query from the current filter() values. Its `filtered` argument plays no part.
 */
#include "stock/TfrmLowStock.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmLowStock, "frmLowStock")

QueryWindowDef TfrmLowStock::definition()
{
    QueryWindowDef d;
    d.windowKey = "frmLowStock";
    d.caption = "库存报警";
    d.moduleCode = "Stock007";
    d.columns = {GridColumn("FGoodsCode", "商品编号", 90).footer("合计"),
                 GridColumn("FGoodsName", "商品名称", 150).countFooter(),
                 GridColumn("FSpec", "规格型号", 90),
                 GridColumn("FChColourName", "颜色", 50),
                 GridColumn("FTypeName", "商品类别", 90),
                 GridColumn("FChUnitName", "单位", 45),
                 GridColumn("FLowStock", "库存下限", 70).right().sumFooter(),
                 GridColumn("FStockAmount", "库存数量", 70).right().sumFooter(),
                 GridColumn("FUnAmount", "不足数量", 70).right().sumFooter()};
    d.pageRows = 200;
    // FGoodsID and FColourID follow the code in the key, so rows sharing a code keep a fixed
    // order.
    d.orderKey = {"FGoodsCode", "FGoodsID", "FColourID"};
    return d;
}

TfrmLowStock::TfrmLowStock(QWidget* owner) : StockGoodsView(definition(), false, owner) {}

void TfrmLowStock::open(bool filtered)
{
    Q_UNUSED(filtered);
    // The query takes the current filter texts even on the first query after showing.
    const SearchFilter q = StockViewRules::lowStock(DM->AdoConn().dialect(), filter());
    openQuery(q.sql, q.params);
}
