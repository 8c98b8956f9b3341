#include "database/Schema.h"

using namespace col;

void declareMasterTables(Schema& s)
{
    s.add({"Bs_Unit", {key("FUnitID"), text("FChUnitName", 100), text("FEnUnitName", 100), text("FRemark", 200)},
           {"FUnitID"}, {}});

    s.add({"Bs_Colour",
           {key("FColourID"), text("FChColourName", 100), text("FEnColourName", 100), text("FRemark", 200)},
           {"FColourID"}, {}});

    s.add({"Bs_StockInfo",
           {key("FStockID"), text("FStockName", 100), text("FPrincipal", 50), text("FPhone", 200), text("FAddress", 100),
            flag("FDefault"), text("FRemark", 200)},
           {"FStockID"}, {}});

    s.add({"Bs_Type",
           {key("FTypeID"), text("FTypeCode", 20), key("FParentID"), text("FTypeName", 100),
            text("FEnglishName", 100), text("FRemark", 200)},
           {"FTypeID"}, {{{"FTypeName"}, true}, {{"FTypeCode"}, true}, {{"FParentID"}, false}}});

    s.add({"Bs_GoodsInfo",
           {key("FGoodsID"), text("FGoodsCode", 20), text("FBarCode", 20), text("FGoodsName", 100),
            text("FEnglishName", 100), key("FTypeID"), key("FUnitID"), text("FSpec", 100), key("FColourID"),
            real("FDiscount"), flag("FProperty", "1"), real("FBuyPrice", "0"), real("FSalePrice", "0"),
            integer("FLowStock", "0"), key("FProviderID"), integer("FInitAmount", "0"), real("FCostPrice", "0"),
            key("FStockID"), flag("FEnable"), text("FRemark", 200), integer("FFoster", "0"), flag("FIsFoster"),
            real("FMargin", "0"),
            // The opening cost typed in the goods dialog: the cost price while no purchase
            // counts. A row inserted without one takes its cost price as opening cost.
            {"FInitCostPrice", ColType::Real, 0, {}, "FCostPrice"}},
           {"FGoodsID"},
           // Whether a goods item keeps stock and its cost, read with every stock movement.
           {{{"FGoodsCode"}, true}, {{"FBarCode"}, false}, {{"FTypeID"}, false}, {{"FGoodsID", "FProperty", "FCostPrice"}, false}}});

    // Current stock per goods, colour and warehouse. Kept by the database from the bills;
    // an empty colour is stored as ''.
    s.add({"C_StockMain",
           {key("FGoodsID"), text("FColourID", 20, "''"), key("FStockID"), real("FAmount", "0")},
           {"FGoodsID", "FColourID", "FStockID"}, {}});

    // Stock moved per month ("yyyy-MM" of the bill's day), warehouse and goods, colours
    // together. Kept by the database from the same bills; the stock at a month's end is the
    // current stock less the months after it.
    s.add({"C_StockMonth",
           {text("FMonth", 7, "''"), key("FStockID"), key("FGoodsID"), real("FAmount", "0")},
           {"FMonth", "FStockID", "FGoodsID"}, {}});
}
