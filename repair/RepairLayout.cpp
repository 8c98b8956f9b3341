/*
 * Builds the declarative window definitions of the three workshop bills from shared helpers.
 * header(foot) assembles the header fields, goodsColumns builds the item and part columns, and
 * window() joins them with the charges grid and the toolbar. prize, service and foot each call
 * window with their bill kind, and the last two append act_Quote. Passing foot=true adds the
 * bill-type field and makes the name columns editable. The header callbacks cast the window to
 * TfrmRepairBill and do nothing when it is another window class.
 */
#include "repair/RepairLayout.h"

#include "core/BillSession.h"
#include "frameworks/bill/TfrmAllBillParent.h"
#include "repair/RepairKinds.h"
#include "repair/TfrmRepairBill.h"

namespace {
// A plain text field bound to `field`; span is the number of header columns it covers, one unless
// given.
BillHeaderField text(const QString& name, const QString& label, const QString& field, int span = 1)
{
    BillHeaderField f{name, label, field, BillHeaderField::Text};
    f.span = span;
    return f;
}

// The same column FName is passed where the owner lookup passes a key column (FClientID) and a
// shown column (FClientName), so the header keeps the employee's name itself.
BillHeaderField employee(const QString& name, const QString& label, const QString& field)
{
    return BillHeaderField::lookup(name, label, field, "qryEmployee", "FName", "FName", "名称", "TfrmSelEmployee");
}

// Offers the distinct non-blank values already stored in that column. For example,
// values("cxYWType", …, "FYWType") reads "select distinct FYWType from WX_ServiceMain where
// coalesce(FYWType,'')<>'' order by FYWType"; `field` is pasted into the SQL three times, so it
// must be a plain column name.
BillHeaderField values(const QString& name, const QString& label, const QString& field)
{
    BillHeaderField f{name, label, field, BillHeaderField::Values};
    // Both lists are read from the repair orders, whichever bill shows them.
    f.valuesSql = QStringLiteral("select distinct %1 from WX_ServiceMain where coalesce(%1,'')<>'' order by %1").arg(field);
    return f;
}

// Fields come back in display order: the date first, the optional type, then the car and people
// fields, with the two memos always last.
QList<BillHeaderField> header(bool foot)
{
    // The card field binds no column, so nothing is saved from it; it only acts on Enter.
    BillHeaderField card{"TxtCardNo", "会员卡号：", {}, BillHeaderField::Entry};
    card.onEnter = [](TfrmAllBillParent& w, const QString& text) {
        if (auto* bill = dynamic_cast<TfrmRepairBill*>(&w)) bill->enterCard(text);
    };
    // The owner stores FClientID and shows FClientName; listCode adds the client code to the
    // picker.
    BillHeaderField owner = BillHeaderField::lookup("cxClientName", "车主姓名：", "FClientID", "qryClientInfo", "FClientID",
                                                    "FClientName", "车主姓名", "TfrmSelClient");
    owner.listCode = "FClientCode";
    owner.pickerCancelKeeps = true; // cancelling the member selector changes nothing
    // Leaving the owner field hands control to the bill window's ownerLeft.
    owner.onLeave = [](TfrmAllBillParent& w) {
        if (auto* bill = dynamic_cast<TfrmRepairBill*>(&w)) bill->ownerLeft();
    };
    BillHeaderField gas{"cxGas", "油    表：", "FGas", BillHeaderField::Choice};
    gas.choices = {"全满", "1/2", "1/4", "全空"};
    BillHeaderField depict{"cxDepict", "车主报修：", "FDepict", BillHeaderField::Memo};
    depict.span = 3;
    BillHeaderField remark{"cxRemark", "备    注：", "FRemark", BillHeaderField::Memo};
    remark.span = 3;

    QList<BillHeaderField> h = {BillHeaderField::date("开单日期："),
                                card,
                                owner,
                                text("cxCarNum", "车 牌 号：", "FCarNum"),
                                text("cxCarModel", "车    型：", "FCarModel"),
                                text("cxCarBrand", "汽车品牌：", "FCarBrand"),
                                text("cxPhone", "电    话：", "FPhone"),
                                text("cxMobile", "手    机：", "FMobile"),
                                text("cxEngineNum", "发 动 机：", "FEngineNum"),
                                text("cxUnderpanNum", "底    盘：", "FUnderpanNum"),
                                BillHeaderField{"cxInDate", "进厂日期：", "FInDate", BillHeaderField::Date},
                                BillHeaderField{"cxOutDate", "出厂日期：", "FOutDate", BillHeaderField::Date},
                                text("cxRunNum", "里    程：", "FRunNum"),
                                text("cxColourName", "颜    色：", "FColourName"),
                                values("cxYWType", "业务类别：", "FYWType"),
                                values("cxServiceType", "维修方式：", "FServiceType"),
                                gas,
                                text("cxMotorMan", "司    机：", "FMotorMan"),
                                text("cxLookRemark", "车前检查：", "FLookRemark"),
                                text("cxCarAccess", "随车附件：", "FCarAccess"),
                                employee("cxSXMan", "送 修 人：", "FSXMan"),
                                employee("cxZXMan", "主 修 人：", "FZXMan"),
                                employee("cxJSMan", "经 手 人：", "FJSMan"),
                                BillHeaderField::lookup("cxStockName", "仓    库：", "FStockID", "qryStock", "FStockID",
                                                        "FStockName", "仓库名称")};
    // Settlements only: a type field whose first choice is the empty string, so a settlement may
    // carry no type.
    if (foot) {
        BillHeaderField type{"cxBillType", "单据类型：", "FBillType", BillHeaderField::Choice};
        type.choices = {"", "A", "B"};
        type.labelStyle = "color: red;";
        // The type stays while the bill holds quoted lines.
        type.enabledWhen = [](const BillSession& bill) { return !TfrmRepairBill::holdsQuotedLines(bill); };
        // Leaving the type field hands control to the bill window's typeLeft.
        type.onLeave = [](TfrmAllBillParent& w) {
            if (auto* bill = dynamic_cast<TfrmRepairBill*>(&w)) bill->typeLeft();
        };
        // Index 1 puts the type right after the opening date, ahead of the card number.
        h.insert(1, type);
    }
    // The memos are appended after the type insert, so they end the header in both layouts.
    h << depict << remark;
    return h;
}

// Items without foot give 9 columns: code, name, unit, hours, price, discount, money, pay type,
// remark. Parts add spec, colour and the stock column, giving 12.
QList<GridColumn> goodsColumns(bool parts, bool foot)
{
    // Takes the column by value and returns an editable copy only for settlements; elsewhere
    // names, units, spec and colour stay read-only.
    auto name = [foot](GridColumn c) { return foot ? c.editable() : c; };
    QList<GridColumn> c = {GridColumn("FGoodsCode", parts ? "商品编号" : "项目编号", 90).code().footer("合计："),
                           name(GridColumn("FGoodsName", parts ? "商品名称" : "项目名称", 140)),
                           name(GridColumn("FChUnitName", "单位", 45))};
    if (parts) c << name(GridColumn("FSpec", "规格型号", 70)) << name(GridColumn("FChColourName", "颜色", 50));
    // FAllMoney is the only value column not marked editable, and both it and FAmount show a
    // footer sum.
    c << GridColumn("FAmount", parts ? "数量" : "工时", 50).right().sumFooter().editable()
      << GridColumn("FPrice", "单价", 60).right().editable() << GridColumn("FDiscount", "折扣率%", 55).right().editable()
      << GridColumn("FAllMoney", "金额", 70).right().colour(Qt::red).sumFooter()
      << GridColumn("FType", "结算方式", 65).choice({"客付", "三包", "保险", "返修", "赠送"});
    if (parts) c << GridColumn("FStockName", "存放仓库", 70).editable();
    c << GridColumn("FRemark", "备注", 160).editable();
    return c;
}

// The grids are listed in the order of RepairKinds::Set (items 0, parts 1, charges 2), so a set
// number picks the matching tab.
BillWindowDef window(const BillKind& kind, bool foot)
{
    BillWindowDef d;
    d.kind = kind;
    d.size = {780, 597};
    d.header = header(foot);
    LineGridDef items{goodsColumns(false, foot)};
    items.hint = "请按F7选择维修项目";
    LineGridDef parts{goodsColumns(true, foot)};
    parts.hint = "请按F7选择维修配件";
    // The charge name is editable only on settlements, as in goodsColumns; F7 opens TfrmSelCharge
    // and fills FChargeName.
    LineGridDef charges{{GridColumn("FChargeCode", "费用编号", 90).code(),
                         foot ? GridColumn("FChargeName", "费用名称", 160).editable() : GridColumn("FChargeName", "费用名称", 160),
                         GridColumn("FAllMoney", "金额", 80).right().sumFooter().editable(),
                         GridColumn("FRemark", "备注", 200).editable()}};
    charges.pickerField = "FChargeName";
    charges.selector = "TfrmSelCharge";
    charges.hint = "请按F7选择其他费用";
    d.grids = {items, parts, charges};
    // Export writes only the grid on the current tab, not all three.
    d.exportGrids = BillWindowDef::Export::CurrentGrid;
    d.actions = {"act_Add",  "act_Edit",    "act_Del",   "act_DelList", "act_Prior", "act_Next", "act_Cancel",
                 "act_Save", "act_Refresh", "act_Audit", "act_Export",  "act_Print"};
    return d;
}
} // namespace

