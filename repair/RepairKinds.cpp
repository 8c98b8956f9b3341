/*
 * Defines the three workshop bill kinds, estimate, repair order and settlement, as BillKind values
 * built from one shared shape and registered with the bill framework. Every kind has item, part
 * and charge line sets whose money rule, checks and take-over sources are set here. Repair orders
 * take lines from estimates, type A settlements from repair orders, and type B settlements from
 * type A settlements. Reference checks refuse changes to a bill once a later bill or a dispatch
 * names it. The file also provides the member card entry and the car copy the bill windows use.
 */
#include "repair/RepairKinds.h"

#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/LineMoney.h"
#include "core/Prompt.h"
#include "database/Schema.h"

namespace {
const QString kPaid = QStringLiteral("客付");
const QStringList kCar = {"FCarNum",      "FCarBrand", "FCarModel", "FColourName", "FEngineNum",
                          "FUnderpanNum", "FRunNum",   "FPhone",    "FMobile",     "FMotorMan"};

// A null value or whitespace-only text counts as empty.
bool isEmpty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A blank amount or price is set to 0 first, so LineMoney always receives numbers. Only a line of
// pay type 客付 is charged, or, with emptyTypePays, a line with no type; any other type gets
// FAllMoney 0. For example, a 三包 line with price 100 and amount 2 ends with 0. A blank discount is
// passed on as a null QVariant.
void money(BillLineSet& lines, int row, bool emptyTypePays)
{
    if (isEmpty(lines.value(row, "FAmount"))) lines.setValue(row, "FAmount", 0.0);
    if (isEmpty(lines.value(row, "FPrice"))) lines.setValue(row, "FPrice", 0.0);
    const QString type = lines.value(row, "FType").toString().trimmed();
    if (type != kPaid && !(emptyTypePays && type.isEmpty())) {
        lines.setValue(row, "FAllMoney", 0.0);
        return;
    }
    const QVariant discount = lines.value(row, "FDiscount");
    lines.setValue(row, "FAllMoney", LineMoney(lines.value(row, "FPrice"), lines.value(row, "FAmount"),
                                               isEmpty(discount) ? QVariant() : discount));
}

// The header, the common line sets and the save checks of the three bills. `prefix` is
// the tables' prefix ("WX_Service"), `key` the window key ("frmServiceMain").
BillKind common(const QString& prefix, const QString& key, bool foot)
{
    BillKind k;
    k.headerTable = prefix + "Main";
    k.windowKey = key;
    k.period = BillKind::Period::Day;
    k.lookups = {"qryUnit", "qryColour", "qryStock", "qryEmployee", "qryCharge"};
    k.addDefaults = {{"FPayMoney", 0.0}};
    // A new bill gets today as both in and out date. Its warehouse is the lowest FStockID among
    // the default warehouses, or empty when none is marked.
    k.afterAdd = [](BillSession& bill) {
        const QString today = DM->GetServerDate();
        bill.setHeader("FInDate", today);
        bill.setHeader("FOutDate", today);
        bill.setHeader("FStockID",
                       DM->QueryValue("select FStockID from Bs_StockInfo where coalesce(FDefault,0)=1 order by FStockID"));
    };
    // The :FClientID placeholder is bound from the bill's header, and the column alias names the
    // printed field.
    k.printTitleSql = "SELECT FClientName AS 车主姓名 FROM Bs_ClientInfo WHERE FClientID=:FClientID";

    // Settlements charge lines whose pay type is empty; estimates and repair orders leave such
    // lines at 0.
    const auto rule = foot ? &RepairKinds::footMoney : &RepairKinds::repairMoney;
    QStringList inputs = LineRules::goodsMoneyInputs();
    // FType is added to the money inputs, so changing a line's pay type counts as a money change
    // alongside the usual goods inputs.
    inputs << "FType";

    LineSetKind items = LineSetKind::goods(prefix + "Item", key + "Item");
    items.name = "items";
    items.caption = "维修项目";
    items.gridKey = key;
    items.codeEntry = CodeEntry::services();
    items.lineMoney = rule;
    items.moneyInputs = inputs;
    items.checks = {LineCheck::notZero("FAmount", "维修项目：工时不能为空或零!")};
    items.deleteQuestion = "是否删除维修项目明细记录?";

    LineSetKind parts = LineSetKind::goods(prefix + "Goods", key + "Goods");
    parts.caption = "维修配件";
    parts.lineMoney = rule;
    parts.moneyInputs = inputs;
    parts.checks = {LineCheck::notZero("FAmount", "配件明细：数量不能为空或零!")};
    parts.deleteQuestion = "是否删除维修配件明细记录?";

    // The charge set has no lineMoney rule, so FAllMoney is entered directly, and the notZero
    // check falls on it.
    LineSetKind charges;
    charges.name = "charges";
    charges.caption = "其他费用";
    charges.table = prefix + "Charge";
    charges.filledBy = "FChargeID";
    charges.gridKey = key + "Charge";
    charges.callerKey = key;
    charges.goodsDisplay = false;
    charges.codeEntry = CodeEntry::chargeItems();
    charges.checks = {LineCheck::notZero("FAllMoney", "费用明细：金额不能为空或零!")};
    charges.deleteQuestion = "是否删除费用明细记录?";

    // A code typed that names nothing leaves the line and the cursor where they are.
    for (LineSetKind* set : {&items, &parts, &charges}) set->codeEntry.quietMiss = true;
    // The sets must stay in Items, Parts, Charges order. service() and the take-over loops index
    // lineSets by those RepairKinds::Set values.
    k.lineSets = {items, parts, charges};
    // Position matters here: foot() inserts its type check at index 3, right after the date check
    // and before unique.
    k.saveChecks = {SaveCheck::required("FClientID", "车主姓名不能为空!"), SaveCheck::number(),
                    SaveCheck::date("开单日期不能为空!"), SaveCheck::unique(), SaveCheck::linesNotEmpty(),
                    SaveCheck::lineChecks()};
    return k;
}

// A take-over of one set from the same set of an earlier bill of the member.
TakeOverKind quote(const QString& header, const QString& lines, RepairKinds::Set set, const QString& open,
                   const QList<QPair<QString, QString>>& references, bool names)
{
    // partnerField limits picks to bills of the same member. openExpression gives the quantity
    // still open on a source line.
    TakeOverKind t;
    t.sourceHeader = header;
    t.sourceLines = lines;
    t.partnerField = "FClientID";
    t.partnerMessage = "请先选择车主!";
    t.openExpression = open;
    t.references = references;
    // Charge lines copy only the charge code fields, and the open amount is measured in money
    // rather than quantity.
    if (set == RepairKinds::Charges) {
        t.openField = "FAllMoney";
        t.copied = {"FChargeID", "FChargeCode", "FRemark"};
        if (names) t.copied << "FChargeName";
    } else {
        t.copied = {"FGoodsID", "FGoodsCode", "FColourID", "FUnitID", "FType", "FPrice", "FDiscount", "FCostPrice", "FRemark"};
        // Only part lines copy the warehouse, so a quoted part keeps the source's stock location.
        if (set == RepairKinds::Parts) t.copied << "FStockID";
        // With names set, the display names are copied as well. Estimates pass false, and repair
        // orders and settlements pass true.
        if (names) t.copied << "FGoodsName" << "FSpec" << "FChColourName" << "FChUnitName";
    }
    t.duplicateMessage = set == RepairKinds::Items   ? "该项目已选择，不允许重复选择！"
                       : set == RepairKinds::Parts ? "该配件已选择，不允许重复选择！"
                                                   : "该费用已选择，不允许重复选择！";
    t.linesCaption = set == RepairKinds::Items ? "维修项目" : set == RepairKinds::Parts ? "配件明细" : "费用明细";
    if (set == RepairKinds::Items) {
        t.goodsCaption = "项目";
        t.amountCaption = "工时";
    }
    t.dateCaption = "开单日期";
    t.partnerJoin = "left join Bs_ClientInfo P on M.FClientID=P.FClientID";
    t.partnerNameColumn = "P.FClientName";
    t.partnerCaption = "车主姓名";
    return t;
}

// Maps a set to its table suffix. Any value other than Items or Parts falls to "Charge".
QString setSuffix(int set) { return set == RepairKinds::Items ? "Item" : set == RepairKinds::Parts ? "Goods" : "Charge"; }

TakeOverKind fromPrize(int set)
{
    const bool charge = set == RepairKinds::Charges;
    // Open quantity is the amount minus FServerAmount (for charges, money minus FServerMoney). For
    // example, an estimate line of 3 with 1 already served offers 2. The references store the
    // estimate's ID, line and number on the taking line.
    TakeOverKind t = quote("WX_PrizeMain", "WX_Prize" + setSuffix(set), RepairKinds::Set(set),
                           charge ? "A.FAllMoney-coalesce(A.FServerMoney,0)" : "A.FAmount-coalesce(A.FServerAmount,0)",
                           {{"FPrizeBillID", "FBillID"}, {"FPrizeListID", "FListID"}, {"FPrizeBillCode", "FBillCode"}}, false);
    t.doneMessage = "该项目已经维修完毕！";
    t.overMessage = "引用数量超过估算单未引用的数量!";
    t.pickerCaption = "选择估算单";
    t.pickerKey = "frmPrizeBuy";
    t.pickerClass = "TfrmPrizeBuy";
    return t;
}

TakeOverKind fromService(int set)
{
    const bool charge = set == RepairKinds::Charges;
    // Repair order lines are measured the same way against what settlements already took.
    TakeOverKind t = quote("WX_ServiceMain", "WX_Service" + setSuffix(set), RepairKinds::Set(set),
                           charge ? "A.FAllMoney-coalesce(A.FServerMoney,0)" : "A.FAmount-coalesce(A.FServerAmount,0)",
                           {{"FServiceBillID", "FBillID"}, {"FServiceListID", "FListID"}}, true);
    t.doneMessage = "该项目已经结算完毕！";
    t.overMessage = "结算数量超过维修单未结算的数量!";
    t.pickerCaption = "选择维修单";
    t.pickerKey = "frmSelService";
    t.pickerClass = "TfrmSelService";
    return t;
}

// Type B takes the whole lines of type A settlements, whatever other B bills took.
TakeOverKind fromFoot(int set)
{
    const bool charge = set == RepairKinds::Charges;
    // The open value is the whole amount with nothing subtracted, and the picker is limited to
    // type A bills by sourceCondition.
    TakeOverKind t = quote("WX_FootMain", "WX_Foot" + setSuffix(set), RepairKinds::Set(set),
                           charge ? "A.FAllMoney" : "A.FAmount", {{"FServiceBillID", "FBillID"}, {"FServiceListID", "FListID"}},
                           true);
    t.sourceCondition = "M.FBillType='A'";
    t.doneMessage = "该项目已经结算完毕！";
    t.pickerCaption = "选择结算单";
    t.pickerKey = "frmSelFoot";
    t.pickerClass = "TfrmSelFoot";
    return t;
}

// A line quoted from a bill that does not fit the settlement's type (a repair order line
// in a type B bill, or the reverse).
bool sourcesFitType(BillSession& bill)
{
    // A type B bill needs every quoted FServiceBillID to be a type A settlement; any other type
    // needs a repair order. Lines without a source are skipped, and the first mismatch fails the
    // save.
    const QString type = bill.header("FBillType").toString().trimmed();
    const QString sql = type == QLatin1String("B") ? "select count(*) from WX_FootMain where FBillID=? and FBillType='A'"
                                                   : "select count(*) from WX_ServiceMain where FBillID=?";
    for (int s = 0; s < bill.setCount(); ++s) {
        const BillLineSet& lines = bill.lines(s);
        for (int r = 0; r < lines.lineCount(); ++r) {
            const QString source = lines.value(r, "FServiceBillID").toString().trimmed();
            if (!source.isEmpty() && DM->QueryValue(sql, {source}) == QLatin1String("0")) return false;
        }
    }
    return true;
}
} // namespace

