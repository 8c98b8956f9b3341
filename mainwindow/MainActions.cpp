/*
 * Builds the back office's fixed catalogue of actions, menus, function pages and quick buttons,
 * and runs an action. Each row of kActions is joined with its module from ModuleCatalog to make an
 * ActionDef. All lists are built on first call into function-local statics, so the references and
 * pointers handed out stay valid for the life of the program. Menus, pages and quick buttons name
 * actions only by their action name, which the main window resolves to its QActions. run checks
 * the module's entry right before it opens the window.
 */
#include "mainwindow/MainActions.h"

#include "core/DataModule.h"
#include "database/ModuleCatalog.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"

namespace {

// One catalogue entry as written in the table: the action name, the class name the window registry
// is asked for, and the icon file name without its extension.
struct Row {
    const char* name;
    const char* className;
    const char* icon;
};

// The module of an action is its name without "act_"; its caption and category are the
// module's (database/ModuleCatalog.cpp). Changing the password needs no module.
const Row kActions[] = {
    {"act_Base001", "TfrmProviderInfo", "provider"},
    {"act_Base002", "TfrmClientInfo", "member"},
    {"act_Base003", "TfrmClientType", "level"},
    {"act_Base004", "TfrmStockInfo", "warehouse"},
    {"act_Base005", "TfrmGoodsInfo", "goods"},
    {"act_Base006", "TfrmChargeInfo", "list"},
    {"act_Base007", "TfrmEmployeeInfo", "employee"},
    {"act_Base008", "TfrmSafeRegist", "shield"},
    {"act_Buy001", "TfrmBuyMain", "bill-in"},
    {"act_Buy002", "TfrmBuyReturnMain", "bill-return"},
    {"act_Buy003", "TfrmBuyAccountPay", "pay"},
    {"act_Buy004", "TfrmBuyBillSearch", "query"},
    {"act_Buy005", "TfrmBuyAccountSearch", "query"},
    {"act_Sell001", "TfrmPosMain", "pos"},
    {"act_Sell002", "TfrmSellMain", "bill-out"},
    {"act_Sell003", "TfrmSellReturnMain", "bill-return"},
    {"act_Sell004", "TfrmSellAccountPay", "receive"},
    {"act_Sell005", "TfrmSellBillSearch", "query"},
    {"act_Sell006", "TfrmSellAccountSearch", "query"},
    {"act_Sell007", "TfrmSellSales", "promo"},
    {"act_Sell008", "TfrmSellCash", "coupon"},
    {"act_Sell009", "TfrmSalesBillSearch", "query"},
    {"act_Sell010", "TfrmCashBillSearch", "query"},
    {"act_Sell011", "TfrmSellDiscount", "promo"},
    {"act_Sell012", "TfrmDiscountBillSearch", "query"},
    {"act_Stock001", "TfrmStockMoveMain", "move"},
    {"act_Stock002", "TfrmStockLoseMain", "lose"},
    {"act_Stock003", "TfrmStockInitMain", "stock-init"},
    {"act_Stock004", "TfrmStockCheckMain", "stock-check"},
    {"act_Stock006", "TfrmStock", "stock"},
    {"act_Stock007", "TfrmLowStock", "alarm"},
    {"act_Stock008", "TfrmStockInitBillSearch", "query"},
    {"act_Stock009", "TfrmStockMoveBillSearch", "query"},
    {"act_Stock010", "TfrmStockLoseBillSearch", "query"},
    {"act_Stock011", "TfrmStockCheckBillSearch", "query"},
    {"act_WX001", "TfrmServiceMain", "bill"},
    {"act_WX002", "TfrmServiceSendSearch", "dispatch"},
    {"act_WX003", "TfrmReturnCall", "phone"},
    {"act_WX004", "TfrmServiceBillSearch", "query"},
    {"act_WX005", "TfrmServiceSendCollect", "report"},
    {"act_WX006", "TfrmServiceSendList", "report"},
    {"act_WX007", "TfrmServiceGoodsCollect", "report"},
    {"act_WX008", "TfrmServiceGoodsList", "report"},
    {"act_WX009", "TfrmServiceItemCollect", "report"},
    {"act_WX010", "TfrmServiceItemList", "report"},
    {"act_WX011", "TfrmPrizeMain", "estimate"},
    {"act_WX012", "TfrmPrizeBillSearch", "query"},
    {"act_WX013", "TfrmFootMain", "settle"},
    {"act_WX014", "TfrmFootBillSearch", "query"},
    {"act_finance001", "TfrmBank", "bank"},
    {"act_finance002", "TfrmOtherIn", "income"},
    {"act_finance003", "TfrmOtherOut", "expense"},
    {"act_Sys001", "TfrmSystemSet", "settings"},
    {"act_Sys002", "TfrmSystemInit", "database"},
    {"act_Sys003", "TfrmEvent", "calendar"},
    {"act_Sys004", "TfrmHint", "bell"},
    {"act_Sys005", "TfrmRoleInfo", "key"},
    {"act_Sys006", "TfrmUserInfo", "users"},
    {"act_Sys007", "TfrmPassEdit", "key"},
    {"act_Sys008", "TfrmQryHint", "report"},
    {"act_Sys009", "TfrmQrySendMess", "message"},
    {"act_Sys010", "TfrmDataBackUp", "backup"},
    {"act_Sys011", "TfrmDataRestore", "restore"},
    {"act_Tj001", "TfrmBuyProviderCollect", "report"},
    {"act_Tj002", "TfrmBuyEmployeeCollect", "report"},
    {"act_Tj003", "TfrmBuyGoodsCollect", "report"},
    {"act_Tj004", "TfrmBuyGoodsList", "report"},
    {"act_Tj005", "TfrmSellClientCollect", "report"},
    {"act_Tj006", "TfrmSellEmployeeCollect", "report"},
    {"act_Tj007", "TfrmSellGoodsCollect", "report"},
    {"act_Tj008", "TfrmSellGoodsList", "report"},
    {"act_Tj009", "TfrmSellBusiness", "analysis"},
    {"act_Tj010", "TfrmStockMoney", "report"},
    {"act_Tj011", "TfrmStockList", "report"},
    {"act_Tj012", "TfrmProviderAccountCollect", "ledger"},
    {"act_Tj013", "TfrmProviderAccountList", "ledger"},
    {"act_Tj014", "TfrmClientAccountCollect", "wallet"},
    {"act_Tj015", "TfrmClientAccountList", "wallet"},
    {"act_Tj016", "TfrmClientMoneyList", "query"},
    {"act_Tj017", "TfrmAccountPayMain", "ledger"},
    {"act_Tj018", "TfrmAccountPayList", "ledger"},
    {"act_Tj019", "TfrmBillRecive", "query"},
    {"act_Tj020", "TfrmBillPay", "query"},
    {"act_Tj021", "TfrmPosGoodsCollect", "report"},
    {"act_Tj022", "TfrmGoodsStockCollect", "report"},
    {"act_Tj023", "TfrmGoodsStockList", "report"},
};

// Turns each table row into an ActionDef in table order, which is also the order all() returns
// them in.
QList<ActionDef> buildActions()
{
    QList<ActionDef> out;
    for (const Row& r : kActions) {
        const QString name = QString::fromLatin1(r.name);
        // Dropping the four characters of "act_" gives the module ID to look up; for example,
        // "act_Base001" becomes "Base001".
        const ModuleDef* module = ModuleCatalog::find(name.mid(4));
        // A row whose module is not in the catalogue falls back to the system-settings category,
        // the change-password caption and an empty module ID, and an empty module ID makes run
        // skip the right check.
        const QString category = module ? module->group : QStringLiteral("系统设置");
        const QString caption = module ? module->caption : QStringLiteral("修改密码");
        // Fields follow ActionDef's order: name, category, caption, moduleID, className, icon.
        out.append({name, category, caption, module ? module->moduleID : QString(), QString::fromLatin1(r.className),
                    QString::fromLatin1(r.icon)});
    }
    return out;
}

// Splits a space-separated list into items and drops the empty pieces left by doubled spaces. "-"
// and "cmd:" tokens pass through as ordinary items for the menu builder to interpret.
QStringList split(const char* items) { return QString::fromLatin1(items).split(' ', Qt::SkipEmptyParts); }

} // namespace