// The estimate gets the shared toolbar only, with no act_Quote.
BillWindowDef RepairLayout::prize() { return window(RepairKinds::prize(), false); }

BillWindowDef RepairLayout::service()
{
    BillWindowDef d = window(RepairKinds::service(), false);
    d.actions << "act_Quote";
    return d;
}

BillWindowDef RepairLayout::foot()
{
    BillWindowDef d = window(RepairKinds::foot(), true);
    d.actions << "act_Quote";
    return d;
}

// With withType, the type column sits third, right after the date; the total is formatted as
// money.
QList<GridColumn> RepairLayout::pickerBills(bool withType)
{
    // "经手人" shows the bill's handler: nothing else names who handled it.
    QList<GridColumn> c = {GridColumn("FBillCode", "单号", 110), GridColumn("FBillDate", "开单日期", 80)};
    if (withType) c << GridColumn("FBillType", "单据类型", 60).centred();
    c << GridColumn("FClientName", "车主姓名", 80) << GridColumn("FCarNum", "车牌号码", 80) << GridColumn("FCarModel", "车型", 80)
      << GridColumn("FPhone", "电话", 90) << GridColumn("FMobile", "手机", 90) << GridColumn("FJSMan", "经手人", 70)
      << GridColumn("FAllMoney", "总金额", 80).right().fmt(fmt::money) << GridColumn("FRemark", "备注", 120);
    return c;
}
