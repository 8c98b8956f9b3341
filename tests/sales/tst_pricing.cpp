/*
 * Builds a small account set of goods, member levels, members and stock, then checks how
 * BillSession prices each line. The cases cover the goods' own discount against the member level,
 * promotions, spending bands, the FAutoPrice switch, typed values, the wholesale and count-card
 * sales, and the Charge voucher rules. promotion and bands insert rule bills dated by day();
 * addLine types a code and quantity into a bill; shown reads a line back as one comparable string.
 * cleanup deletes every promotion, band and voucher bill and turns FAutoPrice back on, so each
 * data row and test starts with no rules. VoucherCharge installs itself as the ChargeService for
 * its lifetime, so a counter save pays through the Charge rules with scripted typing.
 */
#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "core/PosSaleDelete.h"
#include "core/Pricing.h"
#include "database/Effects.h"
#include "database/statistics/StatisticsProcedures.h"
#include "frontcounter/PosKinds.h"
#include "frontcounter/PosReceipt.h"
#include "members/CountCardKinds.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportData.h"
#include "printing/ReportEngine.h"
#include "sales/SalesKinds.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {
// Pays through the dialog's rules with the vouchers offered; `adjust` types into the boxes.
class VoucherCharge : public ChargeService {
public:
    // Runs on the freshly opened state before Charge::check, filling the payment boxes as a clerk
    // would.
    std::function<void(Charge::State&)> adjust;
    // Holds the vouchers of the last call, so a test can check which vouchers and caps the sale
    // offered.
    QList<Charge::Voucher> offered;
    // Installed on construction and uninstalled on destruction, so it answers only the payments
    // asked for while it is in scope.
    VoucherCharge() { install(this); }
    ~VoucherCharge() override { install(nullptr); }
    // Plain collection is voucher collection with none offered.
    std::optional<Charge::Result> collect(double due, double balance) override { return collectWithVouchers(due, balance, {}); }
    std::optional<Charge::Result> collectWithVouchers(double due, double balance, const QList<Charge::Voucher>& vouchers) override
    {
        offered = vouchers;
        Charge::State s = Charge::open(due, balance, vouchers);
        if (adjust) adjust(s);
        // A refused payment is logged and answered with no result.
        if (const auto refused = Charge::check(s)) {
            qWarning("payment refused: %s", qPrintable(refused->message));
            return std::nullopt;
        }
        return Charge::result(s);
    }
};

// Offset 0 is the server's date, not the test machine's. Only the first ten characters are parsed,
// so every rule dated with day() starts or ends on a whole day.
QString day(int offset) { return QDate::fromString(DM->GetServerDate().left(10), Qt::ISODate).addDays(offset).toString(Qt::ISODate); }
} // namespace

