/*
 * Builds, once, the table of which referring tables and columns point at which master key, and the
 * names under which sp_A_Correlate reports them. all() joins the hand-written list to the entries
 * that workshop() derives from the three workshop bill families. sp_A_Correlate walks the result
 * in this order, passes over entries whose table or column the schema lacks and reports each name
 * once, so several entries may share a name.
 */
#include "database/References.h"

// Entries are brace-initialised in field order: master table, master key, referring table,
// referring column, name, condition, and optionally masterValueColumn. An empty condition adds no
// test on the referring row.
const QList<Reference>& References::all()
{
    // Stock rows block only with a non-zero FAmount, so goods, a colour or a warehouse whose stock
    // is down to zero can still go. Employees appear twice per bill. The first entry is keyed by
    // FEmployeeID with FName as masterValueColumn, for a caller passing the ID; the second is
    // keyed by FName, for a caller passing the name. Both check the same FUserName column.
    static const QList<Reference> refs = {
        {"Bs_Unit", "FUnitID", "Bs_GoodsInfo", "FUnitID", "商品资料", {}},
        {"Bs_Colour", "FColourID", "Bs_GoodsInfo", "FColourID", "商品资料", {}},
        {"Bs_Colour", "FColourID", "C_StockMain", "FColourID", "库存", "FAmount<>0"},
        {"Bs_StockInfo", "FStockID", "Bs_GoodsInfo", "FStockID", "商品资料", {}},
        {"Bs_StockInfo", "FStockID", "C_StockMain", "FStockID", "库存", "FAmount<>0"},
        {"Bs_GoodsInfo", "FGoodsID", "C_StockMain", "FGoodsID", "库存", "FAmount<>0"},
        {"Bs_Type", "FTypeID", "Bs_GoodsInfo", "FTypeID", "商品资料", {}},
        {"Bs_Type", "FTypeID", "Bs_Type", "FParentID", "下级类别", {}},
        {"Sys_RoleInfo", "FRoleID", "Sys_UserInfo", "FRoleID", "操作员", {}},

        {"Bs_ClientType", "FTypeID", "Bs_ClientInfo", "FTypeID", "会员资料", {}},
        {"Bs_ClientTypeInfo", "FTypeID", "Bs_ClientInfo", "FClientTypeID", "会员资料", {}},
        {"Bs_ClientTypeInfo", "FTypeID", "Bs_ClientTypeInfo", "FParentID", "下级类别", {}},
        {"Bs_ClientInfo", "FClientID", "Bs_ClientInfo", "FInClientID", "会员资料（介绍人）", {}},
        // Bills naming a member; each counts once its table exists.
        {"Bs_ClientInfo", "FClientID", "S_ClientMoney", "FClientID", "会员续费单", {}},
        {"Bs_ClientInfo", "FClientID", "S_TimeMain", "FClientID", "计次收费单", {}},
        {"Bs_ClientInfo", "FClientID", "S_SellTimeMain", "FClientID", "计次消费单", {}},
        {"Bs_ClientInfo", "FClientID", "S_PosMain", "FClientID", "前台销售单", {}},
        {"Bs_ClientInfo", "FClientID", "S_SellMain", "FClientID", "销售单", {}},
        {"Bs_ClientInfo", "FClientID", "S_ReturnMain", "FClientID", "销售退货单", {}},
        {"Bs_ClientInfo", "FClientID", "S_AccountPay", "FClientID", "收款单", {}},
        {"Bs_ClientInfo", "FClientID", "WX_PrizeMain", "FClientID", "估算单", {}},
        {"Bs_ClientInfo", "FClientID", "WX_ServiceMain", "FClientID", "维修单", {}},
        {"Bs_ClientInfo", "FClientID", "WX_FootMain", "FClientID", "结算单", {}},
        {"Bs_ClientInfo", "FClientID", "Bs_SafeRegistMain", "FClientID", "保险登记单", {}},
        {"Bs_GoodsInfo", "FGoodsID", "S_SalesList", "FGoodsID", "促销单", {}},
        {"Bs_GoodsInfo", "FGoodsID", "S_CashGoods", "FGoodsID", "现金抵用卷", {}},
        {"Bs_ProviderInfo", "FProviderID", "Bs_GoodsInfo", "FProviderID", "商品资料", {}},

        // Purchasing.
        {"Bs_ProviderInfo", "FProviderID", "B_BuyMain", "FProviderID", "采购单", {}},
        {"Bs_ProviderInfo", "FProviderID", "B_ReturnMain", "FProviderID", "采购退货单", {}},
        {"Bs_ProviderInfo", "FProviderID", "B_AccountPay", "FProviderID", "付款单", {}},
        {"Bs_BankInfo", "FBankID", "B_AccountPay", "FBankID", "付款单", {}},
        {"Bs_GoodsInfo", "FGoodsID", "B_BuyList", "FGoodsID", "采购单", {}},
        {"Bs_GoodsInfo", "FGoodsID", "B_ReturnList", "FGoodsID", "采购退货单", {}},
        {"Bs_StockInfo", "FStockID", "B_BuyList", "FStockID", "采购单", {}},
        {"Bs_StockInfo", "FStockID", "B_ReturnList", "FStockID", "采购退货单", {}},
        {"Bs_Unit", "FUnitID", "B_BuyList", "FUnitID", "采购单", {}},
        {"Bs_Unit", "FUnitID", "B_ReturnList", "FUnitID", "采购退货单", {}},
        {"Bs_Colour", "FColourID", "B_BuyList", "FColourID", "采购单", {}},
        {"Bs_Colour", "FColourID", "B_ReturnList", "FColourID", "采购退货单", {}},
        {"Bs_Employee", "FEmployeeID", "B_BuyMain", "FUserName", "采购单", {}, "FName"},
        {"Bs_Employee", "FEmployeeID", "B_ReturnMain", "FUserName", "采购退货单", {}, "FName"},
        {"Bs_Employee", "FEmployeeID", "B_AccountPay", "FUserName", "付款单", {}, "FName"},
        // Bills keep the handling employee by name.
        {"Bs_Employee", "FName", "B_BuyMain", "FUserName", "采购单", {}},
        {"Bs_Employee", "FName", "B_ReturnMain", "FUserName", "采购退货单", {}},
        {"Bs_Employee", "FName", "B_AccountPay", "FUserName", "付款单", {}},

        // Sales.
        {"Bs_BankInfo", "FBankID", "S_AccountPay", "FBankID", "收款单", {}},
        {"Bs_GoodsInfo", "FGoodsID", "S_SellList", "FGoodsID", "销售单", {}},
        {"Bs_GoodsInfo", "FGoodsID", "S_ReturnList", "FGoodsID", "销售退货单", {}},
        {"Bs_StockInfo", "FStockID", "S_SellList", "FStockID", "销售单", {}},
        {"Bs_StockInfo", "FStockID", "S_ReturnList", "FStockID", "销售退货单", {}},
        {"Bs_Unit", "FUnitID", "S_SellList", "FUnitID", "销售单", {}},
        {"Bs_Unit", "FUnitID", "S_ReturnList", "FUnitID", "销售退货单", {}},
        {"Bs_Colour", "FColourID", "S_SellList", "FColourID", "销售单", {}},
        {"Bs_Colour", "FColourID", "S_ReturnList", "FColourID", "销售退货单", {}},
        {"Bs_Employee", "FEmployeeID", "S_SellMain", "FUserName", "销售单", {}, "FName"},
        {"Bs_Employee", "FEmployeeID", "S_ReturnMain", "FUserName", "销售退货单", {}, "FName"},
        {"Bs_Employee", "FEmployeeID", "S_AccountPay", "FUserName", "收款单", {}, "FName"},
        {"Bs_Employee", "FName", "S_SellMain", "FUserName", "销售单", {}},
        {"Bs_Employee", "FName", "S_ReturnMain", "FUserName", "销售退货单", {}},
        {"Bs_Employee", "FName", "S_AccountPay", "FUserName", "收款单", {}},
    };
    // Built on the first call and kept after that. The hand-written entries come first, so their
    // names lead the joined result when both kinds match.
    static const QList<Reference> all = refs + workshop();
    return all;
}

