#include "database/References.h"

const QList<Reference>& References::all()
{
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
    };
    return refs;
}