const QStringList& RepairKinds::payTypes()
{
    // 客付 comes first and is the only type that money() charges.
    static const QStringList types = {"客付", "三包", "保险", "返修", "赠送"};
    return types;
}

void RepairKinds::repairMoney(BillSession&, BillLineSet& lines, int row) { money(lines, row, false); }
void RepairKinds::footMoney(BillSession&, BillLineSet& lines, int row) { money(lines, row, true); }

// A blank FClientID or an unknown member clears all ten car fields to null, so no values from an
// earlier member stay on the bill.
void RepairKinds::copyCar(BillSession& bill)
{
    const QString client = bill.header("FClientID").toString().trimmed();
    QSqlRecord car;
    if (!client.isEmpty()) {
        const QList<QSqlRecord> found = DM->OpenSQL(
            "select FCarNum,FCarBrand,FCarModel,FColourName,FEngineNum,FUnderpanNum,FRunNum,FPhone,FMobile,FMotorMan"
            " from Bs_ClientInfo where FClientID=?",
            {client});
        if (!found.isEmpty()) car = found.first();
    }
    for (const QString& f : kCar) bill.setHeader(f, car.isEmpty() ? QVariant() : car.value(f));
}

// The function returns false without a message when the card is blank or the bill is not being
// edited. An unknown card shows a hint. Choosing the member already on the bill leaves the car
// fields as they are, so edits to them are kept.
bool RepairKinds::enterCard(BillSession& bill, const QString& card)
{
    const QString code = card.trimmed();
    if (code.isEmpty() || !bill.isEditing()) return false;
    const QString client = DM->QueryValue("select FClientID from Bs_ClientInfo where FClientCode=?", {code});
    if (client.isEmpty()) {
        Prompt::hint(QStringLiteral("会员不存在，请重新查询！"));
        return false;
    }
    if (client != bill.header("FClientID").toString()) {
        bill.setHeader("FClientID", client);
        copyCar(bill);
    }
    return true;
}

