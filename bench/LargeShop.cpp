/*
 * Builds a large made-up shop database for benchmarks, on SQLite or PostgreSQL, and keeps it for
 * later runs. generate() writes the master rows, then each bill kind from kinds(). For every bill
 * it builds the rows of each line set and sums their money column into the header's FAllMoney.
 * Bulk writers send the rows as multi-row INSERTs, all in one transaction, before triggers are
 * installed and effects rebuilt and checked. prepare() copies a cache file keyed by generator
 * version, schema version, goods, members and scale, or makes it; on PostgreSQL a kept database is
 * the template of each run's work copy.
 */
#include "bench/LargeShop.h"

#include "core/DataModule.h"
#include "core/HeapTuning.h"
#include "database/AccountSet.h"
#include "database/Effects.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace LargeShop {

namespace {

// Raise when the generated rows change, so that cached files are made again.
constexpr int kGeneratorVersion = 4;
// Five years of days; the default span over which bills are spread. Member FAddDate is set this
// far back too.
constexpr int kDays = 5 * 365;
constexpr int kProviders = 20;
// --members is never allowed below this count, so member IDs c1 to c1000 always exist for these
// bills.
constexpr int kWholesaleMembers = 1000; // wholesale sales and receipts go to the first members
constexpr int kEmployees = 30;
constexpr int kCharges = 20;

// Zero-pads n to width digits after the prefix, e.g. num("CG", 42) gives "CG00000042" and num("F",
// 3, 3) gives "F003".
QString num(const QString& prefix, int n, int width = 8) { return prefix + QString("%1").arg(n, width, 10, QChar('0')); }

// Collects the rows of one table and writes them by multi-row INSERTs.
class Bulk {
public:
    // Rows per statement are 900 divided by the column count, but at least 1. For example, 11
    // columns give 81 rows and 891 bound values per INSERT.
    Bulk(Database& db, const QString& table, const QStringList& columns)
        : m_db(db), m_columns(columns), m_perStatement(std::max<int>(1, 900 / int(columns.size())))
    {
        m_head = QString("INSERT INTO %1(%2) VALUES").arg(table, columns.join(','));
        // One placeholder tuple, e.g. "(?,?,?)" for three columns; flush() repeats it once per
        // buffered row.
        m_tuple = "(" + QStringList(columns.size(), "?").join(',') + ")";
    }
    // Flushing on destruction writes the last partial batch. That is why writeMasters puts each
    // Bulk in its own block: each table is complete before the next starts.
    ~Bulk() { flush(); }
    void add(const QVariantList& row)
    {
        // A row of the wrong length would shift every later value into the wrong column; this is
        // checked only in debug builds.
        Q_ASSERT(row.size() == m_columns.size());
        m_params += row;
        // A batch is sent as soon as it holds m_perStatement rows.
        if (++m_rows == m_perStatement) flush();
    }
    void flush()
    {
        // An empty batch sends nothing, so a second flush, or the one in the destructor, is
        // harmless.
        if (m_rows == 0) return;
        m_db.exec(m_head + QStringList(m_rows, m_tuple).join(','), m_params);
        m_written += m_rows;
        m_rows = 0;
        m_params.clear();
    }
    // Counts rows still buffered as well as rows already sent.
    qint64 written() const { return m_written + m_rows; }

private:
    Database& m_db;
    QStringList m_columns;
    int m_perStatement;
    QString m_head, m_tuple;
    QVariantList m_params;
    int m_rows = 0;
    qint64 m_written = 0;
};

// What a line or header generator may use.
struct Ctx {
    const Options& o;
    // Scaled bill count of the current kind; date() spreads bills 0 to bills-1 over spanDays.
    int bills = 0;     // of the kind being written
    int spanDays = kDays;
    QDate today = QDate::currentDate();

