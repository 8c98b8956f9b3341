/*
 * Defines the purchase bill and the purchase return as bill kinds. Both start from one common base
 * that differs only in tables, window key and the empty-date message. The purchase then adds
 * reference checks and a price-rise confirmation before saving. The return adds a take-over of
 * open purchase lines. priceRises reads the non-blank lines of a bill session and finds each
 * goods' latest earlier purchase price in one query. It returns one text line per goods now bought
 * dearer. Both kinds are registered at the end.
 */
#include "purchasing/PurchaseKinds.h"

#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"

#include <QHash>

namespace {
BillKind common(const QString& lineTable, const QString& windowKey, const QString& dateMessage)
{
    BillKind k;
    // Any line table other than B_BuyList maps to B_ReturnMain, so common() serves only these two
    // kinds.
    k.headerTable = lineTable == QLatin1String("B_BuyList") ? "B_BuyMain" : "B_ReturnMain";
    k.windowKey = windowKey;
    k.lookups = {"qryProvider", "qryUnit", "qryColour", "qryStock", "qryEmployee"};
    // The provider is required, and the date message is the one passed in, so each kind names its
    // own date.
    k.saveChecks = BillKind::standardChecks({{"FProviderID", "供货商不能为空!"}}, dateMessage);
    k.addDefaults = {{"FPayMoney", 0.0}};
    k.printTitleSql = "SELECT FProviderName AS 供应商 FROM Bs_ProviderInfo WHERE FProviderID=:FProviderID";
    k.lineSets = {LineSetKind::goods(lineTable, windowKey)};
    return k;
}
} // namespace

// One statement for every line: the latest earlier purchase price of each goods.
QString PurchaseKinds::priceRises(BillSession& bill)
{
    // Collects distinct goods IDs from non-blank lines in first-seen order. A goods on several
    // lines appears once, so the query gets one placeholder per distinct goods.
    const BillLineSet& lines = bill.lines();
    QStringList goods;
    for (int r = 0; r < lines.lineCount(); ++r)
        if (!lines.isBlank(r) && !goods.contains(lines.value(r, "FGoodsID").toString())) goods << lines.value(r, "FGoodsID").toString();
    // With no goods there is no query, and the empty text means no rise.
    if (goods.isEmpty()) return {};
    Params params;
    for (const QString& g : goods) params << g;
    // The goods placeholders come first in the statement, then date, make time and the bill's own
    // ID. This parameter order must stay in step with the SQL.
    params << bill.header("FBillDate") << bill.header("FMakeTime") << bill.billID();
    QHash<QString, double> last;
    // row_number ranks each goods' purchase lines newest first by bill date, make time, bill ID
    // and line ID, and n=1 keeps the latest. The current bill is excluded, and only purchases made
    // strictly before this bill's make time count.
    for (const QSqlRecord& r : DM->OpenSQL(
             QStringLiteral("select FGoodsID,FPrice from (select A.FGoodsID,A.FPrice,"
                            " row_number() over (partition by A.FGoodsID order by B.FBillDate desc,B.FMakeTime desc,A.FBillID desc,"
                            " A.FListID desc) AS n"
                            " from B_BuyList A join B_BuyMain B on A.FBillID=B.FBillID"
                            " where A.FGoodsID in (%1) and B.FBillDate<=? and B.FMakeTime<? and A.FBillID<>?) L where n=1")
                 .arg(QStringList(goods.size(), QStringLiteral("?")).join(',')),
             params))
        last.insert(r.value(0).toString(), r.value(1).toDouble());
    QString collected;
    for (int r = 0; r < lines.lineCount(); ++r) {
        if (lines.isBlank(r)) continue;
        // A goods with no earlier purchase gets 0 and is never reported. For example, last 10.00
        // and now 12.50 adds a line; last 12.50 and now 12.50 adds none.
        const double lastPrice = last.value(lines.value(r, "FGoodsID").toString(), 0.0);
        const double price = lines.value(r, "FPrice").toDouble();
        if (lastPrice != 0 && lastPrice < price)
            collected += QStringLiteral("\r%1 上次进货价：%2 元   本次进货价：%3 元")
                             .arg(lines.value(r, "FGoodsName").toString(), QString::number(lastPrice, 'f', 2),
                                  QString::number(price, 'f', 2));
    }
    return collected;
}