// Repair orders take each set from the same set of an estimate.
QList<TakeOver::Source> RepairKinds::serviceSources()
{
    return {{Items, fromPrize(Items)}, {Parts, fromPrize(Parts)}, {Charges, fromPrize(Charges)}};
}

// Any type other than "B" gets the repair order sources.
QList<TakeOver::Source> RepairKinds::footSources(const QString& billType)
{
    QList<TakeOver::Source> out;
    for (int s : {Items, Parts, Charges})
        out.append({s, billType == QLatin1String("B") ? fromFoot(s) : fromService(s)});
    return out;
}

BillKind RepairKinds::prize()
{
    // An estimate is locked once any repair order line in any of the three sets quotes it.
    BillKind k = common("WX_Prize", "frmPrizeMain", false);
    k.caption = "估算单";
    k.title = "估 算 单";
    k.moduleID = "WX011";
    k.openBillKind = "估算单";
    k.className = "TfrmPrizeMain";
    const QString quoted = "该估算单已有维修单,不能修改/删除!";
    k.referenceChecks = {{"Select Count(*) From WX_ServiceItem Where FPrizeBillID=?", quoted},
                         {"Select Count(*) From WX_ServiceGoods Where FPrizeBillID=?", quoted},
                         {"Select Count(*) From WX_ServiceCharge Where FPrizeBillID=?", quoted}};
    return k;
}