    // Bill i of n, spread evenly over the span, the newest today.
    QString date(int i) const
    {
        // Days back fall linearly from spanDays-1 for bill 0 to 0 for the last bill. With spanDays
        // 1825 and 3 bills, bill 0 is 1824 days back, bill 1 is 912 and bill 2 is today. A single
        // bill is always today.
        const int back = bills > 1 ? int(qint64(spanDays - 1) * (bills - 1 - i) / (bills - 1)) : 0;
        return today.addDays(-back).toString(Qt::ISODate);
    }
    // Maps k into 1..goods but skips multiples of 10, which writeMasters makes service items. With
    // 1000 goods, k = 9 gives 10, which moves on to 11; k = 999 gives 1000, which wraps to 1.
    int stockGoods(qint64 k) const
    {
        int g = int(k % o.goods) + 1;
        if (g % 10 == 0) g = g % o.goods + 1;
        return g;
    }
    // Picks only multiples of 10, the service items, from 10 up to goods. With 1000 goods, k = 57
    // gives 57 % 100 × 10 + 10 = 580.
    int service(qint64 k) const { return std::max(10, int(k % (o.goods / 10)) * 10 + 10); }
};

// Warehouse s1, s2 or s3 by g mod 3; these are the three Bs_StockInfo rows writeMasters creates.
QString stockOf(int g) { return QString("s%1").arg(g % 3 + 1); }

// A shop's units, goods categories and colours; goods take them in turn, every fifth goods
// item has a colour of its own.
const QStringList kUnits = {"个", "瓶", "桶", "套", "条", "支", "升", "盒"};
// Goods g takes category t(g mod the list size + 1).
const QStringList kTypes = {"机油", "齿轮油", "刹车油", "防冻液", "机油滤清器", "空气滤清器", "空调滤清器", "燃油滤清器",
                            "刹车片", "刹车盘", "轮胎", "轮毂", "蓄电池", "火花塞", "雨刮器", "灯泡", "皮带", "减震器",
                            "玻璃水", "洗车液", "车蜡", "镀晶", "内饰清洁", "脚垫", "座套", "香水", "贴膜", "导航",
                            "行车记录仪", "倒车雷达", "工时费", "钣金", "喷漆", "四轮定位", "动平衡", "补胎", "保养套餐",
                            "美容套餐", "配件其他", "用品其他"};
const QStringList kColours = {"黑色", "白色", "银色", "灰色", "红色", "蓝色", "金色", "绿色", "棕色", "黄色", "紫色", "米色"};
// Cycles u1 to u8, the IDs writeMasters gives the entries of kUnits.
QString unitOf(int g) { return QString("u%1").arg(g % kUnits.size() + 1); }
// Goods with a colour are bought, kept and sold in it.
QString colourOf(int g) { return g % 5 == 0 ? QString("k%1").arg(g / 5 % kColours.size() + 1) : QString(); }
// Cycles p1 to p20, the providers in Bs_ProviderInfo.
QString providerOf(int bill) { return QString("p%1").arg(bill % kProviders + 1); }

using Row = std::function<QVariantList(const Ctx&, int bill, int line)>;

// One line set: its table, columns, lines per bill and the row of line `line` (1-based) of
// bill `bill`. `money` names the column added into the header's FAllMoney.
struct LineSetGen {
    QString table;
    QStringList columns;
    int perBill;
    Row row;
    // An empty name means the set adds nothing to the header total; generate turns it into index
    // -1.
    QString money = QStringLiteral("FAllMoney");
};

// One bill kind: header table, bill code prefix, bills at scale 1, the header's own columns
// after FBillID, FBillCode, FBillDate, FMakeTime, FAllMoney, and its line sets.
struct KindGen {
    QString name;
    QString headerTable;
    QString prefix;
    // Bill count at scale 1; generate multiplies it by the scale and keeps at least one.
    int bills;
    QStringList headerColumns;
    // Returns the values of headerColumns, in their order, for bill b.
    std::function<QVariantList(const Ctx&, int bill)> header;
    QList<LineSetGen> sets;
    // With 1, date() always gets back = 0, so every bill of the kind is dated today.
    int spanDays = kDays;
};

// Column order matches the values goodsLine returns.
const QStringList kGoodsLine = {"FBillID", "FListID", "FGoodsID", "FGoodsCode", "FBarCode", "FUnitID",
                                "FColourID", "FStockID", "FAmount", "FPrice", "FAllMoney"};
// The barcode is "69" plus the goods number in ten digits. FAllMoney is amount × price, e.g. 20 ×
// 10 = 200.
QVariantList goodsLine(const QString& bill, int line, int g, double amount, double price)
{
    return {bill, line, QString::number(g), goodsCode(g), num("69", g, 10), unitOf(g), colourOf(g), stockOf(g), amount, price, amount * price};
}
// Stock lines put FBarCode before FGoodsID, and stockLine follows that order.
const QStringList kStockLine = {"FBillID", "FListID", "FBarCode", "FGoodsID", "FGoodsCode", "FUnitID",
                                "FColourID", "FAmount", "FPrice", "FAllMoney"};
QVariantList stockLine(const QString& bill, int line, int g, double amount, double price)
{
    return {bill, line, num("69", g, 10), QString::number(g), goodsCode(g), unitOf(g), colourOf(g), amount, price, amount * price};
}
const QStringList kJobLine = {"FBillID", "FListID", "FGoodsID", "FGoodsCode", "FUnitID", "FColourID",
                              "FAmount", "FPrice", "FAllMoney", "FCostPrice", "FType"};
QVariantList jobLine(const QString& bill, int line, int g, double amount, double price)
{
    // Cost price is half the price, e.g. 80 gives 40.
    return {bill, line, QString::number(g), goodsCode(g), unitOf(g), colourOf(g), amount, price, amount * price, price / 2, "客付"};
}
const QStringList kChargeLine = {"FBillID", "FListID", "FChargeID", "FChargeCode", "FAllMoney"};
QVariantList chargeLine(const QString& bill, int line, int c)
{
    // Every charge line is worth 30.
    return {bill, line, QString("ch%1").arg(c), num("F", c, 3), 30.0};
}

// The same string serves as FBillID and FBillCode of the header, and as the reference in lines
// that quote the bill.
QString billID(const QString& prefix, int i) { return num(prefix, i); }

const QStringList kJobHeader = {"FClientID", "FCarNum", "FInDate", "FOutDate", "FStockID", "FPayMoney"};
QVariantList jobHeader(const Ctx& c, int bill)
{
    // Member (bill × 7 mod members) + 1. Check-in and check-out fall on the bill's own date, in
    // warehouse s1.
    const int m = bill * 7 % c.o.members + 1;
    return {memberID(m), plate(m), c.date(bill), c.date(bill), "s1", 0.0};
}

// The bill kinds of the shop, oldest dependencies first (returns quote purchases, payments
// pay them, settlements quote repair orders). A new kind is one more entry here: its header,
// its line sets, and the master rows it needs in writeMasters() — e.g. top-ups, count cards,
// promotions, vouchers, return calls and events.
QList<KindGen> kinds()
{
    QList<KindGen> k;
    const int buyLines = 20, sellLines = 20;
    // Bill counts at scale 1. Every purchase line is 20 × 10 = 200, so a purchase totals 4000, the
    // figure the payment lines carry.
    const int buys = 10000, sells = 17500;

    k << KindGen{"采购进货", "B_BuyMain", "CG", buys, {"FProviderID", "FPayMoney"},
                 [](const Ctx&, int b) { return QVariantList{providerOf(b), 0.0}; },
                 {{"B_BuyList", kGoodsLine, buyLines, [](const Ctx& c, int b, int l) {
                       // Both purchases and their returns derive goods from purchase × 20 + line ×
                       // 37, so a return line names the same goods as the purchase line it quotes.
                       return goodsLine(billID("CG", b), l, c.stockGoods(qint64(b) * 20 + l * 37), 20, 10);
                   }}}};
    // Returns quote line l of every tenth purchase.
    k << KindGen{"采购退货", "B_ReturnMain", "CT", buys / 10, {"FProviderID", "FPayMoney"},
                 [](const Ctx&, int b) { return QVariantList{providerOf(b * 10), 0.0}; },
                 {{"B_ReturnList", kGoodsLine + QStringList{"FBuyBillID", "FBuyListID", "FBuyBillCode"}, 10,
                   [](const Ctx& c, int b, int l) {
                       // Return b quotes purchase b × 10, taking 2 of the 20 units on each of its
                       // first 10 lines.
                       const int buy = b * 10;
                       return goodsLine(billID("CT", b), l, c.stockGoods(qint64(buy) * 20 + l * 37), 2, 10)
                              + QVariantList{billID("CG", buy), l, billID("CG", buy)};
                   }}}};
    // Payment p pays purchases p, p+1000, … (same provider); the newest fifth stays open.
    const int payments = buys / 10;
    k << KindGen{"付款", "B_AccountPay", "FK", payments, {"FProviderID", "FPayType", "FBankID", "FPayMoney"},
                 [](const Ctx&, int b) { return QVariantList{providerOf(b), "应付款", "bk1", 0.0}; },
                 {{"B_AccountPayList",
                   {"FBillID", "FListID", "FBillType", "FBuyBillID", "FBuyBillCode", "FAllMoney", "FUnPayMoney", "FPayMent",
                    "FRealMoney"},
                   8, [payments](const Ctx&, int b, int l) {
                       // Payment line l pays purchase b + 1000 × (l - 1). At scale 1 the 8 lines
                       // of the 1000 payments cover purchases 0 to 7999, and purchases 8000 to
                       // 9999, the newest, stay unpaid. Because 1000 is a multiple of 20,
                       // providerOf gives each purchase the payment's provider.
                       const QString buy = billID("CG", b + payments * (l - 1));
                       // FRealMoney is the summed column, so a payment header totals 8 × 4000 =
                       // 32000.
                       return QVariantList{billID("FK", b), l, "采购进货", buy, buy, 4000.0, 4000.0, 4000.0, 4000.0};
                   }, "FRealMoney"}}};
    k << KindGen{"批发销售", "S_SellMain", "XS", sells, {"FClientID", "FPayMoney"},
                 [](const Ctx&, int b) { return QVariantList{memberID(b % kWholesaleMembers + 1), 0.0}; },
                 {{"S_SellList", kGoodsLine + QStringList{"FCostPrice"}, sellLines, [](const Ctx& c, int b, int l) {
                       // Wholesale lines are 1 unit at 20 with cost 10, so a sale totals 20 × 20 =
                       // 400.
                       return goodsLine(billID("XS", b), l, c.stockGoods(qint64(b) * 20 + l * 7), 1, 20) + QVariantList{10.0};
                   }}}};
    k << KindGen{"销售退货", "S_ReturnMain", "XT", sells / 20, {"FClientID", "FPayMoney"},
                 [](const Ctx&, int b) { return QVariantList{memberID(b * 20 % kWholesaleMembers + 1), 0.0}; },
                 {{"S_ReturnList", kGoodsLine + QStringList{"FCostPrice", "FSellBillID", "FSellListID", "FSellBillCode"}, 10,
                   [](const Ctx& c, int b, int l) {
                       // Return b quotes sale b × 20. Member b × 20 mod 1000 + 1 is the same
                       // member that sale was written to.
                       const int sell = b * 20;
                       return goodsLine(billID("XT", b), l, c.stockGoods(qint64(sell) * 20 + l * 7), 1, 20)
                              + QVariantList{10.0, billID("XS", sell), l, billID("XS", sell)};
                   }}}};
    // Receipt r settles sales r, r+1000, … (same member).
    k << KindGen{"收款", "S_AccountPay", "SK", kWholesaleMembers, {"FClientID", "FPayType", "FBankID", "FPayMoney"},
                 [](const Ctx&, int b) { return QVariantList{memberID(b % kWholesaleMembers + 1), "应收款", "bk1", 0.0}; },
                 {{"S_AccountPayList",
                   {"FBillID", "FListID", "FBillType", "FSellBillID", "FSellBillCode", "FAllMoney", "FUnPayMoney", "FPayMent",
                    "FRealMoney"},
                   10, [](const Ctx&, int b, int l) {
                       // Receipt line l settles sale b + 1000 × (l - 1), so at scale 1 sales 0 to
                       // 9999 are settled. Adding multiples of 1000 leaves the member of b mod
                       // 1000 unchanged.
                       const QString sell = billID("XS", b + kWholesaleMembers * (l - 1));
                       return QVariantList{billID("SK", b), l, "批发销售", sell, sell, 400.0, 400.0, 400.0, 400.0};
                   }, "FRealMoney"}}};
    // Front-counter sales of five goods or services paid in cash; every 40th to member c1 (the
    // regular with hundreds of visits), the rest spread over the members.
    k << KindGen{"前台销售", "S_PosMain", "LS", 20000,
                 {"FClientID", "FStockID", "FDiscount", "FCardMoney", "FCashMoney", "FZeroMoney", "FPayMoney", "FBankID",
                  "FMoneyMark", "FAllMark", "FUserName"},
                 [](const Ctx& c, int b) {
                     // Bills with b divisible by 40, bill 0 included, go to member 1; the rest go
                     // to member b × 13 mod members + 1. The 150 paid in cash equals five lines at
                     // 30.
                     return QVariantList{b % 40 ? memberID(b * 13 % c.o.members + 1) : memberID(1), "s1", 100.0, 0.0, 150.0, 0.0,
                                         150.0, "bk1", 10, 15, "收银员"};
                 },
                 {{"S_PosList", kGoodsLine + QStringList{"FCostPrice"}, 5, [](const Ctx& c, int b, int l) {
                       const int g = l == 5 ? c.service(qint64(b) * 3) : c.stockGoods(qint64(b) * 5 + l * 23);
                       return goodsLine(billID("LS", b), l, g, 1, 30) + QVariantList{10.0};
                   }}}};
    // Opening stock of every goods on the first day.
    k << KindGen{"期初库存", "C_StockInitMain", "QC", 20, {"FAuditing"}, [](const Ctx&, int) { return QVariantList{1}; },
                 {{"C_StockInitList", kStockLine + QStringList{"FStockID", "FAuditing"}, 1000, [](const Ctx& c, int b, int l) {
                       // Across the kind, k runs over 0 to 19999 in order. At scale 1 with at most
                       // 20000 goods, every goods that is not a service gets an opening line of 50
                       // at 10.
                       const int g = c.stockGoods(qint64(b) * 1000 + l - 1);
                       return stockLine(billID("QC", b), l, g, 50, 10) + QVariantList{stockOf(g), 1};
                   }}},
                 1};
    k << KindGen{"库存调拨", "C_StockMoveMain", "DB", 1000, {"FOutStockID", "FInStockID"},
                 [](const Ctx&, int b) { return QVariantList{QString("s%1").arg(b % 3 + 1), QString("s%1").arg((b + 1) % 3 + 1)}; },
                 {{"C_StockMoveList", kStockLine + QStringList{"FOutStockID", "FInStockID"}, 30, [](const Ctx& c, int b, int l) {
                       return stockLine(billID("DB", b), l, c.stockGoods(qint64(b) * 30 + l * 11), 2, 10)
                              + QVariantList{QString("s%1").arg(b % 3 + 1), QString("s%1").arg((b + 1) % 3 + 1)};
                   }}}};
    k << KindGen{"报损报溢", "C_StockLoseMain", "BS", 500, {"FType"},
                 [](const Ctx&, int b) { return QVariantList{b % 4 ? "报损" : "报溢"}; },
                 {{"C_StockLoseList", kStockLine + QStringList{"FStockID", "FType"}, 20, [](const Ctx& c, int b, int l) {
                       const int g = c.stockGoods(qint64(b) * 20 + l * 13);
                       return stockLine(billID("BS", b), l, g, 1, 10) + QVariantList{stockOf(g), b % 4 ? "报损" : "报溢"};
                   }}}};
    k << KindGen{"库存盘点", "C_StockCheckMain", "PD", 100, {"FStockID"},
                 [](const Ctx&, int b) { return QVariantList{QString("s%1").arg(b % 3 + 1)}; },
                 {{"C_StockCheckList", kStockLine + QStringList{"FStockID", "FStockAmount", "FCheckAmount"}, 200,
                   [](const Ctx& c, int b, int l) {
                       const int g = c.stockGoods(qint64(b) * 200 + l * 3);
                       // Each check line records a book amount of 10 and a counted amount of 11.
                       return stockLine(billID("PD", b), l, g, 1, 10) + QVariantList{stockOf(g), 10.0, 11.0};
                   }}}};
    // Estimates; repair orders quote the first `estimates` of them line by line; settlements
    // (type A) quote the first `settled` repair orders.
    const int estimates = 5000, orders = 12000, settled = 5000;
    // Builds the three line sets of a job kind: 4 service items at 80, 6 stock goods at 25 with
    // their warehouse, and 2 charges at 30. A bill therefore totals 320 + 150 + 60 = 530. `more`
    // adds the values of the extra columns and is told which set it serves.
    auto jobSets = [](const QString& prefix, const QString& id, const QStringList& extra,
                      std::function<QVariantList(int b, int l, const QString& set)> more) {
        return QList<LineSetGen>{
            {prefix + "Item", kJobLine + extra, 4, [id, more](const Ctx& c, int b, int l) {
                 return jobLine(billID(id, b), l, c.service(qint64(b) * 4 + l), 1, 80) + more(b, l, "Item");
             }},
            {prefix + "Goods", kJobLine + QStringList{"FStockID"} + extra, 6, [id, more](const Ctx& c, int b, int l) {
                 const int g = c.stockGoods(qint64(b) * 6 + l * 17);
                 return jobLine(billID(id, b), l, g, 1, 25) + QVariantList{stockOf(g)} + more(b, l, "Goods");
             }},
            {prefix + "Charge", kChargeLine + extra, 2, [id, more](const Ctx&, int b, int l) {
                 // Charge (b + l) mod 20 + 1, so the two lines of a bill use different charges.
                 return chargeLine(billID(id, b), l, (b + l) % kCharges + 1) + more(b, l, "Charge");
             }}};
    };
    // Estimates have no extra columns, so `more` adds nothing.
    k << KindGen{"估价单", "WX_PrizeMain", "GJ", estimates, kJobHeader, jobHeader,
                 jobSets("WX_Prize", "GJ", {}, [](int, int, const QString&) { return QVariantList{}; })};
    KindGen service{"维修单", "WX_ServiceMain", "WX", orders, kJobHeader, jobHeader,
                    jobSets("WX_Service", "WX", {"FPrizeBillID", "FPrizeListID", "FPrizeBillCode"},
                            [estimates](int b, int l, const QString&) {
                                // Orders numbered from `estimates` upwards quote no estimate and
                                // leave the three columns null. Order b below that quotes line l
                                // of estimate b, which has the same goods because both kinds use
                                // the same formulas.
                                if (b >= estimates) return QVariantList{QVariant(), QVariant(), QVariant()};
                                return QVariantList{billID("GJ", b), l, billID("GJ", b)};
                            })};
    // Dispatch: one worker on each repair item.
    service.sets << LineSetGen{"WX_SendList", {"FWXBillID", "FWXListID", "FListID", "FEmployeeID", "FAmount", "FAllMoney"}, 4,
                               [](const Ctx&, int b, int l) {
                                   return QVariantList{billID("WX", b), l, 1, QString("e%1").arg((b + l) % kEmployees + 1), 1.0,
                                                       8.0};
                               },
                               QString()};
    k << service;
    // Settlement b quotes line l of repair order b. Since settled is below orders at any scale,
    // every quoted order exists.
    k << KindGen{"结算单", "WX_FootMain", "JS", settled, kJobHeader + QStringList{"FBillType"},
                 [](const Ctx& c, int b) { return jobHeader(c, b) + QVariantList{"A"}; },
                 jobSets("WX_Foot", "JS", {"FServiceBillID", "FServiceListID"},
                         [](int b, int l, const QString&) { return QVariantList{billID("WX", b), l}; })};
    return k;
}

// Master IDs follow the generators' patterns, so every ID a bill line uses exists: u, t, k, bk1,
// s1 to s3 with s1 the default, p, e, ch, goods 1..goods and members c1..c(members).
void writeMasters(Database& db, const Options& o)
{
    for (int u = 0; u < kUnits.size(); ++u)
        db.exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES(?,?)", {QString("u%1").arg(u + 1), kUnits.at(u)});
    for (int t = 0; t < kTypes.size(); ++t)
        db.exec("INSERT INTO Bs_Type(FTypeID,FTypeCode,FParentID,FTypeName) VALUES(?,?,'',?)",
                {QString("t%1").arg(t + 1), num("", t + 1, 2), kTypes.at(t)});
    for (int k = 0; k < kColours.size(); ++k)
        db.exec("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES(?,?)", {QString("k%1").arg(k + 1), kColours.at(k)});
    db.exec("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('bk1','901','银行')");
    for (int s = 1; s <= 3; ++s)
        db.exec("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES(?,?,?)",
                {QString("s%1").arg(s), QString("仓库%1").arg(s), s == 1 ? 1 : 0});
    {
        // Larger tables go through Bulk, each in its own block so its destructor flushes before
        // the next table.
        Bulk b(db, "Bs_ProviderInfo", {"FProviderID", "FProviderCode", "FProviderName"});
        for (int p = 1; p <= kProviders; ++p) b.add({QString("p%1").arg(p), num("", p, 3), QString("供货商%1").arg(p)});
    }
    {
        Bulk b(db, "Bs_Employee", {"FEmployeeID", "FEmployeeCode", "FName"});
        for (int e = 1; e <= kEmployees; ++e) b.add({QString("e%1").arg(e), num("Y", e, 3), QString("员工%1").arg(e)});
    }
    {
        Bulk b(db, "Bs_ChargeInfo", {"FChargeID", "FChargeCode", "FChargeName"});
        for (int c = 1; c <= kCharges; ++c) b.add({QString("ch%1").arg(c), num("F", c, 3), QString("费用%1").arg(c)});
    }
    {
        Bulk b(db, "Bs_GoodsInfo",
               {"FGoodsID", "FGoodsCode", "FBarCode", "FGoodsName", "FUnitID", "FStockID", "FProperty", "FBuyPrice", "FSalePrice",
                "FCostPrice", "FTypeID", "FColourID"});
        // Every tenth goods is a service item with FProperty 0; the others have 1. Buy price is 10
        // + g mod 90 and sale price 20 + g mod 90.
        for (int g = 1; g <= o.goods; ++g)
            b.add({QString::number(g), goodsCode(g), num("69", g, 10),
                   (g % 10 == 0 ? QString("服务项目%1") : QString("商品%1")).arg(g), unitOf(g), stockOf(g), g % 10 == 0 ? 0 : 1,
                   10 + g % 90, 20 + g % 90, 10.0, QString("t%1").arg(g % kTypes.size() + 1),
                   colourOf(g)});
    }
    {
        Bulk b(db, "Bs_ClientInfo",
               {"FClientID", "FClientCode", "FClientName", "FClientTypeID", "FCardID", "FCarNum", "FMobile", "FAddDate"});
        // Members are added kDays back, no later than the oldest bill.
        const QString added = QDate::currentDate().addDays(-kDays).toString(Qt::ISODate);
        for (int c = 1; c <= o.members; ++c)
            b.add({memberID(c), cardNumber(c), memberName(c), "1", cardNumber(c), plate(c), num("139", c, 8), added});
    }
}

// The directory comes from QARVO_BENCH_CACHE, or else bench-cache next to the application
// directory, and is created if missing. Any change of generator version, schema version, goods,
// members or scale gives a different file name, so a stale file is never picked up.
QString cacheFile(const Options& o)
{
    QString dir = qEnvironmentVariable("QARVO_BENCH_CACHE");
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath() + "/../bench-cache";
    QDir().mkpath(dir);
    return QDir(dir).absoluteFilePath(QString("largeshop-g%1-s%2-%3-%4-%5.db")
                                          .arg(kGeneratorVersion)
                                          .arg(Schema::kVersion)
                                          .arg(o.goods)
                                          .arg(o.members)
                                          .arg(o.scale));
}

} // namespace

