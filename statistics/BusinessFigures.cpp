/*
 * Holds the business overview's fixed layout and shapes daily takings for its chart.
 * businessBands() and businessFigures() build their lists on the first call and return the same
 * static objects afterwards. Every figure's band is one of the eight names in businessBands().
 * takingsChart() sums a date-ordered list of days into day, month or year buckets, with one value
 * per bucket in each of three series.
 */
#include "statistics/BusinessFigures.h"

#include "frameworks/grid/GridColumn.h"

const QStringList& businessBands()
{
    static const QStringList bands = {"维修情况", "采购情况", "销售情况", "调拨情况", "损溢情况", "库存情况", "收付款情况", "财务分析"};
    return bands;
}

const QList<BusinessFigure>& businessFigures()
{
    static const QList<BusinessFigure> list = [] {
        // Short names for the four formats keep the table readable. Entries follow band order and,
        // within a band, reading order; a trailing true marks a figure that starts a new row.
        const QString n = fmt::count, q = fmt::quantity, m = fmt::money, r = fmt::rate;
        QList<BusinessFigure> l = {
            {"维修情况", "维修单数：", "FWXBillNum", n},        {"维修情况", "维修金额：", "FWXMoney", m},
            {"维修情况", "维修工时：", "FWXItemAmount", n},     {"维修情况", "项目金额：", "FWXItemMoney", m},
            {"维修情况", "配件数量：", "FWXGoodsAmount", q, true}, {"维修情况", "配件金额：", "FWXGoodsMoney", m},
            {"维修情况", "维修费用：", "FWXChargeMoney", m},    {"维修情况", "派工人次：", "FPGNum", n},
            {"维修情况", "派工工时：", "FPGAmount", q, true},   {"维修情况", "提成金额：", "FPGMoney", m},
            {"采购情况", "采购单数：", "FBuyBillNum", n},       {"采购情况", "采购数量：", "FBuyAmount", q},
            {"采购情况", "采购金额：", "FBuyMoney", m},         {"采购情况", "退货单数：", "FBReturnBillNum", n, true},
            {"采购情况", "退货数量：", "FBReturnAmount", q},    {"采购情况", "退货金额：", "FBReturnMoney", m},
            {"销售情况", "销售单数：", "FSellBillNum", n},      {"销售情况", "销售数量：", "FSellAmount", q},
            {"销售情况", "销售金额：", "FSellMoney", m},        {"销售情况", "优惠金额：", "FSaleSaving", m},
            {"销售情况", "退货单数：", "FSReturnBillNum", n, true},
            {"销售情况", "退货数量：", "FSReturnAmount", q},    {"销售情况", "退货金额：", "FSReturnMoney", m},
            {"调拨情况", "调拨单数：", "FMoveBillNum", n},      {"调拨情况", "调入数量：", "FMoveInAmount", q},
            {"调拨情况", "调出数量：", "FMoveOutAmount", q},
            {"损溢情况", "报损单数：", "FLoseBillNum", n},      {"损溢情况", "报损数量：", "FLoseAmount", q},
            {"损溢情况", "报损金额：", "FLoseMoney", m},        {"损溢情况", "报溢单数：", "FSpillBillNum", n, true},
            {"损溢情况", "报溢数量：", "FSpillAmount", q},      {"损溢情况", "报溢金额：", "FSpillMoney", m},
            {"库存情况", "库存数量：", "FStockAmount", q},      {"库存情况", "库存金额：", "FStockMoney", m},
            {"收付款情况", "应付金额：", "FBAllMoney", m},      {"收付款情况", "付款金额：", "FBPayMoney", m},
            {"收付款情况", "折扣金额：", "FBDisMoney", m},      {"收付款情况", "欠款金额：", "FBUnMoney", m},
            {"收付款情况", "应收金额：", "FSAllMoney", m, true}, {"收付款情况", "收款金额：", "FSPayMoney", m},
            {"收付款情况", "折扣金额：", "FSDisMoney", m},      {"收付款情况", "欠款金额：", "FSUnMoney", m},
            {"收付款情况", "储值卡付款：", "FSCardMoney", m, true}, {"收付款情况", "现金付款：", "FSCashMoney", m},
            {"收付款情况", "其他付款：", "FSOtherMoney", m},    {"收付款情况", "抵用券金额：", "FVoucherMoney", m},
            {"收付款情况", "付款单数：", "FBPayBillNum", n, true},
            {"收付款情况", "收款单数：", "FSPayBillNum", n, true}, {"收付款情况", "充值金额：", "FCardInMoney", m},
            {"收付款情况", "现金充值：", "FCashInMoney", m},    {"收付款情况", "其他充值：", "FOtherInMoney", m},
            {"收付款情况", "预付金额：", "FYPayMoney", m, true}, {"收付款情况", "预收金额：", "FYRecMoney", m},
            {"收付款情况", "其他收入：", "FOtherIn", m},        {"收付款情况", "其他支出：", "FOtherOut", m},
            {"财务分析", "销售成本：", "FCostMoney", m},        {"财务分析", "销售利润：", "FGainMoney", m},
            {"财务分析", "毛 利 率：", "FGainDiscount", r},
        };
        return l;
    }();
    return list;
}

TakingsChart takingsChart(const QList<DayTakings>& days)
{
    TakingsChart out{QStringLiteral("每日营业额"), {}, {}};
    QList<double> pos, sell, foot;
    if (!days.isEmpty()) {
        const QDate first = days.first().day, last = days.last().day;
        // Counts the months spanned, both ends included: 2024-11 to 2025-02 gives 12 + 2 - 11 + 1
        // = 4.
        const int months = (last.year() - first.year()) * 12 + last.month() - first.month() + 1;
        // The granularity follows the number of entries in days, not the span between their dates.
        // Up to 31 entries keep the daily title whatever dates they hold.
        if (days.size() > 31) out.title = months <= 36 ? QStringLiteral("每月营业额") : QStringLiteral("每年营业额");
        auto bucket = [&](const QDate& d) {
            // Within one month a daily label is just the day ("7"); across months it is month-day
            // ("1-31").
            if (days.size() <= 31)
                return months == 1 ? QString::number(d.day()) : QStringLiteral("%1-%2").arg(d.month()).arg(d.day());
            if (months <= 36) return d.toString(QStringLiteral("yyyy-MM"));
            return QString::number(d.year());
        };
        for (const DayTakings& d : days) {
            const QString label = bucket(d.day);
            // Only consecutive entries with the same label are merged, so days must come in date
            // order. Out of order, the same month or year could appear as two categories.
            if (out.categories.isEmpty() || out.categories.last() != label) {
                out.categories << label;
                pos << 0.0;
                sell << 0.0;
                foot << 0.0;
            }
            pos.last() += d.pos;
            sell.last() += d.sell;
            foot.last() += d.foot;
        }
    }
    // With no days the chart keeps the daily title, no categories and three empty series.
    // Otherwise each series has exactly one value per category.
    out.series = {{QStringLiteral("前台收银"), pos}, {QStringLiteral("批发销售"), sell}, {QStringLiteral("维修结算"), foot}};
    return out;
}
