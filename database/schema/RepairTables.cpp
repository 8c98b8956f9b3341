#include "database/Schema.h"

using namespace col;

namespace {
// The header of a repair order, an estimate and a settlement: the member's car and the job.
QList<ColumnDef> jobHeader()
{
    return {key("FBillID"),           text("FBillCode", 20),    date("FBillDate"),         moment("FMakeTime"),
            text("FUserName", 100),   key("FClientID"),         text("FCarNum", 20),       text("FCarBrand", 100),
            text("FCarModel", 50),    text("FColourName", 50),  text("FEngineNum", 100),   text("FUnderpanNum", 50),
            text("FRunNum", 100),     text("FGas", 50),         text("FPhone", 100),       text("FMobile", 100),
            text("FMotorMan", 50),    date("FInDate"),          date("FOutDate"),          text("FYWType", 50),
            text("FServiceType", 50), text("FSXMan", 50),       text("FZXMan", 50),        text("FJSMan", 50),
            key("FStockID"),          real("FAllMoney", "0"),   real("FPayMoney", "0"),    text("FCarAccess", 200),
            text("FLookRemark", 200), text("FDepict", 200),     text("FRemark", 200)};
}

// Repair items and parts: a goods line with its settlement type ("客付", "三包", …).
QList<ColumnDef> jobLine(bool parts)
{
    QList<ColumnDef> c = {key("FBillID"),     integer("FListID"),  key("FGoodsID"),     text("FGoodsCode", 20),
                          key("FUnitID"),     key("FColourID"),    real("FAmount", "0"), real("FPrice", "0"),
                          real("FDiscount"),  real("FAllMoney", "0"), real("FCostPrice", "0"), text("FType", 20),
                          text("FRemark", 200)};
    if (parts) c << key("FStockID");
    return c;
}

QList<ColumnDef> chargeLine()
{
    return {key("FBillID"), integer("FListID"), key("FChargeID"), text("FChargeCode", 20), real("FAllMoney", "0"),
            text("FRemark", 200)};
}

// The date index carries the key: a period's bills are found in the index alone.
const QList<IndexDef> kHeaderIndexes = {{{"FBillCode"}, true}, {{"FBillDate", "FBillID"}, false}, {{"FClientID"}, false}};
const QStringList kLineKey = {"FBillID", "FListID"};
} // namespace

void declareRepairTables(Schema& s)
{
    // Estimates: what a job will cost; repair orders quote their lines.
    const QList<ColumnDef> served = {real("FServerAmount", "0")};
    s.add({"WX_PrizeMain", jobHeader(), {"FBillID"}, kHeaderIndexes});
    s.add({"WX_PrizeItem", jobLine(false) + served, kLineKey, {}});
    s.add({"WX_PrizeGoods", jobLine(true) + served, kLineKey, {}});
    s.add({"WX_PrizeCharge", chargeLine() + QList<ColumnDef>{real("FServerMoney", "0")}, kLineKey, {}});

    // Repair orders: the job itself; parts leave stock, settlements quote the lines.
    const QList<ColumnDef> quoted = {key("FPrizeBillID"), integer("FPrizeListID"), text("FPrizeBillCode", 20)};
    const QList<IndexDef> byEstimate = {{{"FPrizeBillID", "FPrizeListID"}, false}};
    s.add({"WX_ServiceMain", jobHeader(), {"FBillID"}, kHeaderIndexes});
    // Repair items by goods: the maintenance reminders look up the maintenance items' lines.
    s.add({"WX_ServiceItem", jobLine(false) + quoted + served, kLineKey, byEstimate + QList<IndexDef>{{{"FGoodsID"}, false}}});
    s.add({"WX_ServiceGoods", jobLine(true) + quoted + served, kLineKey,
           byEstimate + QList<IndexDef>{{{"FGoodsID"}, false}, {{"FBillID", "FGoodsID", "FStockID", "FAmount"}, false}}});
    s.add({"WX_ServiceCharge", chargeLine() + quoted + QList<ColumnDef>{real("FServerMoney", "0")}, kLineKey, byEstimate});

    // Settlements: type "A" from repair orders, type "B" from type "A" settlements. The
    // lines keep the names they were settled under.
    const QList<ColumnDef> names = {text("FGoodsName", 100), text("FSpec", 100), text("FChColourName", 100),
                                    text("FChUnitName", 100)};
    const QList<ColumnDef> source = {key("FServiceBillID"), integer("FServiceListID")};
    const QList<IndexDef> bySource = {{{"FServiceBillID", "FServiceListID"}, false}};
    s.add({"WX_FootMain", jobHeader() + QList<ColumnDef>{text("FBillType", 2)}, {"FBillID"}, kHeaderIndexes});
    s.add({"WX_FootItem", jobLine(false) + names + source, kLineKey, bySource});
    s.add({"WX_FootGoods", jobLine(true) + names + source, kLineKey, bySource});
    s.add({"WX_FootCharge", chargeLine() + QList<ColumnDef>{text("FChargeName", 100)} + source, kLineKey, bySource});

    // Dispatch: the workers of each repair item with their hours and commission.
    s.add({"WX_SendList",
           {key("FWXBillID"), integer("FWXListID"), integer("FListID"), key("FEmployeeID"), real("FAmount", "0"),
            real("FAllMoney", "0"), text("FRemark", 200)},
           {"FWXBillID", "FWXListID", "FListID"},
           {{{"FEmployeeID"}, false}}});
}
