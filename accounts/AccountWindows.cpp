/*
 * Builds the statistics window definitions for accounts: payables and receivables bill by bill,
 * the payables summary and detail, and the provider and member account summaries and details. Each
 * definition is assembled from window(), filters and grid columns, with footers that show "合计", a
 * row count or a sum. Each summary names its detail window by class name and code in its drill, so
 * the two must stay equal. accountWindows() collects them all and the registration macro below
 * exposes that function.
 */
#include "accounts/AccountWindows.h"

#include "database/accounts/AccountProcedures.h"

QARVO_REGISTER_STAT_WINDOWS(accounts, accountWindows)

namespace {
using Kind = StatFilterDef::Kind;
using StatDecl::drill;
using StatDecl::money;
using StatDecl::qty;
using StatDecl::window;

// Payables and receivables bill by bill: one shape, the partner apart.
StatWindowDef billWindow(bool providers)
{
    // Only the strings and procedure passed to window() and the partner filters and leading
    // columns differ between the two kinds; everything from the status filter on is shared.
    StatWindowDef d = providers ? window("TfrmBillPay", "frmBillPay", "应付款单据查询", "Tj020", sp_B_BillPay)
                                : window("TfrmBillRecive", "frmBillRecive", "应收款单据查询", "Tj019", sp_S_BillRecive);
    d.window.size = {860, 500};
    // The three words build the captions below, e.g. for providers due + "金额" gives "应付金额", done +
    // "金额" gives "已付金额" and open + "金额" gives "未付金额".
    const QString due = providers ? "应付" : "应收", done = providers ? "已付" : "已收", open = providers ? "未付" : "未收";
    const QString real = providers ? "实付金额" : "实收金额";
    // Providers are looked up by name and code; receivables by client name and car number, and
    // they also show the car number as a third leading column.
    if (providers) {
        d.filters = {{"厂商名称", "cxProviderName", "C", "FProviderName"}, {"厂商编号", "cxProviderCode", "C", "FProviderCode"}};
        d.window.columns = {GridColumn("FProviderCode", "厂商编号", 90).footer("合计"),
                            GridColumn("FProviderName", "厂商名称", 150).countFooter()};
    } else {
        d.filters = {{"客户名称", "cxClientName", "C", "FClientName"}, {"车牌号码", "cxCarNum", "C", "FCarNum"}};
        d.window.columns = {GridColumn("FClientCode", "客户编号", 90).footer("合计"),
                            GridColumn("FClientName", "客户名称", 110).countFooter(), GridColumn("FCarNum", "车牌号码", 90)};
    }
    // The status filter offers the done and open words of this kind and passes the open word as
    // its last argument.
    d.filters << StatFilterDef::status("单据状态", "cxStatust", {done, open}, open);
    // Appended after the partner columns, so the partner code, carrying the "合计" footer, stays the
    // first column in both kinds; only the bill code caption differs.
    d.window.columns << GridColumn("FBillDate", "日期", 85).centred()
                     << GridColumn("FBillCode", providers ? "采购单号" : "结算单号", 130)
                     << GridColumn("FBillType", "单据类型", 80) << money("FShouldMoney", due + "金额").sumFooter()
                     << money("FAlreadyMoney", done + "金额").sumFooter() << money("FDisMoney", "折扣金额").sumFooter()
                     << money("FNotMoney", open + "金额").sumFooter() << money("FRealMoney", real).sumFooter();
    return d;
}

QList<StatWindowDef> payables()
{
    StatWindowDef summary = window("TfrmAccountPayMain", "frmAccountPayMain", "应付款汇总", "Tj017", Sp_AccountPay);
    summary.window.size = {860, 500};
    // The empty last argument leaves the provider optional here, unlike the detail's filter, which
    // passes a caption and a message.
    summary.filters = {StatFilterDef::partner(Kind::Provider, "供应商", "cxProvider", {})};
    summary.window.columns = {GridColumn("FProviderCode", "供应商编码", 90).footer("合计"),
                              GridColumn("FProviderName", "供应商名称", 150).countFooter(),
                              money("FInitShoundMoney", "期初欠付").sumFooter(),
                              money("FThisShoundMoney", "本期应付").sumFooter(),
                              money("FThisPayMoney", "本期已付").sumFooter(),
                              money("FLastShoundMoney", "期末欠付").sumFooter(),
                              GridColumn("FPhone", "电话", 100),
                              GridColumn("FAddress", "地址", 180)};
    // The chart pairs each provider name with its closing debt.
    summary.chartLabel = "FProviderName";
    summary.chartValue = "FLastShoundMoney";
    // The class "TfrmAccountPayList" and code "Tj018" are those of the detail window below, and
    // "cxProvider" is the detail's filter box; renaming one side breaks the drill.
    summary.drill = drill("TfrmAccountPayList", "Tj018", {{"cxProvider", "FProviderName", {}, {}, "FProviderID"}});

    // One provider's bills with the debt after each; the provider is required, also when
    // the window opens.
    StatWindowDef detail = window("TfrmAccountPayList", "frmAccountPayList", "应付款明细", "Tj018", Sp_AccountPayList);
    detail.window.size = {760, 500};
    detail.filters = {StatFilterDef::partner(Kind::Provider, "供应商", "cxProvider", "供应商", "查询之前,请先选择供应商!")};
    // Sorting is off because each row's closing debt depends on the rows before it; a reordered
    // grid would show running balances out of sequence.
    detail.sortable = false;
    detail.frozen = 0;
    // FLastShoundMoney has no sum footer: each row holds the debt after that bill, so adding them
    // would count the same debt many times.
    detail.window.columns = {GridColumn("FBillDate", "日期", 85).centred().footer("合计"),
                             GridColumn("FBillCode", "单据编号", 130).countFooter(),
                             GridColumn("FBillType", "单据类型", 80),
                             money("FThisShoundMoney", "本期应付").sumFooter(),
                             money("FThisPayMoney", "本期已付").sumFooter(),
                             money("FLastShoundMoney", "期末欠付"),
                             GridColumn("FRemark", "备注", 180)};
    return {summary, detail};
}

// Line columns shared by the provider and member detail windows; the balance column "结余" has no
// sum footer for the same running-balance reason, and the discount rate uses the quantity format.
QList<GridColumn> accountLines()
{
    return {GridColumn("FBillType", "单据类型", 80).footer("合计"),
            GridColumn("FBillCode", "单号", 130).countFooter(),
            GridColumn("FBillDate", "开单日期", 85).centred(),
            GridColumn("FUserName", "经手人", 70),
            GridColumn("FGoodsCode", "商品编号", 90),
            GridColumn("FGoodsName", "商品名称", 130),
            GridColumn("FGoodsTypeName", "商品类别", 80),
            GridColumn("FSpec", "规格型号", 80),
            GridColumn("FColourName", "颜色", 50),
            GridColumn("FUnit", "单位", 50),
            qty("FAmount", "数量").sumFooter(),
            money("FPrice", "单价", 90),
            GridColumn("FDiscount", "折扣率％", 70).right().fmt(fmt::quantity),
            money("FAllMoney", "金额").sumFooter(),
            money("FPayMoney", "付款金额").sumFooter(),
            money("FSumMoney", "结余"),
            GridColumn("FStockName", "仓库名称", 80),
            GridColumn("FRemark", "备注", 150)};
}

// The provider and member accounts: balances per partner and one partner line by line.
QList<StatWindowDef> partnerAccounts(bool providers)
{
    // Every later choice keys off providers: the partner kind, the filter label and box name, the
    // window strings and the partner columns.
    const Kind kind = providers ? Kind::Provider : Kind::Member;
    const QString label = providers ? "供 货 商：" : "会员卡号", box = providers ? "TxtProviderName" : "TxtClientCode";
    StatWindowDef summary = providers
        ? window("TfrmProviderAccountCollect", "frmProviderAccountCollect", "供货商帐务", "Tj012", sp_B_AccountCollect)
        : window("TfrmClientAccountCollect", "frmClientAccountCollect", "会员帐务", "Tj014", sp_S_AccountCollect);
    summary.window.size = {900, 500};
    // A shop has a handful of providers but thousands of members, most of them with nothing on
    // their account: the member balances open without the all-zero rows.
    summary.filters = {StatFilterDef::partner(kind, label, box, {}), StatFilterDef::zeroCheck("全零不显示", "TxtZero", !providers)};
    // Providers see what is owed to them ("期初应付", "期末应付"); members see a card balance ("期初余额",
    // "期末余额").
    const QString first = providers ? "期初应付" : "期初余额", end = providers ? "期末应付" : "期末余额";
    if (providers) {
        summary.window.columns = {GridColumn("FProviderCode", "供货商编号", 90).footer("合计"),
                                  GridColumn("FProviderName", "供货商名称", 150).countFooter(),
                                  money("FFirstMoney", first).sumFooter(), money("FBuyMoney", "采购金额").sumFooter()};
    } else {
        summary.window.columns = {GridColumn("FClientCode", "会员卡号", 90).footer("合计"),
                                  GridColumn("FClientName", "会员姓名", 100).countFooter(),
                                  money("FFirstMoney", first).sumFooter(), money("FInCardMoney", "充值金额").sumFooter(),
                                  money("FSellMoney", "销售金额").sumFooter()};
    }
    // The return, payment, discount, real and closing columns are appended to both kinds, after
    // the provider's purchase or the member's top-up and sales columns.
    summary.window.columns << money("FReturnMoney", "退货金额").sumFooter() << money("FPayMoney", "付款金额").sumFooter()
                           << money("FDisMoney", "折扣金额").sumFooter()
                           << money("FRealMoney", "实付金额").sumFooter()
                           << money("FEndMoney", end).sumFooter();
    summary.chartLabel = providers ? "FProviderName" : "FClientName";
    summary.chartValue = "FEndMoney";
    // The box in each drill is the box of the matching detail filter; providers are passed by
    // name, members by card code.
    summary.drill = providers
        ? drill("TfrmProviderAccountList", "Tj013", {{box, "FProviderName", {}, {}, "FProviderID"}})
        : drill("TfrmClientAccountList", "Tj015", {{box, "FClientCode", {}, {}, "FClientID"}});

    StatWindowDef detail = providers
        ? window("TfrmProviderAccountList", "frmProviderAccountList", "供货商帐务明细", "Tj013", sp_B_AccountList)
        : window("TfrmClientAccountList", "frmClientAccountList", "会员帐务明细", "Tj015", sp_S_AccountList);
    detail.window.size = {960, 520};
    detail.filters = {StatFilterDef::partner(kind, label, box, providers ? "供应商" : "会员卡号",
                                             providers ? "供应商不能为空!" : "会员卡号不能为空!")};
    // Unlike the payables detail, this detail does not query when it opens, so it shows nothing
    // until the user asks for a partner's lines.
    detail.queryOnShow = false;
    detail.sortable = false;
    detail.frozen = 3;
    detail.window.columns = accountLines();
    return {summary, detail};
}
} // namespace

QList<StatWindowDef> accountWindows()
{
    // Eight definitions in all: the two bill windows, then the summary and detail pairs for
    // payables, providers and members, in that order.
    return QList<StatWindowDef>{billWindow(true), billWindow(false)} + payables() + partnerAccounts(true) + partnerAccounts(false);
}
