/*
 * Drives the front-desk windows of a demo shop through a simulated user and then checks what the
 * database tables hold. initTestCase builds the shop, logs in as the cashier, turns receipts off
 * and opens one desk window. Every story drives that same window, so what one story leaves shown
 * is where the next one starts. Static helpers pick members, warehouses, goods and services from
 * the demo data by query, so no story depends on fixed ids; the wait helpers poll until the desk
 * or the sale window is active. receiptTexts lays a receipt template out as page texts, so
 * receipts are checked without a printer.
 */
#include "core/DataModule.h"
#include "database/Effects.h"
#include "frameworks/CounterReceipt.h"
#include "frameworks/bill/TfrmUnStockAmount.h"
#include "frontcounter/PosReceipt.h"
#include "frontcounter/TfrmPosMain.h"
#include "frontcounter/TfrmPosSellMain.h"
#include "members/CounterTemplates.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportEngine.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"
#include "tests/support/DemoShop.h"
#include "tests/support/UserDriver.h"

#include <QApplication>
#include <QLocale>
#include <QPrinterInfo>
#include <QThread>
#include <QTest>

#include <cmath>
#include <memory>

// A cashier at the front desk of the demo shop, by keyboard and mouse: finding members, sales
// to a member and to the walk-in customer, top-up, count cards, the receipt and what a
// refused save shows. Each story ends with what the windows show and what the database holds.
class TestCounterStories : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShop> shop;
    // The one desk window that every story drives. It is created in initTestCase and destroyed in
    // cleanupTestCase before the receipt mode is given back.
    std::unique_ptr<TfrmPosMain> desk;
    // Holds the workstation's receipt mode as read in initTestCase. The Print initialiser only
    // stands until that read.
    CounterReceipt::Mode modeBefore = CounterReceipt::Mode::Print;

    // One member as member() reads it; balance is the card's FCardMoney. An empty id means no
    // member matched, and callers test for that with QVERIFY.
    struct Member {
        QString id, code, name, plate;
        double balance = 0;
    };
    // barCode stays empty for services, which service() builds without one.
    struct Goods {
        QString id, code, barCode, name;
        double price = 0;
    };
    // An empty id means store() found no warehouse with the asked default flag.
    struct Store {
        QString id, name;
    };

    // Two decimals with no grouping, in the form typed into cells: 123.4 gives "123.40".
    static QString money(double v) { return QString::number(v, 'f', 2); }
    static double num(const QString& shown) { return QString(shown).remove(',').remove(QStringLiteral("元")).toDouble(); }

    // An enabled member whose plate and name no other member has.
    static Member member(bool withPassword, bool withCard)
    {
        // Enabled members only, where a null FEnable counts as 0. Walk-in id '0' is left out, each
        // member must carry a plate, and client-code order makes the pick the same on every run.
        const QList<QSqlRecord> rows = DM->OpenSQL(QStringLiteral(
            "select FClientID,FClientCode,FClientName,FCarNum,FCardMoney,FPassWork from Bs_ClientInfo"
            " where FClientID<>'0' and coalesce(FEnable,0)=0 and coalesce(FCarNum,'')<>'' order by FClientCode"));
        for (const QSqlRecord& r : rows) {
            // A member has a password when FPassWork is non-empty. A card counts only with a
            // balance above 1, so a balance of 0.5 counts as no card.
            const bool hasPassword = !r.value(5).toString().isEmpty();
            const bool hasCard = r.value(4).toDouble() > 1;
            if (hasPassword != withPassword || hasCard != withCard) continue;
            // Exactly one member may match the name or the plate, this one. Otherwise typing the
            // name or the plate at the desk could bring up someone else. QueryValue returns text,
            // hence the compare with "1".
            if (DM->QueryValue("select count(*) from Bs_ClientInfo where FClientName=? or FCarNum=?",
                               {r.value(2), r.value(3)}) != QLatin1String("1"))
                continue;
            return {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toDouble()};
        }
        // Empty Member when no row passes every filter.
        return {};
    }

    static Store store(bool isDefault)
    {
        // coalesce makes a null FDefault count as not default. The first warehouse by id is taken,
        // so the pick is stable.
        const QList<QSqlRecord> rows = DM->OpenSQL(QStringLiteral("select FStockID,FStockName from Bs_StockInfo where coalesce(FDefault,0)=?"
                                                                  " order by FStockID"),
                                                   {isDefault ? 1 : 0});
        return rows.isEmpty() ? Store{} : Store{rows.first().value(0).toString(), rows.first().value(1).toString()};
    }

    static double stockOf(const QString& goodsID, const QString& storeID)
    {
        // Sums every stock row of the goods in that warehouse; coalesce gives 0 when there is
        // none.
        return DM->QueryValue("select coalesce(sum(FAmount),0) from C_StockMain where FGoodsID=? and FStockID=?", {goodsID, storeID})
            .toDouble();
    }

    // Stock goods with at least `amount` in the warehouse, a sale price and a bar code no other
    // goods share, skipping those in `not`.
    static Goods goods(const QString& storeID, double amount, const QStringList& notThese = {}, bool keptElsewhereToo = false)
    {
        // Stock goods (FProperty 1), enabled, with a price and a bar code. The subquery sum must
        // reach `amount` in the given warehouse. Goods with no stock row there give a null sum,
        // which fails the >= and is left out.
        const QList<QSqlRecord> rows = DM->OpenSQL(
            QStringLiteral("select G.FGoodsID,G.FGoodsCode,G.FBarCode,G.FGoodsName,G.FSalePrice from Bs_GoodsInfo G"
                           " where G.FProperty=1 and coalesce(G.FEnable,0)=0 and G.FSalePrice>0 and coalesce(G.FBarCode,'')<>''"
                           " and (select sum(S.FAmount) from C_StockMain S where S.FGoodsID=G.FGoodsID and S.FStockID=?)>=?"
                           " order by G.FGoodsCode"),
            {storeID, amount});
        for (const QSqlRecord& r : rows) {
            if (notThese.contains(r.value(0).toString())) continue;
            // With keptElsewhereToo, goods qualify only if some other warehouse holds a positive
            // amount of them.
            if (keptElsewhereToo
                && DM->QueryValue("select count(*) from C_StockMain where FGoodsID=? and FStockID<>? and FAmount>0", {r.value(0), storeID})
                       == QLatin1String("0"))
                continue;
            // The bar code must match exactly one goods row as either bar code or goods code.
            // Typing or scanning it into the code cell then brings this goods alone.
            if (DM->QueryValue("select count(*) from Bs_GoodsInfo where FBarCode=? or FGoodsCode=?", {r.value(2), r.value(2)})
                != QLatin1String("1"))
                continue;
            return {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toDouble()};
        }
        return {};
    }

    // The nth enabled service (FProperty 0 or null) with a price, in code order. Callers rely on
    // at least nth+1 such services existing, since rows.at(nth) is not range-checked here.
    static Goods service(int nth = 0)
    {
        const QList<QSqlRecord> rows = DM->OpenSQL(QStringLiteral(
            "select FGoodsID,FGoodsCode,FBarCode,FGoodsName,FSalePrice from Bs_GoodsInfo where coalesce(FProperty,0)=0"
            " and coalesce(FEnable,0)=0 and FSalePrice>0 order by FGoodsCode"));
        const QSqlRecord& r = rows.at(nth);
        return {r.value(0).toString(), r.value(1).toString(), {}, r.value(3).toString(), r.value(4).toDouble()};
    }

    static QString lastSale(const QString& clientID)
    {
        // Newest sale of the client, ties on make time broken by bill id. Stories compare it
        // before and after to tell whether a bill was written; "0" is the walk-in customer's id.
        return DM->QueryValue("select FBillID from S_PosMain where FClientID=? order by FMakeTime desc, FBillID desc", {clientID});
    }

    // Card number into the desk's box, Enter: the member shows.
    static void findByCard(User& u, const QString& text)
    {
        // The card box is found by its caption. Enter runs the lookup by card, plate or name.
        u.fill("输入会员卡号(F1)", text);
        u.enter();
    }

    // The desk and the sale window share their title: told apart by what they show.
    static void atDesk(User& u)
    {
        // Polls up to 200 × 25 ms, about five seconds. The desk and the sale window share a title,
        // so the desk is recognised by its 添加消费(F9) button and by no message box being open.
        for (int i = 0; i < 200; ++i) {
            if (!u.messageOpen() && u.activeWindow() == QStringLiteral("前台销售") && u.isShown("添加消费(F9)")) return;
            QThread::msleep(25);
        }
        u.fail("waited for the desk: it is not the active window");
    }
    static void inSale(User& u)
    {
        // The sale window is recognised by its 金额合计 total, with no message box open.
        for (int i = 0; i < 200; ++i) {
            if (!u.messageOpen() && u.activeWindow() == QStringLiteral("前台销售") && u.isShown("金额合计")) return;
            QThread::msleep(25);
        }
        u.fail("waited for the sale window: it did not open");
    }

    // Accepts the payment window's proposal unchanged, then expects the save message and waits to
    // be back at the desk.
    static void payCashOnly(User& u)
    {
        u.waitForWindow("收款");
        u.click("确定");
        u.expectMessage("信息保存成功!");
        atDesk(u);
    }

    // English locale groups thousands with commas, so 1234.5 gives "1,234.50", the form the
    // receipts print.
    static QString shown(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

private slots:
    void initTestCase()
    {
        shop = std::make_unique<DemoShop>();
        DemoShop::loginAs(QStringLiteral("收银员"));
        UnStockDetail::install();
        // Read before any change so cleanupTestCase can restore it.
        modeBefore = CounterReceipt::mode(); // this workstation's setting, given back at the end
        // Receipts stay off for all stories except the one that tests printing, which switches
        // them on itself.
        CounterReceipt::setMode(CounterReceipt::Mode::Off);
        desk = std::make_unique<TfrmPosMain>();
        desk->show();
        desk->activateWindow();
        // Keyboard and mouse driving needs the desk to be the active window before the first
        // story.
        QVERIFY(QTest::qWaitForWindowActive(desk.get()));
    }

    void cleanupTestCase()
    {
        // Closes the desk before the saved receipt mode is written back.
        desk.reset();
        CounterReceipt::setMode(modeBefore);
    }

    void memberFoundByCardPlateAndName()
    {
        const Member m = member(false, false);
        QVERIFY(!m.id.isEmpty());
        // The demo plates carry a middle dot (U+00B7). The bare form checks that a plate typed
        // without it still finds the member.
        QString bare = m.plate;
        bare.remove(QChar(0x00B7));
        QVERIFY(bare != m.plate); // the demo's plates carry the dot
        QARVO_STORY([&](User& u) {
            // Code, full plate, bare plate and lower-case bare plate must each bring the same
            // member, and F3 clears the desk between tries.
            for (const QString& typed : {m.code, m.plate, bare, bare.toLower()}) {
                u.note("card box: " + typed);
                findByCard(u, typed);
                u.check(u.valueBeside("车主姓名") == m.name, "the desk shows " + u.valueBeside("车主姓名") + " for " + typed);
                u.check(u.valueBeside("车牌号码") == m.plate, "plate shown: " + u.valueBeside("车牌号码"));
                u.key(Qt::Key_F3);
                u.check(u.valueBeside("车主姓名").isEmpty(), "F3 leaves the member shown");
            }
            // A name typed and Enter: that member.
            findByCard(u, m.name);
            u.check(u.valueBeside("车主姓名") == m.name, "name: the desk shows " + u.valueBeside("车主姓名"));
            u.key(Qt::Key_F3);
            // "查询(F2)" with part of the plate: the picker lists it in its own column.
            u.fill("输入会员卡号(F1)", bare.right(5));
            u.key(Qt::Key_F2);
            u.waitForWindow("选择会员");
            // Line numbers start at 1, so a result of 0 means the member is not listed.
            const int line = u.findLine("会员卡号", m.code);
            u.check(line > 0, "the picker lists the member for part of the plate");
            u.check(u.cell("车牌号码", line) == m.plate, "the picker's plate column shows " + u.cell("车牌号码", line));
            u.doubleClickCell("会员姓名", line);
            atDesk(u);
            u.check(u.valueBeside("车主姓名") == m.name, "picked: the desk shows " + u.valueBeside("车主姓名"));
            u.key(Qt::Key_F3);
            // A card number no member has must raise the not-found message, not show anyone.
            findByCard(u, "99999999");
            u.expectMessage("会员不存在，请重新查询！");
        });
    }

    void memberSaleWithEditsPaidByCardAndCash()
    {
        // Needs a member with a password and a card balance, so F9 asks for the password and the
        // card can pay part of the sale.
        const Member m = member(true, true);
        QVERIFY(!m.id.isEmpty());
        const Store main = store(true), other = store(false);
        QVERIFY(!main.id.isEmpty() && !other.id.isEmpty());
        const Goods g1 = goods(other.id, 5);
        const Goods g2 = goods(main.id, 2, {g1.id});
        const Goods g3 = goods(main.id, 2, {g1.id, g2.id});
        const Goods s = service();
        QVERIFY(!g1.id.isEmpty() && !g2.id.isEmpty() && !g3.id.isEmpty());
        // Both stocks of g1 are kept so the end checks can show only the chosen warehouse moved.
        const double otherBefore = stockOf(g1.id, other.id), mainBefore = stockOf(g1.id, main.id);
        // A price above the card's balance: the card pays all it holds, cash the rest.
        const double price2 = std::ceil(m.balance) + 100;
        QString shownTotal;
        QARVO_STORY([&](User& u) {
            findByCard(u, m.code);
            u.key(Qt::Key_F9);
            u.waitForWindow("验证密码");
            u.type("123456");
            u.click("确定");
            inSale(u);
            // Each code goes into the next line's code cell, and a new blank line follows each
            // one.
            int line = 1;
            for (const Goods& g : {g1, g2, s, g3}) {
                u.typeIntoCell("商品编号", line, g.code);
                u.check(u.cell("商品名称", line) == g.name, "code " + g.code + " brought " + u.cell("商品名称", line));
                ++line;
            }
            u.check(u.lineCount("商品编号") == 5, "four lines and the blank one");
            u.editCell("数量", 1, "4");
            u.chooseInCell("出货仓库", 1, other.name);
            u.editCell("单价", 2, money(price2));
            u.editCell("折扣率%", 3, "90");
            u.check(u.cell("数量", 1) == "4" && u.cell("出货仓库", 1) == other.name, "line 1 shows its quantity and warehouse");
            // The fourth line goes again.
            u.rightClickCell("商品名称", 4);
            u.clickMenuItem("删除");
            u.expectMessage("是否删除明细记录?", "是");
            u.check(u.findLine("商品编号", g3.code) == 0, "the deleted line is gone");
            double sum = 0;
            // The three remaining line amounts must add up to the shown total within half a cent
            // of rounding.
            for (int l = 1; l <= 3; ++l) sum += num(u.cell("金额", l));
            shownTotal = u.valueBeside("金额合计");
            u.check(std::fabs(num(shownTotal) - sum) < 0.005, "金额合计 " + shownTotal + " is the lines' sum");
            u.click("保存");
            u.waitForWindow("收款");
            u.check(num(u.valueBeside("应收金额")) == num(shownTotal), "the payment asks " + u.valueBeside("应收金额"));
            // The payment window proposes as cash the total less the whole card balance.
            const double cash = num(u.valueBeside("实收"));
            u.check(std::fabs(cash - (num(shownTotal) - m.balance)) < 0.005, "cash proposed: " + money(cash));
            // Rounds the cash up to the next hundred and adds 100. Cash 137.20 is handed as 300,
            // so the change is 162.80.
            const double handed = std::ceil(cash / 100) * 100 + 100;
            u.fill("实收", money(handed));
            u.check(std::fabs(num(u.valueBeside("找零")) - (handed - cash)) < 0.005,
                    "the change shows as the cash is typed: " + u.valueBeside("找零"));
            // The change is checked while the cash is typed and again after Enter.
            u.enter();
            u.check(std::fabs(num(u.valueBeside("找零")) - (handed - cash)) < 0.005, "change shown: " + u.valueBeside("找零"));
            u.click("确定");
            u.expectMessage("信息保存成功!");
            atDesk(u);
            u.check(u.valueBeside("车主姓名").isEmpty(), "the desk is cleared after the sale");
            // The member's new balance at the desk.
            findByCard(u, m.code);
            u.check(num(u.valueBeside("卡内余额")) == 0, "the card is spent: " + u.valueBeside("卡内余额"));
            u.key(Qt::Key_F3);
        });
        const QString bill = lastSale(m.id);
        // FZeroMoney holds the change: cash less change plus card must equal the total, and the
        // change is positive because more cash was handed than asked.
        const QList<QSqlRecord> h = DM->OpenSQL("select FAllMoney,FCardMoney,FCashMoney,FZeroMoney,FPayMoney from S_PosMain where FBillID=?", {bill});
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0].value(0).toDouble(), num(shownTotal));
        QCOMPARE(h[0].value(1).toDouble(), m.balance);
        QCOMPARE(h[0].value(4).toDouble(), num(shownTotal));
        QVERIFY(h[0].value(3).toDouble() > 0);
        QCOMPARE(h[0].value(2).toDouble() - h[0].value(3).toDouble() + h[0].value(1).toDouble(), num(shownTotal));
        const QList<QSqlRecord> lines =
            DM->OpenSQL("select FGoodsID,FStockID,FAmount,FPrice,FDiscount from S_PosList where FBillID=? order by FListID", {bill});
        // Three lines remain after the delete, in FListID order: g1, g2, then the service.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].value(0).toString(), g1.id);
        QCOMPARE(lines[0].value(1).toString(), other.id);
        QCOMPARE(lines[0].value(2).toDouble(), 4.0);
        QCOMPARE(lines[1].value(3).toDouble(), price2);
        QCOMPARE(lines[2].value(0).toString(), s.id);
        QCOMPARE(lines[2].value(4).toDouble(), 90.0);
        // Only the other warehouse lost the 4; g1's stock in the default warehouse is unchanged.
        QCOMPARE(stockOf(g1.id, other.id), otherBefore - 4);
        QCOMPARE(stockOf(g1.id, main.id), mainBefore);
        QCOMPARE(DM->QueryValue("select FCardMoney from Bs_ClientInfo where FClientID=?", {m.id}).toDouble(), 0.0);

        // Its receipt: what the card paid, the cash received, the change and what the card holds.
        const QStringList texts = receiptTexts(ReceiptSettings::kSaleWindow, DefaultTemplates::kReceiptName, PosReceipt::data(bill));
        for (const QString& t : {QStringLiteral("储值卡支付："), QStringLiteral("现金实收："), QStringLiteral("找零："),
                                 QStringLiteral("卡内余额："), shown(m.balance)})
            QVERIFY2(texts.contains(t), qPrintable(t + " not in " + texts.join('|')));
        // Each header value on a line of its own: the card number beside its caption.
        QVERIFY2(texts.join('\n').split('\n').contains(QStringLiteral("会员卡号：") + m.code), qPrintable(texts.join('|')));
    }

    void walkInSaleByScannerAndPicker()
    {
        const Store main = store(true);
        const Goods a = goods(main.id, 3);
        // Kept in another warehouse as well: the picker shows the sale warehouse's stock alone.
        const Goods b = goods(main.id, 3, {a.id}, true);
        QVERIFY(!a.id.isEmpty() && !b.id.isEmpty());
        const QString before = lastSale("0");
        QString pickerStock;
        QARVO_STORY([&](User& u) {
            // 0000 in the card box takes the walk-in customer, whose sales are stored under client
            // id "0".
            findByCard(u, "0000");
            u.key(Qt::Key_F9);
            inSale(u);
            // The scanner types the bar code into the code cell and presses Enter.
            u.typeIntoCell("商品编号", 1, a.barCode);
            u.check(u.cell("商品名称", 1) == a.name, "the scanned bar code brought " + u.cell("商品名称", 1));
            u.check(u.lineCount("商品编号") == 2, "a new blank line follows the scanned one");
            // The picker finds goods by bar code and shows the stock of the sale's warehouse.
            u.clickCell("商品名称", 2);
            u.key(Qt::Key_F7);
            u.waitForWindow("选择商品");
            u.fill("商品信息(F6)", b.barCode);
            u.enter();
            u.check(u.lineCount("商品编号") == 1 && u.cell("商品条码", 1) == b.barCode, "the bar code lists its goods alone");
            u.clickCell("中文品名", 1);
            // Read before picking, so it shows the stock as it was before this sale.
            pickerStock = u.valueBeside("当前库存");
            u.doubleClickCell("中文品名", 1);
            u.check(u.canClick("关闭"), "the picker's 关闭 is greyed for the cashier");
            u.click("关闭");
            inSale(u);
            u.check(u.cell("商品名称", 2) == b.name, "the picked goods are on line 2: " + u.cell("商品名称", 2));
            u.click("保存");
            payCashOnly(u);
        });
        // The sale takes one of b with its quantity untouched, so the picker showed today's stock
        // plus one.
        QCOMPARE(num(pickerStock), stockOf(b.id, main.id) + 1); // as shown before this sale took one
        const QString bill = lastSale("0");
        QVERIFY(bill != before);
        const QList<QSqlRecord> lines = DM->OpenSQL("select FGoodsID,FStockID from S_PosList where FBillID=? order by FListID", {bill});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].value(0).toString(), a.id);
        QCOMPARE(lines[1].value(0).toString(), b.id);
        QCOMPARE(lines[1].value(1).toString(), main.id);
        // A walk-in sale has no card, so the cash paid equals the total.
        QCOMPARE(DM->QueryValue("select FCashMoney from S_PosMain where FBillID=?", {bill}).toDouble(),
                 DM->QueryValue("select FAllMoney from S_PosMain where FBillID=?", {bill}).toDouble());
    }

    void headerWarehouseBeforeGoodsThenCancelled()
    {
        const Member m = member(false, false);
        const Store other = store(false);
        const Goods g = goods(other.id, 1);
        QVERIFY(!g.id.isEmpty());
        const QString before = lastSale(m.id);
        QARVO_STORY([&](User& u) {
            findByCard(u, m.code);
            u.key(Qt::Key_F9);
            inSale(u);
            // The header warehouse is chosen before any goods, and the line typed after it must
            // take that warehouse.
            u.choose("出货仓库", other.name);
            u.check(u.valueBeside("出货仓库") == other.name, "the header's warehouse shows " + u.valueBeside("出货仓库"));
            u.typeIntoCell("商品编号", 1, g.code);
            u.check(u.cell("出货仓库", 1) == other.name, "the line leaves from " + u.cell("出货仓库", 1));
            u.click("取消");
            u.expectMessage("消费明细不为空，是否取消?", "是");
            atDesk(u);
        });
        // Cancelling after the confirmation writes no bill, so the member's newest sale is still
        // the one before.
        QCOMPARE(lastSale(m.id), before);
    }

    void topUpShowsTheNewBalance()
    {
        const Member m = member(false, false);
        const double before = DM->QueryValue("select FCardMoney from Bs_ClientInfo where FClientID=?", {m.id}).toDouble();
        QARVO_STORY([&](User& u) {
            findByCard(u, m.code);
            // F11 opens the top-up. The payment window is accepted as proposed, and the desk must
            // then show the balance raised by 500.
            u.key(Qt::Key_F11);
            u.waitForWindow("会员续费");
            u.fill("充值金额", "500");
            u.click("确定");
            u.waitForWindow("收款");
            u.click("确定");
            u.expectMessage("充值成功！");
            atDesk(u);
            u.check(num(u.valueBeside("卡内余额")) == before + 500, "the desk shows " + u.valueBeside("卡内余额"));
            u.key(Qt::Key_F3);
        });
        // Newest top-up bill of the member, with the same tie-breaking as lastSale.
        const QString bill = DM->QueryValue("select FBillID from S_ClientMoney where FClientID=? order by FMakeTime desc, FBillID desc", {m.id});
        QCOMPARE(DM->QueryValue("select FAllMoney from S_ClientMoney where FBillID=?", {bill}).toDouble(), 500.0);
        // The top-up receipt must print the new balance beside its caption.
        const QStringList texts = receiptTexts("frmClientMoney", CounterTemplates::kTopUpReceipt, CounterTemplates::topUp(bill));
        QVERIFY2(texts.contains("卡内余额：") && texts.contains(shown(before + 500)), qPrintable(texts.join('|')));
    }

    void countCardSoldUsedAndOverUseRefused()
    {
        const Member m = member(false, false);
        const Goods s = service();
        const Goods other = service(1); // on the same card; untouched by the use
        QARVO_STORY([&](User& u) {
            findByCard(u, m.code);
            // F12 sells a count card with two services: 10 uses for 300 and 5 uses for 100, so the
            // card totals 400.
            u.key(Qt::Key_F12);
            u.waitForWindow("计次收费");
            u.typeIntoCell("商品编号", 1, s.code);
            u.check(u.cell("商品名称", 1) == s.name, "the service is on line 1: " + u.cell("商品名称", 1));
            u.editCell("使用次数", 1, "10");
            u.check(!u.cell("价格来源", 1).isEmpty(), "the line says where its price came from");
            u.editCell("金额", 1, "300");
            // Typing an amount changes the line's price source to the cashier's manual price.
            u.check(u.cell("价格来源", 1) == "手工改价", "a typed amount is the cashier's: " + u.cell("价格来源", 1));
            u.typeIntoCell("商品编号", 2, other.code);
            u.editCell("使用次数", 2, "5");
            u.editCell("金额", 2, "100");
            u.click("保存");
            u.waitForWindow("收款");
            u.click("确定");
            u.expectMessage("信息保存成功!");
            atDesk(u);

            // F10 uses the card. Clicking 选择 on every other line unticks it, so only the sold
            // service is used, once.
            u.key(Qt::Key_F10);
            u.waitForWindow("计次消费");
            const int line = u.findLine("商品编号", s.code);
            u.check(line > 0, "the use lists the card's service by its code");
            // Only the new card's line is taken.
            for (int l = 1; l <= u.lineCount("商品编号"); ++l)
                if (l != line) u.clickCell("选择", l);
            u.editCell("使用次数", line, "1");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            atDesk(u);

            // Opening the card again shows 9 uses left. Asking for 12 must be refused, and
            // cancelling leaves the 9.
            findByCard(u, m.code);
            u.key(Qt::Key_F10);
            u.waitForWindow("计次消费");
            const int again = u.findLine("商品编号", s.code);
            u.check(u.cell("剩余次数", again) == "9", "9 uses are left: " + u.cell("剩余次数", again));
            for (int l = 1; l <= u.lineCount("商品编号"); ++l)
                if (l != again) u.clickCell("选择", l);
            u.editCell("使用次数", again, "12");
            u.click("保存");
            u.expectMessage("使用次数不能大于剩余次数!");
            u.click("取消");
            atDesk(u);
            u.key(Qt::Key_F3);
        });
        // The newest count card of the member, the one sold in this story.
        const QString card = DM->QueryValue("select FBillID from S_TimeMain where FClientID=? order by FMakeTime desc, FBillID desc", {m.id});
        const auto onCard = [&](const char* column, const Goods& g) {
            return DM->QueryValue(QStringLiteral("select %1 from S_TimeList where FBillID=? and FGoodsID=?").arg(column), {card, g.id}).toDouble();
        };
        QCOMPARE(onCard("FAmount", s), 10.0);
        QCOMPARE(onCard("FAmount", other), 5.0);
        QCOMPARE(DM->QueryValue("select FAllMoney from S_TimeMain where FBillID=?", {card}).toDouble(), 400.0);
        // "选择" cleared on the other service's line: only the ticked line was used.
        QCOMPARE(onCard("FUseAmount", s), 1.0);
        QCOMPARE(onCard("FUseAmount", other), 0.0);
        // Effects::differences must report nothing for the connection after the story.
        QVERIFY(Effects::differences(DM->AdoConn()).isEmpty());
    }

    void refusedSaveShowsTheBalanceAndStockLeft()
    {
        // The second refusal depends on negative stock being refused, so the story cannot run
        // otherwise.
        if (DM->AllowNegativeStock) QSKIP("the demo shop allows negative stock");
        // A member with a card and no password, so F9 opens the sale without a password prompt.
        const Member m = member(false, true);
        QVERIFY(!m.id.isEmpty());
        const Store main = store(true);
        const Goods g = goods(main.id, 3);
        // The goods' colour goes into the other counter's line; an empty colour is written as
        // null.
        const QString colour = DM->QueryValue("select FColourID from Bs_GoodsInfo where FGoodsID=?", {g.id});
        const double stock = stockOf(g.id, main.id);
        std::unique_ptr<Database> other;
        // Another counter, on its own connection: a sale paid from this member's card, or one
        // that takes all but one of the goods.
        auto otherCounter = [&](const QString& bill, double card, double amount) {
            User::onWindowThread([&] {
                if (!other) other = shop->set().connect();
                Database::Transaction tx(*other);
                other->exec("insert into S_PosMain(FBillID,FBillCode,FBillDate,FMakeTime,FUserName,FClientID,FStockID,FAllMoney,"
                            "FCardMoney,FPayMoney) values(?,?,?,?,?,?,?,?,?,?)",
                            {bill, bill, DM->GetServerDate(), DM->GetServerDateTime(), "收银员", m.id, main.id, card, card, card});
                // A list line is written only for a positive amount; the first call pays by card
                // alone.
                if (amount > 0)
                    other->exec("insert into S_PosList(FBillID,FListID,FGoodsID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                                " values(?,1,?,?,?,?,0,0)",
                                {bill, g.id, colour.isEmpty() ? QVariant() : QVariant(colour), main.id, amount});
                tx.commit();
            });
        };
        QString refusedBalance, stockShown;
        QARVO_STORY([&](User& u) {
            findByCard(u, m.code);
            u.key(Qt::Key_F9);
            inSale(u);
            u.typeIntoCell("商品编号", 1, g.code);
            u.editCell("数量", 1, "2");
            // Quantity 2 at the card balance each, so the card cannot cover the sale once another
            // counter has spent part of it.
            u.editCell("单价", 1, money(m.balance));
            u.click("保存");
            u.waitForWindow("收款");
            // The other counter spends balance−1, leaving 1 on the card, so this save must be
            // refused and the sale window must then show 1.
            otherCounter("OTHER-1", m.balance - 1, 0);
            u.click("确定");
            u.expectMessage("储值卡结帐金额不能大于储值卡内金额！");
            inSale(u);
            refusedBalance = u.valueBeside("卡内余额");
            // Paid again with what is left on the card; meanwhile the goods sell out elsewhere.
            u.click("保存");
            u.waitForWindow("收款");
            // The other counter takes all but one of the goods, so this sale's 2 would drive the
            // stock negative and the save is refused with the detail.
            otherCounter("OTHER-2", 0, stock - 1);
            u.click("确定");
            u.expectMessage("操作中断，导致负库存，是否查看明细？", "是");
            u.waitForWindow("导致负库存");
            stockShown = u.cell("库存数量", 1);
            u.closeWindow();
            inSale(u);
            u.click("取消");
            u.expectMessage("消费明细不为空，是否取消?", "是");
            atDesk(u);
            u.key(Qt::Key_F3);
        });
        QCOMPARE(num(refusedBalance), 1.0);
        QCOMPARE(num(stockShown), 1.0);
        // Both refusals wrote nothing: the member has no bill today apart from the other
        // counter's.
        QCOMPARE(DM->QueryValue("select count(*) from S_PosMain where FClientID=? and FBillID not like 'OTHER%' and FBillDate=?",
                                {m.id, DM->GetServerDate()}),
                 QString("0"));
    }

    void noPrinterToldOncePerSessionAndReceiptsSwitchedInTheSettings()
    {
        // The once-per-session message only appears without any printer, so the story cannot run
        // on a machine that has one.
        if (!QPrinterInfo::availablePrinterNames().isEmpty() || !QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer");
        const Store main = store(true);
        const Goods a = goods(main.id, 3);
        CounterReceipt::setMode(CounterReceipt::Mode::Print);
        // Starts a new session so the no-printer message is due again.
        CounterReceipt::newSession();
        QARVO_STORY([&](User& u) {
            for (int sale = 0; sale < 2; ++sale) {
                findByCard(u, "0000");
                u.key(Qt::Key_F9);
                inSale(u);
                u.typeIntoCell("商品编号", 1, a.code);
                u.click("保存");
                u.waitForWindow("收款");
                u.click("确定");
                u.expectMessage("信息保存成功!");
                // Only the first sale shows the no-printer message; after the second the desk must
                // have no message open.
                if (sale == 0) u.expectMessageStarting("没有设置打印机，小票未打印！单据已保存。");
                atDesk(u);
                u.check(!u.messageOpen(), "a message after the second sale");
            }
            // The receipts are switched off in the desk's settings, too.
            u.click("前台设置");
            u.waitForWindow("前台设置");
            u.choose("小票打印", "不打印小票");
            u.click("确定");
            atDesk(u);
        });
        QCOMPARE(CounterReceipt::mode(), CounterReceipt::Mode::Off);
    }

private:
    // The receipt as it would print: the texts of its one page.
    static QStringList receiptTexts(const QString& window, const QString& name, const ReportData& data)
    {
        // Default templates are installed for the window first, so the named template exists to be
        // found.
        DefaultTemplates::install(DM->AdoConn(), window);
        int id = 0;
        // Takes the id of the entry with the given name; with duplicates the last one wins, and 0
        // stays when none matches.
        for (const ReportStore::Entry& e : ReportStore::list(window))
            if (e.name == name) id = e.id;
        const auto tpl = CounterReceipt::sizedTemplate(id, window, name, data);
        // No template gives an empty list, and callers' contains checks then fail with the joined
        // texts shown.
        if (!tpl) return {};
        const auto report = ReportEngine::prepare(*tpl, data);
        // Anything but one page gives a single marker text, so the callers' checks fail and print
        // it.
        if (!report || report->pages.size() != 1) return {QStringLiteral("not one page")};
        return report->pages.first().texts();
    }
};

QTEST_MAIN(TestCounterStories)
#include "tst_counterstories.moc"