// Options that take a value consume the next argument, and unknown ones are ignored. A missing or
// non-numeric value reads as 0 and is then clamped: goods to at least 100, members to at least
// 1000, scale into 0.001 to 10. So "--scale 0" gives 0.001.
Options Options::parse(int argc, char* argv[])
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString a = argv[i];
        const QString next = i + 1 < argc ? QString(argv[i + 1]) : QString();
        if (a == "--fresh") o.fresh = true;
        else if (a == "--pg") o.pg = next, ++i;
        else if (a == "--goods") o.goods = std::max(100, next.toInt()), ++i;
        else if (a == "--members") o.members = std::max(kWholesaleMembers, next.toInt()), ++i;
        else if (a == "--scale") o.scale = std::clamp(next.toDouble(), 0.001, 10.0), ++i;
    }
    return o;
}

QString goodsCode(int g) { return num("G", g, 6); }
QString cardNumber(int c) { return num("8", c, 7); }
QString plate(int c)
{
    static const QString letters = "ABCDEFGHJK";
    // A letter picked by c mod 10 from a ten-letter set, then c zero-padded to five digits; e.g. c
    // = 12 gives C and 00012.
    return QString("粤%1%2").arg(letters.at(c % 10)).arg(c, 5, 10, QChar('0'));
}
QString memberName(int c) { return QString("会员%1").arg(c); }
QString memberID(int c) { return QString("c%1").arg(c); }

