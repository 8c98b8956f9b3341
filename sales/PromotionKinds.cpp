/*
 * Defines three promotion bill kinds as BillKind values: goods promotion, spending-band discount
 * and cash voucher. The generic bill code takes from them the tables, window keys, line sets and
 * save checks. Shared helpers build the number, date and period checks every kind runs, the
 * all-goods checks the promotion and voucher share, and a goods line set with its money handling
 * removed. Each factory is registered with QARVO_REGISTER_BILL_KIND, and DemoPromotions builds
 * sessions from the same factories.
 */
#include "sales/PromotionKinds.h"

#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/PromotionRules.h"

#include <QSqlField>

namespace {
// Null or whitespace-only counts as empty, so a code of "  " fails the number check.
bool empty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A null or non-numeric header reads as 0, which means off.
bool flag(const BillSession& b, const char* field) { return b.header(QString::fromLatin1(field)).toInt() != 0; }

// Number, date, uniqueness, name and the period, in the order the shop's bills check them.
QList<SaveCheck> periodChecks(const QString& nameMessage)
{
    return {
        SaveCheck::custom([](BillSession& b) { return !empty(b.header("FBillCode")); }, "单号不能为空！", "FBillCode"),
        SaveCheck::date("开单日期不能为空！"),
        SaveCheck::custom(
            [](BillSession& b) {
                // Counts other bills in this kind's header table that have the same trimmed code.
                // Excluding the bill's own FBillID lets an existing bill be saved again. The table
                // name goes in through arg() because only values are bound.
                return DM->QueryValue(QStringLiteral("select count(*) from %1 where FBillCode=? and FBillID<>?")
                                          .arg(b.kind().headerTable),
                                      {b.header("FBillCode").toString().trimmed(), b.billID()})
                    == QLatin1String("0");
            },
            "单号不能重复，请重新输入！", "FBillCode"),
        SaveCheck::required("FName", nameMessage),
        SaveCheck::required("FFirstDate", "开始日期不能为空！"),
        // Compared only when both days are there; an empty end date has its own message.
        SaveCheck::custom(
            [](BillSession& b) {
                const QDate first = PromotionRules::dayOf(b.header("FFirstDate"));
                const QDate end = PromotionRules::dayOf(b.header("FEndDate"));
                // For example, a start on the 10th and an end on the 5th fails. If either date is
                // invalid, this check passes.
                return !first.isValid() || !end.isValid() || first <= end;
            },
            "开始日期不能大于结束日期！", "FEndDate"),
        SaveCheck::required("FEndDate", "结束日期不能为空！"),
    };
}

// "全部商品" and the goods lines exclude one another; without it the goods are required.
QList<SaveCheck> goodsChecks()
{
    // Together the two checks allow exactly one choice. With FIsAll set, no goods line may be
    // filled; without it, at least one must be.
    return {SaveCheck::custom([](BillSession& b) { return !flag(b, "FIsAll") || PromotionRules::filledLines(b, 0) == 0; },
                              "已选择全部商品，商品明细不能有商品存在！"),
            SaveCheck::custom([](BillSession& b) { return flag(b, "FIsAll") || PromotionRules::filledLines(b, 0) > 0; },
                              "商品明细不能为空！")};
}

BillKind common(const QString& headerTable)
{
    BillKind k;
    k.headerTable = headerTable;
    k.lookups = {"qryUnit", "qryColour", "qryEmployee"};
    return k;
}

// Removes line money, money inputs, checks and the total sign, so goods lines carry no amounts.
// Each caller adds its own line checks.
LineSetKind goodsLines(const QString& table, const QString& callerKey)
{
    LineSetKind lines = LineSetKind::goods(table, callerKey);
    lines.lineMoney = nullptr;
    lines.moneyInputs.clear();
    lines.checks.clear();
    lines.totalSign = 0;
    // Only the goods code is typed; a code not found leaves the line alone.
    lines.codeEntry.captions = {{QStringLiteral("FGoodsCode"), QStringLiteral("商品编号")}};
    lines.codeEntry.quietMiss = true;
    return lines;
}

// A null or non-numeric value reads as 0 and so fails.
bool positive(BillLineSet& lines, int row, const char* field) { return lines.value(row, QString::fromLatin1(field)).toDouble() > 0; }
} // namespace

BillKind PromotionKinds::sales()
{
    BillKind k = common("S_SalesMain");
    k.caption = "促销单";
    k.title = "促 销 单";
    k.windowKey = "frmSellSales";
    k.moduleID = "Sell007";
    k.openBillKind = "促销单";
    k.className = "TfrmSellSales";
    // New bills start with FIsAll at 0, so goods lines are required until the box is ticked.
    k.addDefaults = {{"FIsAll", 0}};

    LineSetKind lines = goodsLines("S_SalesList", "frmSellSales");
    // Every field edit is passed with its row to PromotionRules::priceChanged.
    lines.lineChanged = [](BillSession&, BillLineSet& set, int row, const QString& field) {
        PromotionRules::priceChanged(set, row, field);
    };
    // Each line needs both the original and the promotion price above zero.
    lines.checks = {LineCheck::custom([](BillSession&, BillLineSet& l, int r) { return positive(l, r, "FPrice"); },
                                      "原价不能小于等于零！"),
                    LineCheck::custom([](BillSession&, BillLineSet& l, int r) { return positive(l, r, "FSalesPrice"); },
                                      "促销价不能小于等于零！")};
    k.lineSets = {lines};

    k.saveChecks = periodChecks("促销主题不能为空！") + goodsChecks();
    // A store-wide promotion has no goods lines, so its discount must come from the header.
    // lineChecks() is added after the header checks.
    k.saveChecks << SaveCheck::custom([](BillSession& b) { return !flag(b, "FIsAll") || !empty(b.header("FDiscount")); },
                                      "选择全部商品，折扣不能为空！", "FDiscount")
                 << SaveCheck::lineChecks();
    return k;
}

