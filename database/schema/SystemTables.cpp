/*
 * Declares the application's own tables: schema version, change counters, numbering counters,
 * company settings, per-user column layouts, per-user pending quantities, users and the role,
 * module and right tables that make up permissions.
 */
#include "database/Schema.h"

using namespace col;

void declareSystemTables(Schema& s)
{
    // Sys_DbInfo and Sys_Company declare neither primary key nor index.
    s.add({"Sys_DbInfo", {integer("FVersion"), moment("FUpgraded")}, {}, {}});
    // Change counters of the small master tables (kept by triggers, read by the lookup lists).
    s.add({"Sys_TableVersion", {text("FTableName", 50), integer("FVersion", "0")}, {"FTableName"}, {}});

    // Numbering counters behind Sp_GetCode.
    s.add({"Sys_Counter",
           {text("FTable", 60), text("FField", 60), integer("FFlag"), text("FPeriod", 10, "''"),
            integer("FValue", "0")},
           {"FTable", "FField", "FFlag", "FPeriod"}, {}});

    // Text defaults are written as SQL literals with their quotes, as FSendTime's '00:00:00' and
    // Sys_Counter's FPeriod ''; most integer settings default to 3 and the three place settings to
    // 2.
    s.add({"Sys_Company",
           {text("FCompanyName", 100), text("FShortName", 50), text("FPhone", 50), text("FFax", 50),
            text("FAddress", 200), flag("FIsStock"), integer("FAmountDig", "2"), integer("FPriceDig", "2"),
            integer("FMoneyDig", "2"), real("FMoneyMark", "0"), integer("FYear", "3"), integer("FSafeTy", "3"),
            integer("FBoat", "3"), integer("FFoster", "3"), integer("FBiz", "3"), integer("FBackCall", "3"),
            flag("FSend"), text("FSendTime", 8, "'00:00:00'"), text("FCOM", 20), text("FYearText", 500),
            text("FSafeText", 500), text("FBoatText", 500), text("FFosterText", 500), text("FBackText", 500),
            text("FWaterText", 500), text("FBizText", 500), flag("FAutoPrice", "1")},
           {}, {}});

    // Numeric columns whose places follow the company's settings (1 quantity, 2 price, 3 amount,
    // 4 always two places); applied by rounding on entry and display, never by DDL.
    s.add({"Sys_DigSet", {text("FTableName", 50), text("FFieldName", 50), integer("FType")},
           {"FTableName", "FFieldName"}, {}});

    // One width and visibility per user, window and caption, held unique by the index; FID is an
    // identity column because the table has no primary key.
    s.add({"Sys_Column",
           {identity("FID"), key("FUserID"), text("FWindows", 80), text("FCaption", 100), integer("FWidth"),
            flag("FVisible", "1"), text("FRemark", 200)},
           {}, {{{"FUserID", "FWindows", "FCaption"}, true}}});

    // Rows are found by user, FGuid and form, with FBillDate indexed on its own; no index is
    // unique, so the same bill line may appear in several rows.
    s.add({"Sys_UnStockAmount",
           {identity("FID"), key("FUserID"), text("FGuid", 40), text("FType", 10), text("FFormName", 80),
            key("FBillID"), integer("FListID"), moment("FBillDate"), key("FGoodsID"), key("FColourID"),
            key("FStockID"), real("FAmount", "0")},
           {}, {{{"FUserID", "FGuid", "FFormName"}, false}, {{"FBillDate"}, false}}});

    // FPassWord holds an argon2id hash string, never the password.
    s.add({"Sys_UserInfo",
           {key("FUserID"), text("FUserCode", 20), text("FUserName", 100), text("FPassWord", 128), key("FRoleID"),
            flag("FEnable"), integer("FLoginTime", "0"), text("FRemark", 500)},
           {"FUserID"}, {{{"FUserName"}, true}}});

    // Roles are keyed by FRoleID alone; their names are not kept unique.
    s.add({"Sys_RoleInfo", {key("FRoleID"), text("FRoleName", 50), text("FRemark", 200)}, {"FRoleID"}, {}});

    // Modules are keyed by a text FModuleID of up to ten characters.
    s.add({"Sys_Module",
           {text("FModuleID", 10), text("FModule", 50), text("FGroup", 50), text("FRemark", 200),
            flag("FVisible", "1")},
           {"FModuleID"}, {}});

    // Entries are numbered by FListID within their module, so the same FListID recurs across
    // modules.
    s.add({"Sys_ModuleList",
           {text("FModuleID", 10), integer("FListID"), text("FListName", 50), flag("FVisible", "1")},
           {"FModuleID", "FListID"}, {}});

    // The key makes rights a grid of role, module and entry: a role holds at most one FIsSelect
    // per entry of a module.
    s.add({"Sys_Right",
           {key("FRoleID"), text("FModuleID", 10), integer("FListID"), flag("FIsSelect"), text("FRemark", 200)},
           {"FRoleID", "FModuleID", "FListID"}, {}});
}