BillKind PurchaseKinds::buy()
{
    BillKind k = common("B_BuyList", "frmBuyMain", "收货日期不能为空!");
    k.caption = "采购单";
    k.title = "采 购 单";
    k.moduleID = "Buy001";
    k.openBillKind = "采购进货";
    k.className = "TfrmBuyMain";
    // Each count query gets the bill's ID. A nonzero count refuses edit and delete once the
    // purchase has been paid or has a return.
    k.referenceChecks = {{"Select Count(*) From B_AccountPayList Where FBuyBillID=?", "该采购单已付款,不能修改/删除!"},
                         {"Select Count(*) From B_ReturnList Where FBuyBillID=?", "该采购单已有退货,不能修改/删除!"}};
    LineSetKind& lines = k.lineSets.first();
    // These are the stock movement fields of the single goods line set. The return uses the same
    // positions with the signs swapped.
    lines.stock = {"FStockID", "FAmount", "FAmount", "-FAmount", {}};
    lines.sourceBillField = "FSellBillID";
    k.defaultDiscount = true;
    // Returns true at once when nothing rose in price; otherwise it returns the answer to a yes/no
    // prompt listing the rises.
    k.confirmSave = [](BillSession& bill) {
        const QString rises = priceRises(bill);
        return rises.isEmpty()
            || Prompt::ask(QStringLiteral("系统信息"),
                           QStringLiteral("以下商品进货价比上次高：\r") + rises + QStringLiteral("\r\r是否保存？"));
    };
    return k;
}

BillKind PurchaseKinds::buyReturn()
{
    BillKind k = common("B_ReturnList", "frmBuyReturnMain", "退货日期不能为空!");
    k.caption = "采购退货";
    k.title = "采 购 退 货";
    k.moduleID = "Buy002";
    k.openBillKind = "采购退货";
    k.className = "TfrmBuyReturnMain";
    k.referenceChecks = {{"Select Count(*) From B_AccountPayList Where FBuyBillID=?", "该退货单已付款,不能修改/删除!"}};
    LineSetKind& lines = k.lineSets.first();
    lines.stock = {"FStockID", "-FAmount", "-FAmount", "FAmount", {}};
    lines.sourceBillField = "FBuyBillID";

    TakeOverKind& t = lines.takeOver;
    t.sourceHeader = "B_BuyMain";
    t.sourceLines = "B_BuyList";
    t.partnerField = "FProviderID";
    t.partnerMessage = "请先选择供应商!";
    // The quantity still open on a purchase line: the amount bought less the amount already
    // returned, with a null return amount counted as zero.
    t.openExpression = "A.FAmount-coalesce(A.FReturnAmount,0)";
    // Pairs of return field and purchase field that tie each taken line back to its purchase bill,
    // line and code.
    t.references = {{"FBuyBillID", "FBillID"}, {"FBuyListID", "FListID"}, {"FBuyBillCode", "FBillCode"}};
    t.copied = {"FGoodsID", "FGoodsCode", "FBarCode", "FColourID", "FUnitID", "FStockID", "FPrice", "FDiscount"};
    t.doneMessage = "该商品已经退货完毕！";
    t.duplicateMessage = "该商品已选择，不允许重复选择！";
    t.overMessage = "退货数量不能大于可退数量!";
    t.pickerCaption = "选择采购进货单";
    t.pickerKey = "frmSelBuy";
    t.pickerClass = "TfrmSelBuy";
    t.dateCaption = "收货日期";
    t.partnerJoin = "left join Bs_ProviderInfo P on M.FProviderID=P.FProviderID";
    t.partnerNameColumn = "P.FProviderName";
    t.partnerCaption = "供应商";
    return k;
}

QARVO_REGISTER_BILL_KIND(PurchaseKinds::buy)
QARVO_REGISTER_BILL_KIND(PurchaseKinds::buyReturn)
