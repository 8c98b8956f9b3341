/*
 * Builds, once, the fixed list of modules the rights cover, each with an ID, a caption, a group
 * and an ordered list of function names. Function lists start from three toolbar templates (list,
 * bill and query windows), adjusted per module with with() and replaced(), and every list then
 * gets kEnter put in front so it sits at position 0. modules() keeps the list in a function-local
 * static, so it is built on first use and every later call returns the same object. find() scans
 * that list and returns a pointer into it, which stays valid for the rest of the program.
 */
#include "database/ModuleCatalog.h"

namespace {

// Toolbar captions by kind of window.
const QStringList kList = {"查询", "增加", "修改", "删除", "刷新", "输出", "扩展", "打印", "关闭"};
const QStringList kBill = {"查询", "增加", "修改", "删除", "删明细", "上一条", "下一条", "撤消", "保存",
                           "刷新", "引单", "审核", "输出", "扩展", "打印", "关闭"};
const QStringList kQuery = {"查询", "刷新", "输出", "打印", "关闭"};

// Keeps the order of `base` and appends only the extras not already in it, so adding a caption the
// template already has changes nothing.
QStringList with(const QStringList& base, const QStringList& extra)
{
    QStringList out = base;
    for (const QString& e : extra)
        if (!out.contains(e)) out << e;
    return out;
}

// Takes `base` by value, so the shared template stays untouched; the caption is swapped in place,
// so the positions of the other functions do not move.
QStringList replaced(QStringList base, const QString& from, const QString& to)
{
    base.replace(base.indexOf(from), to);
    return base;
}

QList<ModuleDef> build()
{
    // These group captions become Sys_Module.FGroup, so modules with the same group value appear
    // together under it.
    const QString base = "基础资料", buy = "进货管理", sell = "销售管理", stock = "库存管理", wx = "维修管理",
                  fin = "账款管理", sys = "系统设置", tj = "统计报表";
    QList<ModuleDef> m = {
        {"Base001", "供货商资料", base, kList},
        {"Base002", "会员资料", base, with(kList, {"更换会员卡", "会员续费", "计次收费"})},
        {"Base003", "会员等级", base, kList},
        {"Base004", "仓库资料", base, kList},
        {"Base005", "商品管理", base, kList},
        {"Base006", "费用目录", base, kList},
        {"Base007", "员工信息", base, kList},
        {"Base008", "保险登记单", base, kList},
        {"Buy001", "采购单", buy, kBill},
        {"Buy002", "采购退货", buy, kBill},
        {"Buy003", "付款单", buy, kBill},
        {"Buy004", "采购单据查询", buy, kQuery},
        {"Buy005", "付款单据查询", buy, kQuery},
        {"Sell001", "前台销售", sell, {"添加消费", "计次消费", "会员续费", "计次收费"}},
        {"Sell002", "销售单", sell, kBill},
        {"Sell003", "销售退货", sell, kBill},
        {"Sell004", "收款单", sell, kBill},
        {"Sell005", "销售单据查询", sell, with(kQuery, {"删除"})},
        {"Sell006", "收款单据查询", sell, kQuery},
        {"Sell007", "促销单", sell, kBill},
        {"Sell008", "现金抵用券管理", sell, kBill},
        {"Sell009", "促销单查询", sell, kQuery},
        {"Sell010", "现金抵用卷查询", sell, kQuery},
        {"Sell011", "优惠折扣单", sell, kBill},
        {"Sell012", "优惠折扣单查询", sell, kQuery},
        {"Stock001", "仓库调拨", stock, kBill},
        {"Stock002", "报损报溢", stock, kBill},
        {"Stock003", "初始化库存", stock, with(replaced(kBill, "审核", "启用"), {"反启用"})},
        {"Stock004", "库存盘点", stock, kBill},
        {"Stock006", "现有库存", stock, kQuery},
        {"Stock007", "库存报警", stock, kQuery},
        {"Stock008", "初始化库存单据查询", stock, kQuery},
        {"Stock009", "仓库调拨单据查询", stock, kQuery},
        {"Stock010", "仓库报损报溢单查询", stock, kQuery},
        {"Stock011", "仓库盘点单据查询", stock, kQuery},
        {"WX001", "维修单", wx, replaced(kBill, "审核", "批打印")},
        {"WX002", "维修派工单", wx, with(kList, {"派工"})},
        {"WX003", "客户回访", wx, kList},
        {"WX004", "维修单据查询", wx, kQuery},
        {"WX005", "维修派工查询", wx, kQuery},
        {"WX006", "维修派工明细", wx, kQuery},
        {"WX007", "维修配件汇总", wx, kQuery},
        {"WX008", "维修配件明细", wx, kQuery},
        {"WX009", "维修项目汇总", wx, kQuery},
        {"WX010", "维修项目明细", wx, kQuery},
        {"WX011", "估算单", wx, replaced(kBill, "审核", "批打印")},
        {"WX012", "估算单据查询", wx, kQuery},
        {"WX013", "结算单", wx, replaced(kBill, "审核", "批打印")},
        {"WX014", "结算单据查询", wx, kQuery},
        {"finance001", "现金银行", fin, kList},
        {"finance002", "其他收入", fin, kBill},
        {"finance003", "其他支出", fin, kBill},
        {"Sys001", "系统设置", sys, {"保存", "关闭"}},
        {"Sys002", "系统维护", sys, {"关闭"}},
        {"Sys003", "事件管理", sys, kList},
        {"Sys004", "事件提醒", sys, with(kQuery, {"发短信"})},
        {"Sys005", "角色及权限管理", sys, kList},
        {"Sys006", "操作员设置", sys, kList},
        {"Sys008", "日常提醒汇总", sys, kQuery},
        {"Sys009", "短信群发日志", sys, kQuery},
        {"Sys010", "数据备份", sys, {"关闭"}},
        {"Sys011", "数据恢复", sys, {"关闭"}},
    };
    // The report IDs and captions are parallel lists matched by index; both hold 23 entries.
    const QStringList statistics = {"Tj001", "Tj002", "Tj003", "Tj004", "Tj005", "Tj006", "Tj007", "Tj008",
                                    "Tj009", "Tj010", "Tj011", "Tj012", "Tj013", "Tj014", "Tj015", "Tj016",
                                    "Tj017", "Tj018", "Tj019", "Tj020", "Tj021", "Tj022", "Tj023"};
    const QStringList statCaptions = {"供货商统计", "业务员采购统计", "商品采购统计", "商品采购明细",
                                      "会员销售统计", "业务员销售统计", "商品销售排行", "商品销售明细",
                                      "营业分析", "库存成本统计", "库存变动表", "供货商帐务",
                                      "供货商帐务明细", "会员帐务", "会员帐务明细", "会员充值查询",
                                      "应付款汇总", "应付款明细", "应收款单据查询", "应付款单据查询",
                                      "收银明细", "商品出入库汇总表", "商品出入库明细表"};
    // The loop indexes statCaptions with the length of statistics, so both lists must keep the
    // same length.
    for (int i = 0; i < statistics.size(); ++i) m.append({statistics[i], statCaptions[i], tj, kQuery});
    // This runs after every module, the reports included, has been appended, so kEnter is the
    // first function of each module.
    for (ModuleDef& d : m) d.functions.prepend(ModuleCatalog::kEnter);
    return m;
}

} // namespace

const QString ModuleCatalog::kEnter = QStringLiteral("进入");

const QList<ModuleDef>& ModuleCatalog::modules()
{
    // Since C++11 a function-local static is initialised once even with concurrent first calls,
    // and later calls reuse it.
    static const QList<ModuleDef> list = build();
    return list;
}

// Linear, case-sensitive comparison of IDs; returns null when no module has that ID.
const ModuleDef* ModuleCatalog::find(const QString& moduleID)
{
    for (const ModuleDef& d : modules())
        if (d.moduleID == moduleID) return &d;
    return nullptr;
}