const QList<ActionDef>& MainActions::all()
{
    // Built once on the first call and then shared, which is why find can return pointers into it.
    static const QList<ActionDef> actions = buildActions();
    return actions;
}

const ActionDef* MainActions::find(const QString& name)
{
    // Linear search on the full action name, such as "act_Sell001". It returns nullptr for an
    // unknown name and for the main window's own commands, which are not in this list.
    for (const ActionDef& a : all())
        if (a.name == name) return &a;
    return nullptr;
}

const QList<MenuDef>& MainActions::menus()
{
    // Menu order here is the order on the menu bar, and item order is top to bottom. "-" marks a
    // separator and "cmd:" items name the main window's own commands. One action may appear in
    // several menus, as act_Buy003 does under both purchasing and accounts.
    static const QList<MenuDef> menus = {
        {QStringLiteral("系统维护"),
         split("act_Sys007 act_Sys001 - act_Sys005 act_Sys006 - act_Sys002 act_Sys010 act_Sys011 - cmd:exit")},
        {QStringLiteral("基本资料"), split("act_Base005 act_Base004 act_Base007 - act_Base001 act_Base006 act_Base008")},
        {QStringLiteral("会员管理"), split("act_Base002 act_Base003 - act_Sell001")},
        {QStringLiteral("维修管理"),
         split("act_WX011 act_WX001 act_WX013 act_WX002 act_WX003 - act_WX012 act_WX004 act_WX014 - act_WX005 act_WX006 "
               "act_WX007 act_WX008 act_WX009 act_WX010")},
        {QStringLiteral("销售管理"),
         split("act_Sell002 act_Sell003 act_Sell004 - act_Sell005 act_Sell006 - act_Sell007 act_Sell011 act_Sell008 - "
               "act_Sell009 act_Sell012 act_Sell010")},
        {QStringLiteral("采购管理"), split("act_Buy001 act_Buy002 act_Buy003 - act_Buy004 act_Buy005")},
        {QStringLiteral("仓库管理"),
         split("act_Stock003 act_Stock001 act_Stock002 act_Stock004 act_Stock006 act_Stock007 - act_Stock008 "
               "act_Stock009 act_Stock010 act_Stock011")},
        {QStringLiteral("帐务管理"),
         split("act_Buy003 act_Sell004 act_finance001 act_finance002 act_finance003 - act_Buy005 act_Sell006")},
        {QStringLiteral("提醒管理"), split("act_Sys003 act_Sys004 act_Sys008 act_Sys009")},
        {QStringLiteral("统计报表"),
         split("act_Tj001 act_Tj002 act_Tj003 act_Tj004 - act_Tj005 act_Tj006 act_Tj007 act_Tj008 act_Tj009 - act_Tj010 "
               "act_Tj011 act_Tj022 act_Tj023 - act_Tj012 act_Tj013 - act_Tj014 act_Tj015 act_Tj016 act_Tj021")},
        {QStringLiteral("帮助"), split("cmd:help cmd:about")},
    };
    return menus;
}

