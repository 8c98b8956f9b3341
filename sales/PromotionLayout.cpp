/*
 * Builds the window definitions for the three campaign bills: goods promotion, discount bands by
 * spending, and cash voucher. Each one starts from the same five header fields from periodHeader,
 * appends its own header fields, then sets one or two line grids and the shared toolbar list. The
 * band and voucher grids drop frozen columns, picker and hint, and attach onEnter handlers that
 * grow the grid from the keyboard. The band handler adds through PromotionRules::addBand, the same
 * call the discount window's "增加" popup entry uses.
 */
#include "sales/PromotionLayout.h"

#include "core/BillSession.h"
#include "core/PromotionRules.h"
#include "frameworks/bill/LineGrid.h"
#include "sales/PromotionKinds.h"

#include <QTableView>

namespace {
// Toolbar actions by object name; all three windows take this list unchanged.
const QStringList kActions = {"act_Add",  "act_Edit",    "act_Del",    "act_DelList", "act_Prior", "act_Next",
                              "act_Cancel", "act_Save", "act_Refresh", "act_Export", "act_Print"};

// Name and column are read as Latin-1 and only the label as UTF-8, so only labels may carry the
// Chinese text.
BillHeaderField field(const char* name, const char* label, const char* column, BillHeaderField::Kind kind)
{
    BillHeaderField f;
    f.name = QString::fromLatin1(name);
    f.label = QString::fromUtf8(label);
    f.field = QString::fromLatin1(column);
    f.kind = kind;
    return f;
}

// The common opening of every campaign header; only the first label differs ("促销主题：" or "抵用卷名："),
// and callers append their own fields after these five.
QList<BillHeaderField> periodHeader(const char* nameLabel)
{
    return {field("TxtName", nameLabel, "FName", BillHeaderField::Text), BillHeaderField::handler(),
            BillHeaderField::date("开单日期："), field("TxtFirstDate", "开始日期：", "FFirstDate", BillHeaderField::Date),
            field("TxtEndDate", "结束日期：", "FEndDate", BillHeaderField::Date)};
}

// The goods identity columns; the code column carries the "合计：" footer, and callers append their
// editable columns after it.
QList<GridColumn> goodsColumns()
{
    return {GridColumn("FGoodsCode", "商品编号", 116).code().footer("合计："), GridColumn("FGoodsName", "商品名称", 141),
            GridColumn("FChUnitName", "单位", 53), GridColumn("FSpec", "规格型号", 55),
            GridColumn("FChColourName", "颜色", 53)};
}
} // namespace

BillWindowDef PromotionLayout::sales()
{
    BillWindowDef d;
    d.kind = PromotionKinds::sales();
    d.size = {780, 560};
    d.header = periodHeader("促销主题：");
    // Shown as a percentage with at most two decimals via the "0.##%" format.
    BillHeaderField discount = field("TxtDiscount", "折扣：", "FDiscount", BillHeaderField::Number);
    discount.displayFormat = QStringLiteral("0.##%");
    d.header << field("TxtIsAll", "全部商品", "FIsAll", BillHeaderField::Check) << discount << BillHeaderField::remark(3);
    LineGridDef goods;
    // The target is a choice of two values; original price, rate, promotional price and remark are
    // the editable cells.
    goods.columns = goodsColumns() << GridColumn("FType", "促销对象", 80).choice({"全部", "会员"})
                                   << GridColumn("FPrice", "原价", 52).right().editable()
                                   << GridColumn("FDiscount", "折扣率%", 61).right().editable()
                                   << GridColumn("FSalesPrice", "促销价", 55).right().editable()
                                   << GridColumn("FRemark", "备注", 184).editable();
    goods.codeStaysOnLine = true;
    d.grids = {goods};
    d.actions = kActions;
    return d;
}

BillWindowDef PromotionLayout::discount()
{
    BillWindowDef d;
    d.kind = PromotionKinds::discount();
    d.size = {700, 500};
    d.header = periodHeader("促销主题：");
    d.header << BillHeaderField::remark(3);
    LineGridDef bands;
    bands.columns = {GridColumn("FFirstMoney", "起始金额", 120).right().editable(),
                     GridColumn("FEndMoney", "结束金额", 120).right().editable(),
                     GridColumn("FDiscount", "折扣%", 120).right().editable(),
                     GridColumn("FRemark", "备注", 250).editable()};
    // Band lines are amount ranges, not goods, so the grid gets no frozen columns, no goods picker
    // and no hint.
    bands.frozenColumns = 0;
    bands.pickerField.clear();
    bands.hint.clear();
    // Enter in "备注" of the last band adds the next one.
    bands.onEnter = [](LineGrid& grid, int row, const QString& field) {
        // Returning false leaves Enter to the grid's normal handling everywhere except the remark
        // cell of the last band.
        if (field != QLatin1String("FRemark") || row != grid.lines().lineCount() - 1) return false;
        // addBand may refuse, and the cursor then stays; Enter is consumed either way.
        if (PromotionRules::addBand(grid.session())) {
            grid.setCurrentSourceRow(grid.lines().lineCount() - 1);
            // The view row can differ from the source row, so column 0 is set on the view's own
            // current row, putting the cursor on "起始金额" of the new band.
            grid.view()->setCurrentIndex(grid.view()->model()->index(grid.view()->currentIndex().row(), 0));
        }
        return true;
    };
    d.grids = {bands};
    d.actions = kActions;
    return d;
}

BillWindowDef PromotionLayout::cash()
{
    BillWindowDef d;
    d.kind = PromotionKinds::cash();
    d.size = {780, 560};
    d.header = periodHeader("抵用卷名：");
    d.header << field("TxtIsAll", "全部商品", "FIsAll", BillHeaderField::Check) << BillHeaderField::remark(2);
    LineGridDef amounts;
    amounts.columns = {GridColumn("FMoney", "抵用卷金额", 175).right().editable()};
    amounts.frozenColumns = 0;
    amounts.pickerField.clear();
    amounts.hint.clear();
    // Enter on an empty amount does nothing; on the filled last row it opens the next one.
    amounts.onEnter = [](LineGrid& grid, int row, const QString&) {
        BillSession& bill = grid.session();
        // Outside editing, or with no current row, Enter is swallowed without moving.
        if (!bill.isEditing() || row < 0) return true;
        if (grid.lines().isBlank(row)) return true;
        // Only the last row grows the grid: with three rows and row 2 filled, a blank row 3 is
        // added and the cursor moves there; from row 1 it just moves to row 2.
        if (row == grid.lines().lineCount() - 1) grid.lines().ensureBlankLine();
        grid.setCurrentSourceRow(row + 1);
        return true;
    };
    LineGridDef goods;
    goods.columns = goodsColumns() << GridColumn("FRemark", "备注", 184).editable();
    goods.codeStaysOnLine = true;
    // Goods come first because the export setting below picks the first grid.
    d.grids = {goods, amounts};
    d.exportGrids = BillWindowDef::Export::FirstGrid; // the goods the vouchers cover
    d.actions = kActions;
    return d;
}
