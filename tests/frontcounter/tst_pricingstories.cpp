#include "core/DataModule.h"
#include "frameworks/CounterReceipt.h"
#include "frameworks/MainHooks.h"
#include "frontcounter/TfrmPosMain.h"
#include "mainwindow/TfrmMain.h"
#include "tests/frameworks/XlsxReader.h"
#include "tests/support/DemoShop.h"
#include "tests/support/ExportCatcher.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QTest>
#include <cmath>
#include <memory>

// The demo shop's promotion, spending bands and voucher at the counter and the sales desk,
// by keyboard and mouse: a member buys promoted goods and pays part with a voucher; a walk-in
// customer pays the list price of goods promoted for members only; a band discount shows once
// the total crosses its limit; the wholesale sale prices the member's goods as the counter.
class TestPricingStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;

    struct Promoted {
        QString code, theme;
        double listPrice = 0, discount = 100;
    };

    Database& db() { return m_shop->db(); }
    QString today() { return DM->GetServerDate().left(10); }
    static QString money(double v) { return QLocale(QLocale::Chinese, QLocale::China).toString(v, 'f', 2); }
    static double number(QString shown) { return shown.remove(',').trimmed().toDouble(); }

    // The promotion line in force today for `kind` ("全部", "会员"), with goods the default
    // warehouse holds when the story sells them.
    Promoted promoted(const QString& kind, bool inStock = true)
    {
        const QList<QSqlRecord> rows = DM->OpenSQL(
            "SELECT G.FGoodsCode, M.FName, L.FPrice, L.FDiscount FROM S_SalesList L JOIN S_SalesMain M ON M.FBillID=L.FBillID"
            " JOIN Bs_GoodsInfo G ON G.FGoodsID=L.FGoodsID"
            " WHERE L.FType=? AND M.FFirstDate<=? AND M.FEndDate>=? AND (?=0 OR"
            " (SELECT coalesce(sum(S.FAmount),0) FROM C_StockMain S JOIN Bs_StockInfo W ON W.FStockID=S.FStockID"
            "      WHERE S.FGoodsID=L.FGoodsID AND coalesce(W.FDefault,0)=1)>=2)"
            " ORDER BY L.FDiscount, G.FGoodsCode",
            {kind, today(), today(), inStock ? 1 : 0});
        if (rows.isEmpty()) return {};
        return {rows.first().value(0).toString(), rows.first().value(1).toString(), rows.first().value(2).toDouble(),
                rows.first().value(3).toDouble()};
    }
    // A member without a card password or card money, of the level with the smallest discount.
    QString member()
    {
        return DM->QueryValue("SELECT A.FClientCode FROM Bs_ClientInfo A JOIN Bs_ClientType T ON T.FTypeID=A.FTypeID"
                              " WHERE coalesce(A.FPassWork,'')='' AND coalesce(A.FEnable,0)=0 AND A.FClientID<>'0'"
                              " AND coalesce(A.FCardMoney,0)<=0 AND coalesce(T.FDiscount,100)>=95"
                              " ORDER BY A.FClientCode");
    }
    // The counter's sale window is the modal one over the desk.
    static void waitForSale(User& u)
    {
        u.waitUntil("the sale window", [] { return QApplication::activeModalWidget() != nullptr; });
        u.waitForWindow("前台销售");
    }

    // The program's main window shown to `role`; empty when it did not show.
    template <typename Window>
    static std::unique_ptr<Window> shownAs(const char* role)
    {
        DemoShop::loginAs(role);
        auto w = std::make_unique<Window>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return {};
        return w;
    }

    // The walk-in customer ("0000") at the desk, the sale window open.
    static void startWalkInSale(User& u)
    {
        u.fill("输入会员卡号(F1)", "0000");
        u.enter();
        u.click("添加消费(F9)");
        waitForSale(u);
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<DemoShop>();
        MainHooks::startupReminder() = nullptr;
        CounterReceipt::setMode(CounterReceipt::Mode::Off); // this workstation prints no receipts
    }
    void cleanupTestCase() { m_shop.reset(); }

    // A member buys goods of this month's promotion: the line says so, the sale shows what
    // was saved, and a voucher pays part of it; the rest is paid in cash.
    void memberBuysPromotedGoodsAndPaysPartByVoucher()
    {
        const Promoted p = promoted("全部");
        const QString card = member();
        QVERIFY(!p.code.isEmpty() && !card.isEmpty());
        const double due = std::round(p.listPrice * p.discount) / 100;
        const QString face = due >= 50 ? "50" : "20";
        const auto desk = shownAs<TfrmPosMain>("收银员");
        QVERIFY(desk);
        QARVO_STORY([&](User& u) {
            u.fill("输入会员卡号(F1)", card);
            u.enter();
            u.click("添加消费(F9)");
            waitForSale(u);
            u.typeIntoCell("商品编号", 1, p.code);
            u.check(u.cell("价格来源", 1) == "促销：" + p.theme, "the line is priced by " + p.theme + ": " + u.cell("价格来源", 1));
            u.check(std::fabs(number(u.cell("金额", 1)) - due) < 0.005, "the line costs " + money(due) + ": " + u.cell("金额", 1));
            const QString summary = u.labelStarting("原价合计");
            u.check(summary.contains("优惠金额：" + money(p.listPrice - due)), "the saving shows: " + summary);
            u.click("保存");
            u.waitForWindow("收款");
            u.click("抵用券结帐：");
            // From the count back to the face value, one step down the list: 20 → 50.
            u.key(Qt::Key_Backtab);
            if (face == "50") u.key(Qt::Key_Down);
            u.check(number(u.valueBeside("抵用金额")) == face.toDouble(),
                    "one voucher of " + face + " covers " + face + ": " + u.valueBeside("抵用金额") + " / " + u.valueBeside("张数"));
            u.check(std::fabs(number(u.valueBeside("实收")) - (due - face.toDouble())) < 0.005, "cash pays the rest");
            u.click("确定");
            u.expectMessage("信息保存成功!");
        });
        desk->close();
        const QList<QSqlRecord> sale = DM->OpenSQL(
            "SELECT M.FAllMoney, M.FVoucherMoney, M.FCashMoney-M.FZeroMoney, L.FPriceFrom FROM S_PosMain M"
            " JOIN Bs_ClientInfo C ON C.FClientID=M.FClientID JOIN S_PosList L ON L.FBillID=M.FBillID"
            " WHERE C.FClientCode=? ORDER BY M.FMakeTime DESC, M.FBillID DESC",
            {card});
        QVERIFY(!sale.isEmpty());
        QCOMPARE(sale.first().value(0).toDouble(), due);
        QCOMPARE(sale.first().value(1).toDouble(), face.toDouble());
        QCOMPARE(sale.first().value(2).toDouble(), due - face.toDouble());
        QCOMPARE(sale.first().value(3).toString(), "促销：" + p.theme);
        QCOMPARE(db().scalar("SELECT count(*) FROM S_PosVoucher V JOIN S_PosMain M ON M.FBillID=V.FBillID"
                             " JOIN Bs_ClientInfo C ON C.FClientID=M.FClientID WHERE C.FClientCode=? AND M.FBillDate=?",
                             {card, today()})
                     .toInt(),
                 1);
    }

    // Goods promoted for members only cost a walk-in customer their own price.
    void walkInPaysListPriceOfMembersOnlyPromotion()
    {
        const Promoted p = promoted("会员", false);
        QVERIFY(!p.code.isEmpty());
        const auto desk = shownAs<TfrmPosMain>("收银员");
        QVERIFY(desk);
        QARVO_STORY([&](User& u) {
            startWalkInSale(u);
            u.typeIntoCell("商品编号", 1, p.code);
            const QString from = u.cell("价格来源", 1);
            u.check(!from.startsWith("促销"), "no members' promotion for a walk-in: " + from);
            u.check(number(u.cell("单价", 1)) == p.listPrice, "the list price " + money(p.listPrice) + ": " + u.cell("单价", 1));
            u.click("取消");
            u.expectMessage("消费明细不为空，是否取消?", "是");
        });
    }

    // A walk-in customer's goods cross the spending band's lower limit: the lines say "满额折扣"
    // and the sale says the band applies.
    void bandDiscountOnceTheTotalCrossesItsLimit()
    {
        const double limit = db().scalar("SELECT min(L.FFirstMoney) FROM S_DiscountList L JOIN S_DiscountMain M ON M.FBillID=L.FBillID"
                                         " WHERE M.FFirstDate<=? AND M.FEndDate>=?",
                                         {today(), today()})
                                 .toDouble();
        QVERIFY(limit > 0);
        // Goods in no promotion, without a discount of their own.
        const QList<QSqlRecord> goods = DM->OpenSQL(
            "SELECT FGoodsCode, FSalePrice FROM Bs_GoodsInfo G WHERE FProperty=1 AND FSalePrice>=10 AND coalesce(FDiscount,0) IN (0,100)"
            " AND NOT EXISTS (SELECT 1 FROM S_SalesList L WHERE L.FGoodsID=G.FGoodsID) ORDER BY FSalePrice DESC, FGoodsCode");
        QVERIFY(!goods.isEmpty());
        const QString code = goods.first().value(0).toString();
        const double price = goods.first().value(1).toDouble();
        const int under = int(std::floor((limit - 0.01) / price)), over = int(std::ceil(limit / price));
        const auto desk = shownAs<TfrmPosMain>("收银员");
        QVERIFY(desk);
        QARVO_STORY([&](User& u) {
            startWalkInSale(u);
            u.typeIntoCell("商品编号", 1, code);
            if (under > 0) {
                u.typeIntoCell("数量", 1, QString::number(under));
                u.check(!u.cell("价格来源", 1).contains("满额折扣"), "no band under its limit");
                u.check(!u.labelStarting("原价合计").contains("满额折扣"), "the sale says no band");
            }
            u.typeIntoCell("数量", 1, QString::number(over));
            u.check(u.cell("价格来源", 1).contains("满额折扣"), "the band over its limit: " + u.cell("价格来源", 1));
            u.check(number(u.cell("金额", 1)) < price * over - 0.005, "the band lowers the money");
            u.check(u.labelStarting("原价合计").contains("（已享满额折扣）"), "the sale says the band applies");
            u.click("取消");
            u.expectMessage("消费明细不为空，是否取消?", "是");
        });
    }

    // The sales desk sells the member the promoted goods at the counter's price.
    void wholesaleSaleGetsTheSamePrices()
    {
        const Promoted p = promoted("全部");
        const QString card = member();
        const double due = std::round(p.listPrice * p.discount) / 100;
        const auto main = shownAs<TfrmMain>("店长");
        QVERIFY(main);
        QARVO_STORY([&](User& u) {
            u.menu({"销售管理", "销售单"});
            u.waitForWindow("销售单");
            u.click("增加");
            u.fill("会员卡号", card);
            u.enter();
            u.typeIntoCell("商品编号", 1, p.code);
            u.check(u.cell("价格来源", 1) == "促销：" + p.theme, "the desk prices by the promotion: " + u.cell("价格来源", 1));
            u.check(std::fabs(number(u.cell("金额", 1)) - due) < 0.005, "as the counter: " + u.cell("金额", 1));
            u.check(u.labelStarting("原价合计").contains("应收金额：" + money(due)), "the desk shows what is due");
            u.click("撤消");
            u.closeWindow();
        });
    }

    // "输出" of the voucher bill writes the goods the vouchers cover, not the face values beside them.
    void voucherBillExportsItsGoods()
    {
        const ExportCatcher exported;
        const auto main = shownAs<TfrmMain>("店长");
        QVERIFY(main);
        QARVO_STORY([&](User& u) {
            u.menu({"销售管理", "现金抵用券管理"});
            u.waitForWindow("现金抵用卷管理");
            u.click("输出");
            u.closeWindow();
        });
        QVERIFY(!exported.written().isEmpty());
        const XlsxReader book(exported.written());
        QCOMPARE(book.sheets, QStringList{"DBGridEh1"});
        QCOMPARE(book.cells(0).value("A1"), QString("商品编号"));
    }
};

QTEST_MAIN(TestPricingStories)
#include "tst_pricingstories.moc"