const QList<PageDef>& MainActions::pages()
{
    // Each page gives its left-band button, title, icon and header, then its picture buttons and
    // text links. A button with an empty caption shows the action's own caption, while "入库开单" and
    // "出库开单" relabel the purchase and sale actions on the warehouse page. Links carry their own
    // captions with a leading "·". The order of this list is the order of the left-band buttons
    // and of the stacked pages, so index 0, the service page, is the one shown first.
    static const QList<PageDef> pages = {
        {QStringLiteral("btnService"), QStringLiteral("维修管理"), QStringLiteral("page-service"),
         QStringLiteral("功能选项>>维修管理"),
         {{"act_WX013", {}}, {"act_WX014", {}}, {"act_WX004", {}}, {"act_WX002", {}}, {"act_WX001", {}},
          {"act_WX011", {}}, {"act_WX012", {}}, {"act_WX003", {}}},
         {{"·营业分析", "act_Tj009"}, {"·维修派工查询", "act_WX005"}, {"·维修派工明细", "act_WX006"},
          {"·维修配件汇总", "act_WX007"}, {"·维修项目明细", "act_WX010"}, {"·维修配件明细", "act_WX008"},
          {"·维修项目汇总", "act_WX009"}}},
        {QStringLiteral("btnSell"), QStringLiteral("销售管理"), QStringLiteral("page-sell"),
         QStringLiteral("功能选项>>销售管理"),
         {{"act_Sell004", {}}, {"act_Sell002", {}}, {"act_Sell003", {}}, {"act_Stock006", {}}, {"act_Sell005", {}},
          {"act_Sell006", {}}, {"act_Sell007", {}}, {"act_Sell011", {}}, {"act_Sell008", {}}},
         {{"·销售营业分析", "act_Tj009"}, {"·商品销售明细", "act_Tj008"}, {"·当前库存查询", "act_Stock006"},
          {"·商品销售排行", "act_Tj007"}, {"·业务员销售统计", "act_Tj006"}, {"·会员销售统计", "act_Tj005"},
          {"·促销单查询", "act_Sell009"}, {"·优惠折扣单查询", "act_Sell012"}, {"·现金抵用券查询", "act_Sell010"}}},
        {QStringLiteral("btnBuy"), QStringLiteral("采购管理"), QStringLiteral("page-buy"),
         QStringLiteral("功能选项>>采购管理"),
         {{"act_Buy001", {}}, {"act_Buy002", {}}, {"act_Buy003", {}}, {"act_Stock006", {}}, {"act_Buy005", {}},
          {"act_Buy004", {}}},
         {{"·商品采购统计", "act_Tj003"}, {"·供应商统计", "act_Tj001"}, {"·业务员采购统计", "act_Tj002"},
          {"·商品采购明细", "act_Tj004"}, {"·当前库存查询", "act_Stock006"}}},
        {QStringLiteral("btnStock"), QStringLiteral("仓库管理"), QStringLiteral("page-stock"),
         QStringLiteral("功能选项>>仓库管理"),
         {{"act_Stock003", {}}, {"act_Stock006", {}}, {"act_Buy001", "入库开单"}, {"act_Sell002", "出库开单"},
          {"act_Stock004", {}}, {"act_Stock002", {}}, {"act_Stock001", {}}},
         {{"·商品出入库汇总表", "act_Tj022"}, {"·商品出入库明细表", "act_Tj023"}, {"·库存成本统计", "act_Tj010"},
          {"·库存报警", "act_Stock007"}}},
        {QStringLiteral("btnSet"), QStringLiteral("帐务管理"), QStringLiteral("page-finance"),
         QStringLiteral("功能选项>>帐务管理"),
         {{"act_Buy003", {}}, {"act_Sell004", {}}, {"act_finance001", {}}, {"act_finance002", {}},
          {"act_finance003", {}}},
         {{"·应付款明细", "act_Tj018"}, {"·应付款汇总", "act_Tj017"}, {"·应付款单据查询", "act_Tj020"},
          {"·应收款单据查询", "act_Tj019"}, {"·销售营业分析", "act_Tj009"}, {"·会员充值查询", "act_Tj016"},
          {"·应收款明细", "act_Tj015"}, {"·应收款汇总", "act_Tj014"}, {"·收款单据查询", "act_Sell006"},
          {"·付款单据查询", "act_Buy005"}}},
        {QStringLiteral("btnDay"), QStringLiteral("提醒管理"), QStringLiteral("page-remind"),
         QStringLiteral("功能选项>>提醒管理"),
         {{"act_Sys003", {}}, {"act_Sys004", {}}},
         {{"·日常提醒汇总", "act_Sys008"}, {"·短信发送日志", "act_Sys009"}}},
    };
    return pages;
}

const QStringList& MainActions::quickButtons()
{
    // Action names for the top band's quick buttons, laid out left to right in this order.
    static const QStringList buttons = split("act_Base002 act_Base005 act_Sell001 act_Stock006 act_Tj014 act_Tj012 act_Tj009");
    return buttons;
}

// An action counts as available only when a window class with its className is registered. The
// action stays in the catalogue either way.
bool MainActions::available(const ActionDef& action) { return WindowRegistry::find(action.className) != nullptr; }

bool MainActions::run(const ActionDef& action, QWidget* owner)
{
    // An empty module ID skips the right check. A true result from CheckEnterRight ends the call
    // with false before any window is made.
    if (!action.moduleID.isEmpty() && DM->CheckEnterRight(action.moduleID, true)) return false;
    // Otherwise the result is whatever ModalWindow::open reports for the class name.
    return ModalWindow::open(action.className, owner);
}