BillKind RepairKinds::service()
{
    BillKind k = common("WX_Service", "frmServiceMain", false);
    k.caption = "维修单";
    k.title = "维 修 单";
    k.moduleID = "WX001";
    k.openBillKind = "维修单";
    k.className = "TfrmServiceMain";
    k.codeTable = "Wx_ServiceMain";
    const QString settled = "该维修单已有结算单,不能修改/删除!";
    // A repair order is locked once it is dispatched or any settlement line quotes it.
    k.referenceChecks = {{"Select Count(*) From WX_SendList Where FWXBillID=?", "该维修单已派,不能修改/删除!"},
                         {"Select Count(*) From WX_FootItem Where FServiceBillID=?", settled},
                         {"Select Count(*) From WX_FootGoods Where FServiceBillID=?", settled},
                         {"Select Count(*) From WX_FootCharge Where FServiceBillID=?", settled}};
    LineSetKind& parts = k.lineSets[Parts];
    // The warehouse check is prepended so it runs before the amount check on part lines.
    parts.checks.prepend(LineCheck::notEmpty("FStockName", "配件明细：存放仓库不能为空!"));
    // Only repair order parts carry a stock rule; estimates and settlements declare none.
    parts.stock = {"FStockID", "-FAmount", "-FAmount", "FAmount", {}};
    for (const TakeOver::Source& s : serviceSources()) {
        k.lineSets[s.set].takeOver = s.kind;
        // A quoted line keeps its goods: F7 and code entry are refused on it.
        k.lineSets[s.set].sourceBillField = "FPrizeBillID";
    }
    return k;
}

BillKind RepairKinds::foot()
{
    BillKind k = common("WX_Foot", "frmFootMain", true);
    k.caption = "结算单";
    k.title = "结 算 单";
    k.moduleID = "WX013";
    k.openBillKind = "结算单";
    k.className = "TfrmFootMain";
    k.openModuleID = "WX014";
    k.addDefaults.insert("FBillType", "A");
    // The payment check is added only when the schema has S_AccountPayList.
    if (Schema::instance().table("S_AccountPayList"))
        k.referenceChecks << BillKind::Check{"Select Count(*) From S_AccountPayList Where FSellBillID=?",
                                             "该结算单已收款,不能修改/删除!"};
    const QString quoted = "该结算单已有B单引用,不能修改/删除!";
    // A type A settlement is locked once a type B settlement quotes it.
    k.referenceChecks << BillKind::Check{"Select Count(*) From WX_FootItem Where FServiceBillID=?", quoted}
                      << BillKind::Check{"Select Count(*) From WX_FootGoods Where FServiceBillID=?", quoted}
                      << BillKind::Check{"Select Count(*) From WX_FootCharge Where FServiceBillID=?", quoted};
    // The type comes right after the date; a quoted line must come from a bill of that type.
    k.saveChecks.insert(3, SaveCheck::required("FBillType", "单据类型不能为空!"));
    k.saveChecks << SaveCheck::custom(&sourcesFitType, "引用单据与单据类型不符!", "FBillType");
    // Declared: type A from repair orders (the over check runs on those); type B is given
    // to the picker by footSources("B").
    for (const TakeOver::Source& s : footSources("A")) k.lineSets[s.set].takeOver = s.kind;
    return k;
}

// Each kind is registered through its factory function.
QARVO_REGISTER_BILL_KIND(RepairKinds::prize)
QARVO_REGISTER_BILL_KIND(RepairKinds::service)
QARVO_REGISTER_BILL_KIND(RepairKinds::foot)
