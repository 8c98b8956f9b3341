#include "core/DataModule.h"
#include "frameworks/MainHooks.h"
#include "mainwindow/TfrmMain.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QTest>

// The shop manager's office work on the demo shop, by menu, keyboard and mouse: a ranking with
// a typed filter, its chart and its drill-down; the business overview; a repair order found
// by its plate; the provider and member accounts against the bills of the month.
class TestOfficeStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;
    std::unique_ptr<TfrmMain> m_main;

    Database& db() { return m_shop->db(); }
    QDate today() { return QDate::fromString(DM->GetServerDate(), Qt::ISODate); }
    QString monthStart() { return TDM::MonthFirstDay(today()).toString(Qt::ISODate); }
    QString monthEnd() { return TDM::MonthFirstDay(today()).addMonths(1).toString(Qt::ISODate); } // exclusive
    // The last three months and this one, as typed into the period boxes.
    QString quarterStart() { return TDM::MonthFirstDay(today()).addMonths(-3).toString(Qt::ISODate); }
    QString tomorrow() { return today().addDays(1).toString(Qt::ISODate); }

    static void typePeriod(User& u, const QString& from, const QString& to)
    {
        u.fill("日期段", from);
        u.fill("至", to);
        u.check(u.valueBeside("日期段") == from && u.valueBeside("至") == to, "the period reads " + from + " to " + to);
    }

    // A figure as shown ("1,234.50元", "12") as a number.
    static double number(QString shown)
    {
        shown.remove(',').remove(QStringLiteral("元")).remove('%');
        return shown.trimmed().toDouble();
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<DemoShop>();
        MainHooks::startupReminder() = nullptr; // the day's reminders are the reminder stories'
        DemoShop::loginAs("店长");
        m_main = std::make_unique<TfrmMain>();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }
    void cleanupTestCase()
    {
        m_main.reset();
        m_shop.reset();
    }

    // The best sellers among the engine oils of the last months: the chart draws the listed rows, the largest on
    // top, each beside its own bar; a double click lists the lines of the clicked goods.
    void rankingChartAndDrillDown()
    {
        QStringList names;
        QList<double> money;
        int detailLines = 0;
        const QString from = quarterStart(), to = today().toString(Qt::ISODate);
        QARVO_STORY([&](User& u) {
            u.menu({"统计报表", "商品销售排行"});
            u.waitForWindow("商品销售排行");
            typePeriod(u, from, to);
            u.fill("商品名称", "机油");
            u.click("查询");
            const int n = u.lineCount("商品名称");
            u.check(n > 1, "several engine oils were sold in the period");
            for (int l = 1; l <= n; ++l) {
                names << u.cell("商品名称", l);
                money << number(u.cell("金额", l));
                u.check(names.last().contains("机油"), names.last() + " matches the filter");
            }
            u.click("图表");
            const QList<DrawnBar> bars = u.chartBars();
            u.check(bars.size() == std::min<qsizetype>(n, 20), QStringLiteral("%1 bars for %2 rows").arg(bars.size()).arg(n));
            for (int i = 0; i < bars.size(); ++i) {
                // The ranking lists the largest first; so does the chart, from the top.
                u.check(bars.at(i).label.startsWith(names.at(i).left(13)) && bars.at(i).shown,
                        QStringLiteral("bar %1 “%2” is beside %3").arg(i + 1).arg(bars.at(i).label, names.at(i)));
                u.check(qAbs(bars.at(i).length / bars.first().length - money.at(i) / money.first()) < 0.02,
                        QStringLiteral("bar %1 is as long as its money").arg(i + 1));
            }
            u.click("图表");
            u.doubleClickCell("商品名称", 1);
            u.waitForWindow("商品销售明细");
            detailLines = u.lineCount("商品名称");
            for (int l = 1; l <= detailLines; ++l)
                u.check(u.cell("商品名称", l) == names.first(), "the detail lists only " + names.first());
            u.check(qAbs(number(u.footer("金额")) - money.first()) < 0.005, "the detail adds up to the ranking's money");
            u.closeWindow();
            u.waitForWindow("商品销售排行");
            u.closeWindow();
        });
        // The detail's lines are the sale lines of that goods in the period, counter and desk.
        // Goods may share a name (one oil in two sizes): the ranked row is the one whose lines
        // add up to its money.
        const Params p = {names.first(), quarterStart(), tomorrow()};
        QHash<QString, int> linesOf;
        QHash<QString, double> moneyOf;
        for (const auto& [main, list, sign] : {std::tuple{"S_PosMain", "S_PosList", 1}, std::tuple{"S_SellMain", "S_SellList", 1},
                                               std::tuple{"S_ReturnMain", "S_ReturnList", -1}})
            for (const QSqlRecord& r : DM->OpenSQL(QStringLiteral("SELECT L.FGoodsID, COUNT(*), SUM(L.FAllMoney) FROM %2 L"
                                                                  " JOIN %1 H ON H.FBillID=L.FBillID JOIN Bs_GoodsInfo G ON G.FGoodsID=L.FGoodsID"
                                                                  " WHERE G.FGoodsName=? AND H.FBillDate>=? AND H.FBillDate<? GROUP BY L.FGoodsID")
                                                       .arg(main, list),
                                                   p)) {
                linesOf[r.value(0).toString()] += r.value(1).toInt();
                moneyOf[r.value(0).toString()] += sign * r.value(2).toDouble();
            }
        int lines = -1;
        for (auto it = moneyOf.cbegin(); it != moneyOf.cend(); ++it)
            if (qAbs(it.value() - money.first()) < 0.005) lines = linesOf.value(it.key());
        QCOMPARE(detailLines, lines);
    }

    // The overview of the month: its repair figure is the month's repair orders; the chart has
    // a bar per day, each day's label under its own bar.
    void businessOverview()
    {
        double repairs = -1, sales = -1;
        QList<DrawnBar> days;
        QARVO_STORY([&](User& u) {
            u.menu({"统计报表", "营业分析"});
            u.waitForWindow("营业分析");
            repairs = number(u.valueBeside("维修单数："));
            sales = number(u.valueBeside("销售单数："));
            days = u.chartBars();
            u.closeWindow();
        });
        QCOMPARE(repairs, db().scalar("SELECT COUNT(*) FROM WX_ServiceMain WHERE FBillDate>=? AND FBillDate<?",
                                      {monthStart(), monthEnd()}).toDouble());
        QCOMPARE(sales, db().scalar("SELECT (SELECT COUNT(*) FROM S_PosMain WHERE FBillDate>=? AND FBillDate<?)"
                                    " + (SELECT COUNT(*) FROM S_SellMain WHERE FBillDate>=? AND FBillDate<?)",
                                    {monthStart(), monthEnd(), monthStart(), monthEnd()}).toDouble());
        QCOMPARE(days.size(), today().daysInMonth());
        for (int d = 0; d < days.size(); ++d) {
            QCOMPARE(days.at(d).label, QString::number(d + 1));
            QVERIFY2(days.at(d).shown, qPrintable(days.at(d).label + " overlaps its neighbour"));
        }
    }

    // The month's latest repair order, found by its plate; a double click opens it.
    void billQueryFindsARepairOrder()
    {
        const QList<QSqlRecord> last = db().rows("SELECT FBillCode,FCarNum,FAllMoney FROM WX_ServiceMain"
                                                 " WHERE FBillDate>=? AND FBillDate<? AND COALESCE(FCarNum,'')<>''"
                                                 " ORDER BY FBillDate DESC, FBillCode DESC LIMIT 1",
                                                 {monthStart(), monthEnd()});
        QVERIFY2(!last.isEmpty(), "the demo shop has repair orders this month");
        const QString code = last.first().value(0).toString(), plate = last.first().value(1).toString();
        double shownMoney = -1;
        QString opened;
        QARVO_STORY([&](User& u) {
            u.menu({"维修管理", "维修单据查询"});
            u.waitForWindow("维修单据查询");
            u.fill("车牌号", plate);
            u.click("查询");
            const int line = u.findLine("单号", code);
            u.check(line > 0, "the repair order " + code + " is listed");
            for (int l = 1; l <= u.lineCount("单号"); ++l) u.check(u.cell("车牌号", l).contains(plate), "only " + plate + " is listed");
            shownMoney = number(u.cell("总金额", line));
            u.doubleClickCell("单号", line);
            u.waitUntil("the repair order to open", [] {
                return QApplication::activeModalWidget() && QApplication::activeModalWidget()->windowTitle() != "维修单据查询";
            });
            opened = u.activeWindow();
            u.closeWindow();
            u.waitForWindow("维修单据查询");
            u.closeWindow();
        });
        QCOMPARE(shownMoney, last.first().value(2).toDouble());
        QVERIFY2(opened.contains("维修"), qPrintable(opened));
    }

    // A quarter's purchases of a provider and top-ups of a member, as their accounts show them;
    // the provider's balance adds up.
    void accountsAgreeWithTheBills()
    {
        const QList<QSqlRecord> provider = db().rows("SELECT P.FProviderName, SUM(B.FAllMoney) FROM B_BuyMain B"
                                                     " JOIN Bs_ProviderInfo P ON P.FProviderID=B.FProviderID"
                                                     " WHERE B.FBillDate>=? AND B.FBillDate<? GROUP BY P.FProviderName"
                                                     " ORDER BY 2 DESC LIMIT 1",
                                                     {quarterStart(), tomorrow()});
        const QList<QSqlRecord> member = db().rows("SELECT C.FClientCode, SUM(M.FAllMoney) FROM S_ClientMoney M"
                                                   " JOIN Bs_ClientInfo C ON C.FClientID=M.FClientID"
                                                   " WHERE M.FBillDate>=? AND M.FBillDate<? GROUP BY C.FClientCode"
                                                   " ORDER BY 2 DESC LIMIT 1",
                                                   {quarterStart(), tomorrow()});
        QVERIFY2(!provider.isEmpty() && !member.isEmpty(), "the demo shop bought and topped up cards in the last months");
        double bought = -1, toppedUp = -1, providerEnd = 0, providerParts = 0;
        const QString from = quarterStart(), to = today().toString(Qt::ISODate);
        QARVO_STORY([&](User& u) {
            u.menu({"统计报表", "供货商帐务"});
            u.waitForWindow("供货商帐务");
            typePeriod(u, from, to);
            u.click("查询");
            const int line = u.findLine("供货商名称", provider.first().value(0).toString());
            u.check(line > 0, "the provider is listed");
            bought = number(u.cell("采购金额", line));
            providerEnd = number(u.cell("期末应付", line));
            providerParts = number(u.cell("期初应付", line)) + bought - number(u.cell("退货金额", line)) - number(u.cell("付款金额", line));
            u.closeWindow();
            u.menu({"统计报表", "会员帐务"});
            u.waitForWindow("会员帐务");
            typePeriod(u, from, to);
            u.click("查询");
            const int m = u.findLine("会员卡号", member.first().value(0).toString());
            u.check(m > 0, "the member is listed");
            toppedUp = number(u.cell("充值金额", m));
            u.closeWindow();
        });
        QCOMPARE(bought, provider.first().value(1).toDouble());
        QCOMPARE(toppedUp, member.first().value(1).toDouble());
        QVERIFY2(qAbs(providerEnd - providerParts) < 0.005, qPrintable(QString::number(providerEnd) + " vs " + QString::number(providerParts)));
    }
};

QTEST_MAIN(TestOfficeStories)
#include "tst_officestories.moc"