// Sorts its own copy and takes index p × size rounded down, capped at the last element. With 10
// values, p = 0.5 picks index 5 and p = 0.95 picks index 9. An empty list gives 0.
double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(std::min<int>(v.size() - 1, int(p * v.size())));
}

bool generate(Database& db, const Options& o)
{
    QElapsedTimer t;
    t.start();
    // The load runs after installTriggers is given an empty list. The plain installTriggers and
    // Effects::rebuild run only after the commit, over the finished data.
    Effects::installTriggers(db, {});
    qint64 lines = 0;
    {
        // All master rows and bills go into this one transaction, committed only after the last
        // kind.
        Database::Transaction tx(db);
        writeMasters(db, o);
        for (const KindGen& kind : kinds()) {
            Ctx c{o};
            // E.g. 10000 purchases at scale 0.5 give 5000, and 20 opening bills at scale 0.001
            // round to 0 and become 1.
            c.bills = std::max(1, int(kind.bills * o.scale));
            c.spanDays = kind.spanDays;
            Bulk headers(db, kind.headerTable,
                         QStringList{"FBillID", "FBillCode", "FBillDate", "FMakeTime", "FAllMoney"} + kind.headerColumns);
            std::vector<std::unique_ptr<Bulk>> sets;
            QList<int> moneyAt;
            for (const LineSetGen& s : kind.sets) {
                sets.push_back(std::make_unique<Bulk>(db, s.table, s.columns));
                // Position of the set's money column in its rows. It is -1 when the set has none,
                // or when the name is missing from its columns.
                moneyAt << (s.money.isEmpty() ? -1 : int(s.columns.indexOf(s.money)));
            }
            // Lines are built before the header so the header can carry their summed total.
            for (int b = 0; b < c.bills; ++b) {
                double total = 0;
                for (int s = 0; s < kind.sets.size(); ++s)
                    for (int l = 1; l <= kind.sets[s].perBill; ++l) {
                        const QVariantList row = kind.sets[s].row(c, b, l);
                        if (moneyAt[s] >= 0) total += row.at(moneyAt[s]).toDouble();
                        sets[s]->add(row);
                    }
                const QString id = billID(kind.prefix, b), day = c.date(b);
                // Make time is the bill's date at hour 8 + b mod 10 and minute b mod 60; e.g. b =
                // 73 gives 11:13:00.
                headers.add(QVariantList{id, id, day, day + QString(" %1:%2:00").arg(8 + b % 10).arg(b % 60, 2, 10, QChar('0')),
                                         total}
                            + kind.header(c, b));
            }
            qint64 kindLines = 0;
            // Line sets are flushed here; the header Bulk flushes when it goes out of scope at the
            // end of this kind.
            for (auto& s : sets) {
                s->flush();
                kindLines += s->written();
            }
            std::printf("  %-10s %7d bills %8lld lines\n", qPrintable(kind.name), c.bills, kindLines);
            lines += kindLines;
        }
        tx.commit();
    }
    // Seconds for masters and bills; the rebuild time printed later is the difference.
    const double loaded = t.elapsed() / 1000.0;
    Effects::installTriggers(db);
    Effects::rebuild(db);
    // Refreshes the planner statistics after the bulk load.
    db.exec("ANALYZE");
    const double rebuilt = t.elapsed() / 1000.0;
    // An empty list of differences means the check passed; only the first five are printed. The
    // result of generate is that emptiness.
    const QStringList diff = AccountSet::check(db);
    std::printf("large shop: %d goods, %d members, %lld lines; loaded in %.1f s, rebuilt in %.1f s; check: %s\n", o.goods,
                o.members, lines, loaded, rebuilt - loaded, diff.isEmpty() ? "clean" : qPrintable(diff.mid(0, 5).join("; ")));
    std::fflush(stdout);
    return diff.isEmpty();
}