BillKind PromotionKinds::discount()
{
    BillKind k = common("S_DiscountMain");
    k.caption = "优惠折扣单";
    k.title = "优惠折扣单";
    k.windowKey = "frmSellDiscount";
    k.moduleID = "Sell011";
    k.openBillKind = "优惠折扣单";
    k.className = "TfrmSellDiscount";
    k.lookups = {"qryEmployee"};

    // Built from scratch instead of goodsLines. It has no goods display, its code entry table is
    // cleared, and it has no total.
    LineSetKind bands;
    bands.name = "bands";
    bands.table = "S_DiscountList";
    bands.filledBy = "FFirstMoney;FEndMoney;FDiscount"; // a band with none of them is the entry line
    bands.gridKey = bands.callerKey = "frmSellDiscount";
    bands.goodsDisplay = false;
    bands.totalSign = 0;
    bands.codeEntry.table.clear();
    auto money = [](BillLineSet& l, int r, const char* f) { return l.value(r, QString::fromLatin1(f)).toDouble(); };
    // For example, 1000 / 2999.99 / 95 passes. A band from 3000 to 1000 fails the third check.
    bands.checks = {
        LineCheck::custom([money](BillSession&, BillLineSet& l, int r) { return money(l, r, "FFirstMoney") > 0; },
                          "起始金额不能小于等于零！"),
        LineCheck::custom([money](BillSession&, BillLineSet& l, int r) { return money(l, r, "FEndMoney") > 0; },
                          "结束金额不能小于等于零！"),
        LineCheck::custom(
            [money](BillSession&, BillLineSet& l, int r) { return money(l, r, "FFirstMoney") <= money(l, r, "FEndMoney"); },
            "结束金额不能小于起始金额！"),
        LineCheck::custom([money](BillSession&, BillLineSet& l, int r) { return money(l, r, "FDiscount") > 0; },
                          "折扣不能小于等于零！"),
    };
    k.lineSets = {bands};
    // Drops blank lines between the bands in set 0.
    k.normalise = [](BillSession& b) { PromotionRules::dropInnerBlankLines(b, 0); };
    k.saveChecks = periodChecks("促销主题不能为空！");
    // Filled bands count, not grid rows: one band is enough.
    k.saveChecks << SaveCheck::custom([](BillSession& b) { return PromotionRules::filledLines(b, 0) > 0; }, "明细不能为空！")
                 << SaveCheck::lineChecks();
    return k;
}

BillKind PromotionKinds::cash()
{
    BillKind k = common("S_CashMain");
    k.caption = "现金抵用卷管理";
    k.title = "现金抵用卷";
    k.windowKey = "frmSellCash";
    k.moduleID = "Sell008";
    k.openBillKind = "现金抵用卷";
    k.className = "TfrmSellCash";
    k.addDefaults = {{"FIsAll", 0}};

    LineSetKind goods = goodsLines("S_CashGoods", "frmSellCash");
    goods.caption = "抵用商品列表";
    LineSetKind money;
    money.name = "money";
    money.caption = "现金抵用卷金额";
    money.table = "S_CashMoney";
    money.filledBy = "FMoney";
    money.gridKey = "frmSellCashMoney";
    money.goodsDisplay = false;
    money.totalSign = 0;
    money.codeEntry.table.clear();
    money.checks = {LineCheck::custom([](BillSession&, BillLineSet& l, int r) { return positive(l, r, "FMoney"); },
                                      "抵用卷金额不能小于等于零！")};
    // Goods are set 0 and face values are set 1. filledLines, dropInnerBlankLines, printTitle and
    // the demo's cash.lines(1) depend on this order.
    k.lineSets = {goods, money};
    k.normalise = [](BillSession& b) { PromotionRules::dropInnerBlankLines(b, 1); };

    k.saveChecks = periodChecks("抵用卷名称不能为空！") + goodsChecks();
    // At least one face value; every filled one, the last included, above zero.
    k.saveChecks << SaveCheck::custom([](BillSession& b) { return PromotionRules::filledLines(b, 1) > 0; },
                                      "抵用卷金额不能为空！")
                 << SaveCheck::lineChecks();
    // Gives the report one record with a single string field, filled with
    // PromotionRules::faceValueText over the money lines.
    k.printTitle = [](BillSession& b) {
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("抵用卷金额"), QMetaType(QMetaType::QString)));
        r.setValue(0, PromotionRules::faceValueText(b.lines(1)));
        return QList<QSqlRecord>{r};
    };
    return k;
}

// Each kind factory is registered, as are the discount and cash kinds below it.
QARVO_REGISTER_BILL_KIND(PromotionKinds::sales)
QARVO_REGISTER_BILL_KIND(PromotionKinds::discount)
QARVO_REGISTER_BILL_KIND(PromotionKinds::cash)