// Estimates, repair orders and settlements: their lines name goods (services and parts),
// units, colours, warehouses and charges; their headers a warehouse and three employees by
// name; dispatch lines the workers.
QList<Reference> References::workshop()
{
    QList<Reference> refs;
    // Each prefix names a family of tables, e.g. WX_Service gives WX_ServiceItem, WX_ServiceGoods,
    // WX_ServiceMain and WX_ServiceCharge, all reported under that family's name.
    const QList<QPair<QString, QString>> bills = {{"WX_Prize", "估算单"}, {"WX_Service", "维修单"}, {"WX_Foot", "结算单"}};
    for (const auto& [prefix, what] : bills) {
        // Item and Goods lines both name goods, units and colours. Of the two, only Goods lines
        // also name a warehouse.
        for (const QString lines : {prefix + "Item", prefix + "Goods"}) {
            refs << Reference{"Bs_GoodsInfo", "FGoodsID", lines, "FGoodsID", what, {}}
                 << Reference{"Bs_Unit", "FUnitID", lines, "FUnitID", what, {}}
                 << Reference{"Bs_Colour", "FColourID", lines, "FColourID", what, {}};
        }
        refs << Reference{"Bs_StockInfo", "FStockID", prefix + "Goods", "FStockID", what, {}}
             << Reference{"Bs_StockInfo", "FStockID", prefix + "Main", "FStockID", what, {}}
             << Reference{"Bs_ChargeInfo", "FChargeID", prefix + "Charge", "FChargeID", what, {}};
        // The three handler columns of a header each get the same pair of employee entries as
        // purchase and sales bills: by ID through FName, and by name.
        for (const char* man : {"FSXMan", "FZXMan", "FJSMan"}) {
            refs << Reference{"Bs_Employee", "FEmployeeID", prefix + "Main", man, what, {}, "FName"}
                 << Reference{"Bs_Employee", "FName", prefix + "Main", man, what, {}};
        }
    }
    // Dispatch lines keep the worker's ID, so only the key is checked and there is no name entry.
    refs << Reference{"Bs_Employee", "FEmployeeID", "WX_SendList", "FEmployeeID", "维修派工单", {}};
    // Fifteen entries per family, plus this one, give 46 in all.
    return refs;
}
