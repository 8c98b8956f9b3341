/*
 * Builds the warehouse stock picker used by the stocktaking bill. The grid lists C_StockMain rows
 * joined to goods, unit, colour, type and warehouse names, and can be narrowed to one warehouse
 * through m_stockID. Each double click or a "全选" press finds the caller bill registered under
 * m_callerKey and writes rows into its stock-check lines through LinePicks. The bill's linesTaken
 * is then called. The warehouse filter lasts only until the dialog closes.
 */
#include "masterdata/selection/TfrmSelStockGoods.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "core/SearchFilter.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/selection/LinePicks.h"
#include "masterdata/selection/SelectionCallers.h"

#include <QHBoxLayout>
#include <QPushButton>

QARVO_REGISTER_WINDOW(TfrmSelStockGoods, "frmSelStockGoods")

const SelectDialogDef& TfrmSelStockGoods::definition()
{
    // Built on the first call and then reused by every dialog instance, since the definition never
    // varies.
    static const SelectDialogDef def = [] {
        SelectDialogDef d;
        d.caption = QStringLiteral("选择库存商品");
        d.windowKey = QStringLiteral("frmSelStockGoods");
        d.size = {860, 520};
        d.listLabel = QStringLiteral("商品信息");
        d.queryHint = QStringLiteral("输入商品编号或名称");
        // The rows are stock entries, so one goods item appears once per colour and warehouse that
        // holds it. The trailing "where 1=1" is always true.
        d.baseSql = QStringLiteral("select A.*,B.FBarCode,B.FGoodsCode,B.FGoodsName,B.FSpec,B.FCostPrice,\n"
                                   "B.FUnitID,C.FChUnitName,D.FChColourName,E.FTypeName,F.FStockName from C_StockMain A\n"
                                   "left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID\n"
                                   "left join Bs_Unit      C on B.FUnitID=C.FUnitID\n"
                                   "left join Bs_Colour    D on A.FColourID=D.FColourID\n"
                                   "left join Bs_Type      E on B.FTypeID=E.FTypeID\n"
                                   "left join Bs_StockInfo F on A.FStockID=F.FStockID\n"
                                   "where 1=1");
        d.orderBy = QStringLiteral(" order by B.FGoodsCode,D.FChColourName,A.FColourID,A.FStockID");
        d.pageRows = 200;
        d.searchColumns = {QStringLiteral("B.FGoodsCode"), QStringLiteral("B.FGoodsName")};
        d.tree = SelectDialogDef::Tree::GoodsType;
        d.treeColumn = QStringLiteral("B.FTypeID");
        d.columns = {GridColumn("FGoodsCode", "商品编号", 80),
                     GridColumn("FGoodsName", "商品名称", 160),
                     GridColumn("FSpec", "规格型号", 90),
                     GridColumn("FChColourName", "颜色", 50).centred(),
                     GridColumn("FChUnitName", "单位", 45).centred(),
                     GridColumn("FAmount", "库存数量", 70).right().fmt(fmt::quantity),
                     GridColumn("FCostPrice", "成本价", 70).right(),
                     GridColumn("FStockName", "仓库名称", 90),
                     GridColumn("FTypeName", "商品类别", 90)};
        return d;
    }();
    return def;
}

TfrmSelStockGoods::TfrmSelStockGoods(QWidget* owner) : TSelectDialog(definition(), {}, owner)
{
    // The close action is made visible here because the dialog stays open while rows are picked
    // one by one.
    act_Close->setVisible(true);
    btnSelectAll = new QPushButton(QStringLiteral("全选"), searchBar());
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    // Without this, pressing Enter in the search box could trigger the dialog's auto-default
    // button and add every listed row.
    btnSelectAll->setAutoDefault(false);
    // The cast assumes the search bar's layout is a QHBoxLayout, so the button sits at the end of
    // that row.
    static_cast<QHBoxLayout*>(searchBar()->layout())->addWidget(btnSelectAll);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmSelStockGoods::btnSelectAllClick);
}

SearchFilter TfrmSelStockGoods::callerConditions() const
{
    // With no warehouse set, no condition is added and stock of every warehouse is listed.
    if (m_stockID.isEmpty()) return {};
    return SearchFilter::equals(QStringLiteral("A.FStockID"), m_stockID);
}

void TfrmSelStockGoods::choose(int sourceRow)
{
    auto* bill = SelectionCallers::find<TakesStockRows>(m_callerKey);
    BillLineSet* lines = bill ? bill->stockCheckLines() : nullptr;
    // Nothing happens when no stocktaking bill is registered under the caller key, or when it
    // offers no lines.
    if (!lines) return;
    // writeStockRow returns false when the row's goods item and colour are already on the bill. In
    // that case the user is told and linesTaken is not called.
    if (!LinePicks::writeStockRow(*lines, record(sourceRow), bill->stockCheckHeader(QStringLiteral("FStockID")))) {
        Prompt::info(QStringLiteral("该商品已选择！"));
        return;
    }
    bill->linesTaken();
}

void TfrmSelStockGoods::btnSelectAllClick()
{
    auto* bill = SelectionCallers::find<TakesStockRows>(m_callerKey);
    BillLineSet* lines = bill ? bill->stockCheckLines() : nullptr;
    if (!lines || qryMain->isEmpty()) return;
    // Pages are loaded 200 rows at a time, so every page is fetched first. Otherwise rowCount
    // would cover only the rows loaded so far.
    fetchAll();
    const QVariant stock = bill->stockCheckHeader(QStringLiteral("FStockID"));
    // Rows already on the bill are skipped without a prompt; writeStockRow's result is ignored
    // here.
    for (int row = 0; row < qryMain->rowCount(); ++row) LinePicks::writeStockRow(*lines, record(row), stock);
    bill->linesTaken();
}

void TfrmSelStockGoods::done(int r)
{
    // Cleared so that a later opening without setStockID is not still limited to the previous
    // warehouse.
    m_stockID.clear();
    TSelectDialog::done(r);
}
