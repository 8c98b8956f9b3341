/*
 * Defines the wholesale sale and the sales return as bill kinds. common() builds what both share:
 * header and line tables, lookups, required member and date checks, a zero FPayMoney default, the
 * print title query and one goods line set. sell() blocks edits once the sale is paid or returned,
 * sets its stock movement and installs pricing. sellReturn() mirrors the stock movement, ties
 * lines to sale lines through its take-over settings, and adds the sameMember save check.
 * hasTakenLines lets the window lock the member once lines come from a sale.
 */
#include "sales/SalesKinds.h"

#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Pricing.h"

namespace {
// The windowKey serves both the bill kind and its goods line set.
BillKind common(const QString& headerTable, const QString& lineTable, const QString& windowKey)
{
    BillKind k;
    k.headerTable = headerTable;
    k.windowKey = windowKey;
    k.lookups = {"qryClientInfo", "qryUnit", "qryColour", "qryStock", "qryEmployee"};
    // Saving needs a member ("FClientID") and a bill date, each with its own message.
    k.saveChecks = BillKind::standardChecks({{"FClientID", "车主姓名不能为空!"}}, "开单日期不能为空!");
    k.addDefaults = {{"FPayMoney", 0.0}};
    k.printTitleSql = "SELECT FClientName AS 车主姓名 FROM Bs_ClientInfo WHERE FClientID=:FClientID";
    k.lineSets = {LineSetKind::goods(lineTable, windowKey)};
    return k;
}

// Lines taken over from sales of another member than the return's.
bool sameMember(BillSession& bill)
{
    // Collects distinct non-empty sale ids: lines referencing sales A, A and B give [A, B].
    QStringList sales;
    const BillLineSet& lines = bill.lines();
    for (int r = 0; r < lines.lineCount(); ++r) {
        const QString id = lines.value(r, "FSellBillID").toString();
        if (!id.isEmpty() && !sales.contains(id)) sales << id;
    }
    // With no taken-over lines there is nothing to compare, and no query runs.
    if (sales.isEmpty()) return true;
    Params params;
    // Parameter order follows the placeholders: one per sale id for the IN list, then the return's
    // member for the trailing "?".
    for (const QString& s : sales) params << s;
    params << bill.header("FClientID").toString();
    // One "?" per id, so two sales give "in (?,?)". The check passes only when the count of those
    // sales with another member is "0"; coalesce makes a null member compare as empty.
    return DM->QueryValue(QStringLiteral("select count(*) from S_SellMain where FBillID in (%1) and coalesce(FClientID,'')<>?")
                              .arg(QStringList(sales.size(), QStringLiteral("?")).join(',')),
                          params)
        == QLatin1String("0");
}
} // namespace

// A kind with no sourceBillField can never have taken lines.
bool SalesKinds::hasTakenLines(const BillSession& bill)
{
    const QString source = bill.lineKind().sourceBillField;
    if (source.isEmpty()) return false;
    for (int r = 0; r < bill.lines().lineCount(); ++r)
        if (!bill.lines().value(r, source).toString().isEmpty()) return true;
    return false;
}

BillKind SalesKinds::sell()
{
    BillKind k = common("S_SellMain", "S_SellList", "frmSellMain");
    k.caption = "销售单";
    k.title = "销 售 单";
    k.moduleID = "Sell002";
    k.openBillKind = "批发销售";
    k.className = "TfrmSellMain";
    // Each query counts lines that reference this sale; any receipt line or return line blocks
    // editing and deleting.
    k.referenceChecks = {{"Select Count(*) From S_AccountPayList Where FSellBillID=?", "该销售单已收款,不能修改/删除!"},
                         {"Select Count(*) From S_ReturnList Where FSellBillID=?", "该销售单已有退货,不能修改/删除!"}};
    k.defaultDiscount = true;
    // Mirrors the return's stock description with the signs swapped.
    k.lineSets.first().stock = {"FStockID", "-FAmount", "-FAmount", "FAmount", {}};
    // Pricing is installed only on the sale; the return copies FPrice and FDiscount from the sale
    // line instead.
    Pricing::install(k);
    return k;
}

BillKind SalesKinds::sellReturn()
{
    BillKind k = common("S_ReturnMain", "S_ReturnList", "frmSellReturnMain");
    k.caption = "批发退货";
    k.title = "批 发 退 货";
    k.moduleID = "Sell003";
    k.openBillKind = "批发退货";
    k.className = "TfrmSellReturnMain";
    k.referenceChecks = {{"Select Count(*) From S_AccountPayList Where FSellBillID=?", "该销售单已还款,不能修改/删除!"}};
    // The member of every taken-over line, after the line checks.
    k.saveChecks << SaveCheck::custom(&sameMember, "退货明细中有其他会员的销售单，不能保存！", "FClientID");

    // The return reuses the goods line set from common(), extended in place.
    LineSetKind& lines = k.lineSets.first();
    lines.stock = {"FStockID", "FAmount", "FAmount", "-FAmount", {}};
    lines.sourceBillField = "FSellBillID";
    lines.sourceMessage = "该商品引用销售单，无法修改！!";

    TakeOverKind& t = lines.takeOver;
    t.sourceHeader = "S_SellMain";
    t.sourceLines = "S_SellList";
    t.partnerField = "FClientID";
    t.partnerMessage = "请先选择车主姓名!";
    // Quantity still returnable per sale line: sold minus returned, with null counted as 0, so 10
    // sold and 4 returned leaves 6.
    t.openExpression = "A.FAmount-coalesce(A.FReturnAmount,0)";
    // Each pair maps a return line field to the sale field it is copied from.
    t.references = {{"FSellBillID", "FBillID"}, {"FSellListID", "FListID"}, {"FSellBillCode", "FBillCode"}};
    t.copied = {"FGoodsID", "FGoodsCode", "FBarCode", "FColourID", "FUnitID", "FStockID", "FPrice", "FDiscount", "FCostPrice"};
    t.doneMessage = "该商品已经退货完毕！";
    t.duplicateMessage = "该商品已选择，不允许重复选择！";
    t.overMessage = "退货数量不能大于可退数量!";
    t.pickerCaption = "选择批发销售单";
    t.pickerKey = "frmSelSell";
    t.pickerClass = "TfrmSelSell";
    t.dateCaption = "开单日期";
    t.partnerJoin = "left join Bs_ClientInfo P on M.FClientID=P.FClientID";
    t.partnerNameColumn = "P.FClientName";
    t.partnerCaption = "车主姓名";
    return k;
}

QARVO_REGISTER_BILL_KIND(SalesKinds::sell)
QARVO_REGISTER_BILL_KIND(SalesKinds::sellReturn)