// What a sale charges: the goods' own discount, the member level, promotions for everyone or
// members in their dates and for all goods, spending bands over the lines no promotion
// priced, the shop's switch, typed prices kept; vouchers at payment and the figures kept.
class TestPricing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestAccountSet> m_set;

    // Promotion lines "goods:kind:discount" of one promotion bill, dated from `from` to `to` days from today.
    static void promotion(const QString& id, const QString& theme, int from, int to, const QStringList& lines,
                          const QString& made = "2020-01-01 08:00:00", double allGoods = 0)
    {
        // FIsAll is 1, and FDiscount is set, only when allGoods is positive. Otherwise FDiscount
        // stays null and only the listed goods are promoted.
        DM->ExecSQL("INSERT INTO S_SalesMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate,FIsAll,FDiscount)"
                    " VALUES(?,?,?,?,?,?,?,?,?)",
                    {id, id, made.left(10), made, theme, day(from), day(to), allGoods > 0 ? 1 : 0,
                     allGoods > 0 ? QVariant(allGoods) : QVariant()});
        // For a line "g2:全部:80", it reads g2's list price of 200, numbers the line from 1, and
        // stores 80 with a sales price of 200 × 80 / 100 = 160.
        int n = 0;
        for (const QString& l : lines) {
            const QStringList p = l.split(':');
            const double price = DM->QueryValue("select FSalePrice from Bs_GoodsInfo where FGoodsID=?", {p[0]}).toDouble();
            DM->ExecSQL("INSERT INTO S_SalesList(FBillID,FListID,FGoodsID,FType,FPrice,FDiscount,FSalesPrice) VALUES(?,?,?,?,?,?,?)",
                        {id, ++n, p[0], p[1], price, p[2].toDouble(), price * p[2].toDouble() / 100});
        }
    }
    // Inserts one band bill, D1, valid from ten days before today to ten days after: 300 to 999.99
    // at 95, and 1000 to 99999 at 90.
    static void bands()
    {
        DM->ExecSQL("INSERT INTO S_DiscountMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate)"
                    " VALUES('D1','D1','2020-01-01','2020-01-01 08:00:00','满额优惠',?,?)",
                    {day(-10), day(10)});
        DM->ExecSQL("INSERT INTO S_DiscountList(FBillID,FListID,FFirstMoney,FEndMoney,FDiscount) VALUES('D1',1,300,999.99,95)");
        DM->ExecSQL("INSERT INTO S_DiscountList(FBillID,FListID,FFirstMoney,FEndMoney,FDiscount) VALUES('D1',2,1000,99999,90)");
    }
    // Types into the last row of the grid; counterRule skips blank rows when it reads lines back.
    static void addLine(BillSession& bill, const QString& goodsCode, double amount)
    {
        BillLineSet& lines = bill.lines();
        const int row = lines.lineCount() - 1;
        QVERIFY(bill.enterCode(row, "商品编号", goodsCode));
        lines.setValue(row, "FAmount", amount);
    }
    // "price|discount|from|money" of a line.
    static QString shown(const BillLineSet& lines, int row)
    {
        // Null values print as "-" and numbers with two decimals. FPriceFrom is printed as text,
        // so an empty source shows as nothing between two bars.
        auto n = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 2); };
        return QStringList{n(lines.value(row, "FPrice")), n(lines.value(row, "FDiscount")), lines.value(row, "FPriceFrom").toString(),
                           n(lines.value(row, "FAllMoney"))}
            .join('|');
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<TestAccountSet>();
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','瓶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
        // Four stocked goods: g1 at 100 with its own 90, g2 at 200 and g4 at 299.99 with no
        // discount, and g3 at 50 with discount 0, which the rows below price like no discount.
        const char* goods[][4] = {{"g1", "0001", "100", "90"}, {"g2", "0002", "200", ""}, {"g3", "0003", "50", "0"},
                                  {"g4", "0004", "299.99", ""}};
        for (const auto& g : goods)
            DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice,FDiscount)"
                        " VALUES(?,?,?,'u1','s1',1,?,?)",
                        {g[0], g[1], QString("商品") + g[1], QString(g[2]).toDouble(),
                         QString(g[3]).isEmpty() ? QVariant() : QVariant(QString(g[3]).toDouble())});
        // v1 has FProperty 0, costs 20 and has no warehouse; the count-card sale uses it.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice) VALUES('v1','F001','精致洗车','u1',0,20)");
        // Levels 85 and 95 go to gold and silver. plain's level "1" has no Bs_ClientType row here,
        // and the rows expect list price for it.
        DM->ExecSQL("INSERT INTO Bs_ClientType(FTypeID,FTypeName,FDiscount,FIsPF) VALUES('L85','金卡',85,1)");
        DM->ExecSQL("INSERT INTO Bs_ClientType(FTypeID,FTypeName,FDiscount,FIsPF) VALUES('L95','银卡',95,1)");
        for (const auto& [id, level] : QList<QPair<QString, QString>>{{"gold", "L85"}, {"silver", "L95"}, {"plain", "1"}})
            DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FEnable) VALUES(?,?,?,?,0)",
                        {id, id, id, level});
        // Stock for the wholesale and counter saves.
        DM->ExecSQL("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FProviderID) VALUES('B0','B0','2020-01-01','p1')");
        int n = 0;
        for (const char* g : {"g1", "g2", "g3", "g4"})
            DM->ExecSQL("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FStockID,FAmount,FPrice,FAllMoney) VALUES('B0',?,?,'s1',100,10,1000)",
                        {++n, g});
    }
    void cleanupTestCase() { m_set.reset(); }
    void cleanup()
    {
        // Clearing promotions, bands and vouchers and restoring FAutoPrice=1 after every test
        // keeps one row's setup out of the next.
        for (const char* t : {"S_SalesMain", "S_SalesList", "S_DiscountMain", "S_DiscountList", "S_CashMain", "S_CashGoods", "S_CashMoney"})
            DM->ExecSQL(QStringLiteral("DELETE FROM %1").arg(t));
        DM->ExecSQL("UPDATE Sys_Company SET FAutoPrice=1");
    }

    void counterRule_data()
    {
        QTest::addColumn<std::function<void()>>("setup");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("sold");     // "code×quantity"
        QTest::addColumn<QStringList>("expected"); // per line: price|discount|from|money
        using F = std::function<void()>;
        const F nothing = [] {};
        const F spring = [] { promotion("P1", "春季特惠", -3, 3, {"g2:全部:80"}); };
        const F membersOnly = [] { promotion("P1", "会员日", -3, 3, {"g2:会员:70"}); };

        // For a walk-in (client "0"), g1 alone takes the goods' own 90.
        QTest::newRow("goods' own discount, walk-in") << nothing << "0" << QStringList{"0001×1"}
                                                      << QStringList{"100.00|90.00|商品折扣|90.00"};
        // The lower discount wins: gold's 85 beats g1's 90, while silver's 95 loses to it.
        QTest::newRow("member level below the goods' discount") << nothing << "gold" << QStringList{"0001×1"}
                                                                << QStringList{"100.00|85.00|会员折扣|85.00"};
        QTest::newRow("goods' discount below the member level") << nothing << "silver" << QStringList{"0001×1"}
                                                                << QStringList{"100.00|90.00|商品折扣|90.00"};
        QTest::newRow("level 100: list price") << nothing << "plain" << QStringList{"0002×2"} << QStringList{"200.00|-|原价|400.00"};
        QTest::newRow("promotion for everyone, walk-in") << spring << "0" << QStringList{"0002×1"}
                                                         << QStringList{"200.00|80.00|促销：春季特惠|160.00"};
        // A 会员 promotion line reaches members only: the walk-in pays list price, and plain gets
        // 70.
        QTest::newRow("members-only promotion, walk-in") << membersOnly << "0" << QStringList{"0002×1"}
                                                         << QStringList{"200.00|-|原价|200.00"};
        QTest::newRow("members-only promotion, member") << membersOnly << "plain" << QStringList{"0002×1"}
                                                        << QStringList{"200.00|70.00|促销：会员日|140.00"};
        // A promotion at 90 loses to gold's 85, so a promotion does not outrank a lower level.
        QTest::newRow("level below the promotion") << F([] { promotion("P1", "小促", -3, 3, {"g2:全部:90"}); }) << "gold"
                                                   << QStringList{"0002×1"} << QStringList{"200.00|85.00|会员折扣|170.00"};
        QTest::newRow("promotion ended yesterday") << F([] { promotion("P1", "旧促", -9, -1, {"g2:全部:50"}); }) << "0"
                                                   << QStringList{"0002×1"} << QStringList{"200.00|-|原价|200.00"};
        QTest::newRow("promotion from tomorrow") << F([] { promotion("P1", "新促", 1, 9, {"g2:全部:50"}); }) << "0"
                                                 << QStringList{"0002×1"} << QStringList{"200.00|-|原价|200.00"};
        // The end date is inclusive, while a start tomorrow or an end yesterday leaves list price.
        QTest::newRow("promotion's last day is today") << F([] { promotion("P1", "末日", -9, 0, {"g2:全部:50"}); }) << "0"
                                                       << QStringList{"0002×1"} << QStringList{"200.00|50.00|促销：末日|100.00"};
        // The newer FMakeTime wins even though the older promotion is cheaper: P2's 90 gives 180,
        // not 120.
        QTest::newRow("the newest promotion of the goods") << F([] {
            promotion("P1", "老促", -3, 3, {"g2:全部:60"}, "2020-01-01 08:00:00");
            promotion("P2", "新促", -3, 3, {"g2:全部:90"}, "2020-02-01 08:00:00");
        }) << "0" << QStringList{"0002×1"} << QStringList{"200.00|90.00|促销：新促|180.00"};
        // An all-goods promotion at 75 reaches g3 and overrides g1's own 90, giving 37.50 and
        // 75.00.
        QTest::newRow("全部商品 promotion") << F([] { promotion("P1", "全场七五折", -3, 3, {}, "2020-01-01 08:00:00", 75); }) << "0"
                                        << QStringList{"0003×1", "0001×1"}
                                        << QStringList{"50.00|75.00|促销：全场七五折|37.50", "100.00|75.00|促销：全场七五折|75.00"};

        const F band = [] { bands(); };
        // Bands follow the priced total: 299.99 is under 300, while 6 × 50 = 300 meets the lower
        // limit and gives 95, so 285.
        QTest::newRow("band: under its lower limit") << band << "0" << QStringList{"0004×1"} << QStringList{"299.99|-|原价|299.99"};
        QTest::newRow("band: at its lower limit") << band << "0" << QStringList{"0003×6"}
                                                  << QStringList{"50.00|95.00|满额折扣|285.00"};
        // 299.99 + 14 × 50 = 999.99 is still in the first band, giving 284.99 and 665.00.
        QTest::newRow("band: at the first band's upper limit") << band << "0" << QStringList{"0004×1", "0003×14"}
                                                           << QStringList{"299.99|95.00|满额折扣|284.99", "50.00|95.00|满额折扣|665.00"};
        QTest::newRow("band: the second band") << band << "0" << QStringList{"0002×5"} << QStringList{"200.00|90.00|满额折扣|900.00"};
        // gold's 85 makes 4 × 85 = 340, which reaches the first band, so each unit is 85 × 0.95 =
        // 80.75 and the line is 323.
        QTest::newRow("band on top of the member level") << band << "gold" << QStringList{"0001×4"}
                                                          << QStringList{"100.00|80.75|会员折扣，满额折扣|323.00"};
        // Promoted money does not count toward a band. With 5 × 50 = 250, g3 stays under 300
        // although the bill totals 410; with 6, the band applies to g3 while the promoted line
        // keeps its 80.
        QTest::newRow("band: promoted lines do not count") << F([] {
            bands();
            promotion("P1", "春季特惠", -3, 3, {"g2:全部:80"});
        }) << "0" << QStringList{"0002×1", "0003×5"}
                                                           << QStringList{"200.00|80.00|促销：春季特惠|160.00", "50.00|0.00|原价|250.00"};
        QTest::newRow("band: promoted lines keep their price") << F([] {
            bands();
            promotion("P1", "春季特惠", -3, 3, {"g2:全部:80"});
        }) << "0" << QStringList{"0002×1", "0003×6"}
                                                               << QStringList{"200.00|80.00|促销：春季特惠|160.00",
                                                                              "50.00|95.00|满额折扣|285.00"};
        // With FAutoPrice 0, the level, band and promotion are all ignored. The line keeps g1's
        // own 90 with no source: 5 × 90 = 450.
        QTest::newRow("自动计价 off") << F([] {
            DM->ExecSQL("UPDATE Sys_Company SET FAutoPrice=0");
            bands();
            promotion("P1", "春季特惠", -3, 3, {"g1:全部:50"});
        }) << "gold" << QStringList{"0001×5"} << QStringList{"100.00|90.00||450.00"};
    }

    void counterRule()
    {
        // Each row runs its setup, starts a counter sale for its client, adds its "code×quantity"
        // lines and compares every non-blank line.
        QFETCH(std::function<void()>, setup);
        QFETCH(QString, client);
        QFETCH(QStringList, sold);
        QFETCH(QStringList, expected);
        setup();
        BillSession bill(PosKinds::sale());
        QVERIFY(PosKinds::start(bill, client));
        for (const QString& s : sold) addLine(bill, s.section("×", 0, 0), s.section("×", 1).toDouble());
        QStringList got;
        for (int r = 0; r < bill.lines().lineCount(); ++r)
            if (!bill.lines().isBlank(r)) got << shown(bill.lines(), r);
        QCOMPARE(got, expected);
    }

    // A price or discount typed by hand stays through later changes; deleting a line or
    // changing a quantity prices the others again (bands follow the total).
    void typedPricesKeptAndBandsFollow()
    {
        bands();
        ScriptedPrompt prompt;
        BillSession bill(PosKinds::sale());
        QVERIFY(PosKinds::start(bill, "gold"));
        // At gold's level this gives 2 × 85 = 170 and 2 × 42.50 = 85, 255 in all.
        addLine(bill, "0001", 2); // 170 at the level
        addLine(bill, "0003", 2); // 85: 255 in all, under the band
        BillLineSet& lines = bill.lines();
        QCOMPARE(shown(lines, 1), QString("50.00|85.00|会员折扣|85.00"));
        // Typing a discount marks the line 手工改价: 2 × 100 × 50% = 100.
        lines.typeValue(0, "FDiscount", 50.0);
        QCOMPARE(shown(lines, 0), QString("100.00|50.00|手工改价|100.00"));
        lines.setValue(1, "FAmount", 8.0); // 340 of rule-priced lines: the band
        QCOMPARE(shown(lines, 0), QString("100.00|50.00|手工改价|100.00"));
        QCOMPARE(shown(lines, 1), QString("50.00|80.75|会员折扣，满额折扣|323.00"));
        // A typed price keeps the typed discount: 2 × 120 × 50% = 120.
        lines.typeValue(0, "FPrice", 120.0);
        QCOMPARE(shown(lines, 0), QString("120.00|50.00|手工改价|120.00"));
        addLine(bill, "0002", 1);
        // ScriptedPrompt answers the delete question with Yes. The remaining lines are priced
        // again and keep the band.
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        QVERIFY(bill.deleteLine(2));
        QCOMPARE(shown(lines, 1), QString("50.00|80.75|会员折扣，满额折扣|323.00"));
        lines.setValue(1, "FAmount", 7.0); // 297.50: under the band again
        QCOMPARE(shown(lines, 1), QString("50.00|85.00|会员折扣|297.50"));
        // New goods in a typed line are priced by the rule again (and bring the band back).
        QVERIFY(bill.enterCode(0, "商品编号", "0002"));
        // Only price, discount and source are compared here, not the line's money.
        QCOMPARE(shown(lines, 0).section('|', 0, 2), QString("200.00|80.75|会员折扣，满额折扣"));
    }

    // The wholesale sale prices by the same rule; choosing the member afterwards prices the
    // lines again; the default discount box is the clerk's own price.
    void wholesaleSameRule()
    {
        promotion("P1", "会员日", -3, 3, {"g2:会员:70"});
        // bill.add starts a wholesale bill with no member, so g2 is at list price and g1 at its
        // own 90.
        BillSession bill(SalesKinds::sell());
        QVERIFY(bill.add());
        addLine(bill, "0002", 1);
        addLine(bill, "0001", 1);
        QCOMPARE(shown(bill.lines(), 0), QString("200.00|-|原价|200.00"));
        QCOMPARE(shown(bill.lines(), 1), QString("100.00|90.00|商品折扣|90.00"));
        // Setting the member prices the existing lines again: the members-only promotion gives g2
        // 140, and gold's level gives g1 85.
        bill.setHeader("FClientID", "gold");
        QCOMPARE(shown(bill.lines(), 0), QString("200.00|70.00|促销：会员日|140.00"));
        QCOMPARE(shown(bill.lines(), 1), QString("100.00|85.00|会员折扣|85.00"));
        // defaultDiscount applies to lines added afterwards: g3 at 60% is 30, marked 默认折扣.
        bill.defaultDiscount = 60.0;
        addLine(bill, "0003", 1);
        QCOMPARE(shown(bill.lines(), 2), QString("50.00|60.00|默认折扣|30.00"));
        bill.setHeader("FUserName", "张三");
        ScriptedPrompt prompt;
        prompt.expect("信息保存成功!");
        // The saved lines keep their money and source, and the bill total is 140 + 85 + 30 = 255.
        QVERIFY(bill.save());
        const QList<QSqlRecord> saved =
            DM->OpenSQL("select FAllMoney, FPriceFrom from S_SellList where FBillID=? order by FListID", {bill.billID()});
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(0).value(0).toDouble(), 140.0);
        QCOMPARE(saved.at(1).value(1).toString(), QString("会员折扣"));
        QCOMPARE(DM->QueryValue("select FAllMoney from S_SellMain where FBillID=?", {bill.billID()}).toDouble(), 255.0);
    }

    // The count-card sale proposes uses × the rule's price; typed money stays.
    void countCardSale()
    {
        // F001 costs 20, and gold's 85 makes 17 a use, so 10 uses come to 170.
        BillSession bill(CountCardKinds::sale());
        QVERIFY(CountCardKinds::startSale(bill, "gold"));
        QVERIFY(bill.enterCode(0, "商品编号", "F001"));
        bill.lines().setValue(0, "FAmount", 10.0);
        QCOMPARE(bill.lines().value(0, "FAllMoney").toDouble(), 170.0);
        QCOMPARE(bill.lines().value(0, "FPriceFrom").toString(), QString("会员折扣"));
        // Typed money stays when the uses change to 12, and the source becomes 手工改价.
        bill.lines().typeValue(0, "FAllMoney", 150.0);
        bill.lines().setValue(0, "FAmount", 12.0);
        QCOMPARE(bill.lines().value(0, "FAllMoney").toDouble(), 150.0);
        QCOMPARE(bill.lines().value(0, "FPriceFrom").toString(), QString("手工改价"));
    }

    void voucherRules_data()
    {
        QTest::addColumn<double>("due");
        // The most the vouchers may cover, whatever their count.
        QTest::addColumn<double>("cap");
        QTest::addColumn<std::function<void(Charge::State&)>>("typing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("result"); // vouchers, cash, change
        using F = std::function<void(Charge::State&)>;
        // Two 50s cover 100 of 349.2, and cash pays 249.2 with no change.
        QTest::newRow("two of 50 on 349.2, cash the rest") << 349.2 << 349.2 << F([](Charge::State& s) {
            Charge::tickVoucher(s, true);
            s.voucherCount = "2";
            Charge::voucherChanged(s);
        }) << QString() << QStringList{"100", "249.2", "0.00"};
        // The cap of 80 limits two 50s to 80, so cash pays 220.
        QTest::newRow("covers only the goods it names") << 300.0 << 80.0 << F([](Charge::State& s) {
            Charge::tickVoucher(s, true);
            s.voucherCount = "2";
            Charge::voucherChanged(s);
        }) << QString() << QStringList{"80", "220", "0.00"};
        // Three are refused because two 50s already cover the cap of 80, so the third would cover
        // nothing.
        QTest::newRow("one voucher too many") << 300.0 << 80.0 << F([](Charge::State& s) {
            Charge::tickVoucher(s, true);
            s.voucherCount = "3";
            Charge::voucherChanged(s);
        }) << "抵用券张数过多，超出可抵用商品金额！" << QStringList();
        // Ticking alone on a due of 40 takes 40 in vouchers and leaves cash and change empty.
        QTest::newRow("no change from a voucher") << 40.0 << 40.0 << F([](Charge::State& s) { Charge::tickVoucher(s, true); })
                                                  << QString() << QStringList{"40", "", ""};
        // A fractional count is refused even though voucherChanged never ran.
        QTest::newRow("count not whole") << 300.0 << 300.0 << F([](Charge::State& s) {
            Charge::tickVoucher(s, true);
            s.voucherCount = "1.5";
        }) << "抵用券张数必须为正整数！" << QStringList();
        QTest::newRow("cash still short") << 300.0 << 300.0 << F([](Charge::State& s) {
            Charge::tickVoucher(s, true);
            s.payMoney = "200";
        }) << "付款金额小等于应收金额！" << QStringList();
    }

    void voucherRules()
    {
        QFETCH(double, due);
        QFETCH(double, cap);
        QFETCH(std::function<void(Charge::State&)>, typing);
        QFETCH(QString, message);
        QFETCH(QStringList, result);
        // Opens with a balance of 0 and one voucher, V1, worth 50 a piece with the row's cap.
        Charge::State s = Charge::open(due, 0, {Charge::Voucher{"V1", "五十元券", {50.0}, cap}});
        typing(s);
        const auto refused = Charge::check(s);
        // A refusal must carry the row's message, and a row with no message must pass; only
        // passing rows go on to compare the result.
        QCOMPARE(refused ? refused->message : QString(), message);
        if (refused) return;
        const Charge::Result r = Charge::result(s);
        QCOMPARE((QStringList{r.voucherMoney, r.cashMoney, r.zeroMoney}), result);
    }

    // A member buys promoted goods at the counter and pays part with vouchers that name them:
    // the sale keeps the line money, its vouchers and the money taken; statistics, the
    // member's consumption and the rebuild agree; the receipt shows the saving; deleting the
    // sale leaves no voucher lines.
    void saleWithVouchersAndItsFigures()
    {
        // V1 is valid today and names g2 only. V2 covers all goods but ended yesterday, so only V1
        // should be offered.
        promotion("P1", "春季特惠", -3, 3, {"g2:全部:80"});
        DM->ExecSQL("INSERT INTO S_CashMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate,FIsAll)"
                    " VALUES('V1','V1','2020-01-01','2020-01-01 08:00:00','雨刮券',?,?,0)",
                    {day(-1), day(1)});
        DM->ExecSQL("INSERT INTO S_CashGoods(FBillID,FListID,FGoodsID) VALUES('V1',1,'g2')");
        DM->ExecSQL("INSERT INTO S_CashMoney(FBillID,FListID,FMoney) VALUES('V1',1,50)");
        DM->ExecSQL("INSERT INTO S_CashMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate,FIsAll)"
                    " VALUES('V2','V2','2020-01-01','2020-01-01 08:00:00','过期券',?,?,1)",
                    {day(-9), day(-1)});
        DM->ExecSQL("INSERT INTO S_CashMoney(FBillID,FListID,FMoney) VALUES('V2',1,20)");
        // The member's consumption and today's business figures are read before the sale, so the
        // checks below compare differences.
        const double before = DM->QueryValue("select FSellMoney from Bs_ClientInfo where FClientID='gold'").toDouble();
        StatQuery q;
        q.from = q.to = QDate::fromString(day(0), Qt::ISODate);
        const ProcedureRows earlier = sp_S_Business(DM->AdoConn(), q);

        ScriptedPrompt prompt;
        BillSession bill(PosKinds::sale());
        QVERIFY(PosKinds::start(bill, "gold"));
        addLine(bill, "0002", 1); // 160 by the promotion
        addLine(bill, "0001", 1); // 85 by the level
        VoucherCharge charge;
        // The cap is g2's line money of 160. Four 50s already pass it, with the fourth covering
        // only 10, so five are refused; three cover 150.
        charge.adjust = [](Charge::State& s) {
            Charge::tickVoucher(s, true);
            s.voucherCount = "5"; // the fifth of 50 would cover nothing of the 160 they may pay
            Charge::voucherChanged(s);
            QVERIFY(Charge::check(s).has_value());
            s.voucherCount = "3"; // 150
            Charge::voucherChanged(s);
        };
        prompt.expect("信息保存成功!");
        QVERIFY(bill.save());
        // Only V1 is offered, capped at g2's 160.
        QCOMPARE(charge.offered.size(), 1);
        QCOMPARE(charge.offered.first().cap, 160.0);
        const QString id = bill.billID();
        const QSqlRecord h = DM->OpenSQL("select FAllMoney, FVoucherMoney, FCashMoney, FPayMoney from S_PosMain where FBillID=?", {id}).first();
        // 160 + 85 = 245 is due; 150 in vouchers leaves 95 paid in cash.
        QCOMPARE(h.value(0).toDouble(), 245.0);
        QCOMPARE(h.value(1).toDouble(), 150.0);
        QCOMPARE(h.value(2).toDouble(), 95.0);
        QCOMPARE(h.value(3).toDouble(), 95.0);
        // One voucher row for V1 is expected: 3 pieces, 150 in all.
        const QList<QSqlRecord> v = DM->OpenSQL("select FCashBillID, FMoney, FAmount, FAllMoney from S_PosVoucher where FBillID=?", {id});
        QCOMPARE(v.size(), 1);
        QCOMPARE(v.first().value(0).toString(), QString("V1"));
        QCOMPARE(v.first().value(2).toDouble(), 3.0);
        QCOMPARE(v.first().value(3).toDouble(), 150.0);
        // What the line was sold at is what the member's consumption counts.
        QCOMPARE(DM->QueryValue("select FSellMoney from Bs_ClientInfo where FClientID='gold'").toDouble(), before + 245.0);
        // Effects::differences is called a second time only to print what differs on failure.
        QVERIFY2(Effects::differences(DM->AdoConn()).isEmpty(), qPrintable(Effects::differences(DM->AdoConn()).join('\n')));

        const ProcedureRows figures = sp_S_Business(DM->AdoConn(), q);
        // List prices 200 + 100 = 300 against the 245 sold gives 55 saved.
        QCOMPARE(figures.value(0, "FSaleSaving").toDouble() - earlier.value(0, "FSaleSaving").toDouble(), 55.0); // 300 − 245
        QCOMPARE(figures.value(0, "FVoucherMoney").toDouble() - earlier.value(0, "FVoucherMoney").toDouble(), 150.0);

        // Collects the receipt's foot as name：value pairs, in order.
        const ReportData receipt = PosReceipt::data(id);
        QStringList foot;
        for (const auto& [name, value] : receipt.footValues) foot << name + "：" + value.toString();
        QCOMPARE(foot, (QStringList{"原价合计：300.00", "优惠金额：55.00", "应收金额：245.00", "抵用券金额：150.00", "实付金额：95.00"}));
        // The receipt template must prepare, and its first page must show the saving and the
        // amount paid, with no 错误 text.
        const auto printed = ReportEngine::prepare(DefaultTemplates::receiptTemplate(), receipt);
        QVERIFY(printed);
        const QString texts = printed->pages.first().texts().join(' ');
        QVERIFY2(texts.contains("优惠金额：55.00") && texts.contains("实付金额：95.00") && !texts.contains("错误"), qPrintable(texts));

        // Deleting the sale must remove its S_PosVoucher rows.
        QVERIFY(deletePosSale(id));
        QCOMPARE(DM->QueryValue("select count(*) from S_PosVoucher where FBillID=?", {id}), QString("0"));
    }
};

QTEST_MAIN(TestPricing)
#include "tst_pricing.moc"