namespace {
// A shop's server has been running and holds its tables in its buffers; a fresh copy holds
// none. Reads every table and index of the copy into the server's buffers (as far as they
// reach) where the server has pg_prewarm.
void prewarm(const ConnectionSettings& settings)
{
    // Uses a connection of its own to the work database, which is closed when the function
    // returns.
    Database db(settings);
    QString error;
    if (!db.open(&error)) throw DbError(error);
    try {
        // When the extension cannot be created the run goes on, with the server's buffers left
        // cold.
        db.exec("CREATE EXTENSION IF NOT EXISTS pg_prewarm");
    } catch (const DbError&) {
        std::printf("large shop: the server has no pg_prewarm; its buffers start empty\n");
        return;
    }
    QElapsedTimer t;
    t.start();
    // pg_prewarm returns the blocks it read for each table ('r') and index ('i') of the public
    // schema, and these are summed.
    const qint64 blocks = db.scalar("SELECT SUM(pg_prewarm(c.oid)) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                    " WHERE n.nspname = 'public' AND c.relkind IN ('r', 'i')")
                              .toLongLong();
    std::printf("large shop: %lld blocks read into the server's buffers in %.1f s\n", blocks, t.elapsed() / 1000.0);
}

// On PostgreSQL the generated shop is kept as a database of the same server named after the
// generator's key; each run works on a copy of it (CREATE DATABASE … TEMPLATE), as on SQLite.
ConnectionSettings preparePg(const Options& o)
{
    ConnectionSettings admin = ConnectionSettings::fromConninfo(o.pg);
    // The cache file's base name, without ".db", with every character other than a lowercase
    // letter or digit turned into "_". A scale of 0.5 thus becomes "0_5". The result can stand
    // unquoted in DROP and CREATE DATABASE.
    const QString kept = QFileInfo(cacheFile(o)).completeBaseName().replace(QRegularExpression("[^a-z0-9]"), "_");
    const QString work = QStringLiteral("qarvo_bench_work");
    Database server(admin);
    QString error;
    if (!server.open(&error)) throw DbError(error);
    const bool have = server.scalar("SELECT COUNT(*) FROM pg_database WHERE datname = ?", {kept}).toInt() > 0;
    // The kept database is rebuilt when it is missing or when --fresh is given.
    if (!have || o.fresh) {
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(kept));
        server.exec(QStringLiteral("CREATE DATABASE %1").arg(kept));
        ConnectionSettings shop = admin;
        shop.database = kept;
        Database db(shop);
        if (!db.open(&error)) throw DbError(error);
        AccountSet::createOrUpgrade(db, "pw");
        generate(db, o);
        // The shop connection is closed before the copy, because PostgreSQL refuses a template
        // that has other sessions.
        db.close();
    } else {
        std::printf("large shop: kept database %s\n", qPrintable(kept));
    }
    // The work copy is made anew from the kept database each run, so what one run changes never
    // reaches the kept one.
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(work));
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(work, kept));
    server.close();
    ConnectionSettings out = admin;
    out.database = work;
    prewarm(out);
    return out;
}
} // namespace

// SQLite works on a copy in the temporary directory. It is taken from the cache file when that
// exists and --fresh is not set; otherwise the shop is generated and then stored as the new cache
// file.
ConnectionSettings prepare(const Options& o, const QTemporaryDir& dir)
{
    HeapTuning::apply(); // as the programs do at start
    if (o.postgres()) return preparePg(o);
    const ConnectionSettings settings = ConnectionSettings::sqlite(dir.filePath("bench.db"));
    const QString cached = cacheFile(o);
    if (!cached.isEmpty() && !o.fresh && QFile::exists(cached)) {
        QFile::copy(cached, settings.database);
        std::printf("large shop: cached %s\n", qPrintable(QFileInfo(cached).fileName()));
        return settings;
    }
    Database db(settings);
    QString error;
    if (!db.open(&error)) throw DbError(error);
    AccountSet::createOrUpgrade(db, "pw");
    generate(db, o);
    db.close();
    if (!cached.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the old cache file is removed first.
        QFile::remove(cached);
        QFile::copy(settings.database, cached);
    }
    return settings;
}

namespace {
// Created on the first openDataModule and reused by later ones.
QuietPrompt* g_quiet = nullptr;
}

// Throws DbError before any data module exists if the connection fails. Otherwise the data module
// takes ownership of the connection and runs as user and role "1" with the quiet prompt installed.
void openDataModule(const ConnectionSettings& settings)
{
    auto conn = std::make_unique<Database>(settings);
    QString error;
    if (!conn->open(&error)) throw DbError(error);
    TDM::createFor(std::move(conn));
    DM->CurUserID = DM->CurRoleID = "1";
    if (!g_quiet) g_quiet = new QuietPrompt;
    Prompt::install(g_quiet);
    std::printf("backend: %s\n", settings.backend == Backend::PostgreSQL ? "PostgreSQL" : "SQLite");
}

void closeDataModule()
{
    // Undoes openDataModule in reverse order: the prompt is removed before the data module is
    // destroyed.
    Prompt::install(nullptr);
    TDM::destroy();
}

} // namespace LargeShop
