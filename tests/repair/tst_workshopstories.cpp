/*
 * Drives the repair windows of the main window on the demo shop through a scripted user, then
 * checks what those screens wrote to the database. initTestCase picks one member, one item, one
 * fee, the default warehouse, two stocked parts and two employees into m_road, which every story
 * reads. serviceManagerRoad also keeps the saved repair order's code in m_orderCode. Each story
 * first calls showMainAs to log in under a role and open a fresh main window, runs its clicks
 * inside QARVO_STORY, and cleanup destroys the window after every test. Afterwards SQL reads
 * compare stock, dispatch rows and bill money, and keptEqualsRebuild requires Effects::differences
 * to report nothing.
 */
#include "core/DataModule.h"
#include "database/Effects.h"
#include "mainwindow/TfrmMain.h"
#include "tests/frameworks/XlsxReader.h"
#include "tests/support/DemoShop.h"
#include "tests/support/ExportCatcher.h"
#include "tests/support/UserDriver.h"

#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QTimer>

// The workshop as its people work it on the demo shop, through the main window: the
// service manager's road from estimate to settlement with the dispatch, the shop manager
// receiving the money, and the repair windows' own behaviours (card box, codes, names,
// the dispatch editor, the return call, export).
class TestWorkshopStories : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;
    // showMainAs rebuilds this window for every story and cleanup resets it, so no window or login
    // carries over from one test to the next.
    std::unique_ptr<TfrmMain> m_main;

    // Demo data chosen once by initTestCase. parts and partIDs run in parallel, with index i of
    // each naming the same goods: codes are typed into grids, and IDs are used for stock queries.
    struct Road {
        QString card, member, item, fee, worker1, worker2, stock;
        QStringList parts, partIDs;
    };
    Road m_road;
    // Filled from 单号 after serviceManagerRoad saves the repair order. It then finds that order in
    // the dispatch list, in the settlement's 选择维修单 and in the WX_SendList count.
    QString m_orderCode;

    // Fails with every difference Effects::differences reports, one per line, so each differing
    // figure is named in the test log.
    static void keptEqualsRebuild()
    {
        const QStringList diff = Effects::differences(DM->AdoConn());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }

    static double stock(const QString& goods, const QString& warehouse)
    {
        // Adds FAmount over every C_StockMain row of the goods in that warehouse. coalesce gives 0
        // when there is no row at all.
        return DM->QueryValue("SELECT coalesce(sum(FAmount),0) FROM C_StockMain WHERE FGoodsID=? AND FStockID=?", {goods, warehouse})
            .toDouble();
    }

    // A second after the main window opens the day's reminders come up for the shop manager.
    static void closeReminders(User& u)
    {
        // Polls 40 times at 50 ms, about two seconds. If 事件提醒 never becomes the active window, the
        // loop ends without failing, so a day with no reminders passes.
        for (int i = 0; i < 40; ++i) {
            if (u.activeWindow() == "事件提醒") {
                u.closeWindow();
                return;
            }
            QThread::msleep(50);
        }
    }

    static double number(const QString& shown) { return QString(shown).remove(',').toDouble(); }

    void showMainAs(const QString& user)
    {
        // The old window goes before the new login, so nothing of the previous user's window is
        // left when DemoShop::loginAs switches user.
        m_main.reset();
        DemoShop::loginAs(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->show();
        // Timer1 is stopped as soon as the window shows, so it does not fire in the middle of a
        // story.
        m_main->Timer1()->stop();
        // Waiting until the window is active keeps a story's first menu choice from reaching a
        // window that has no focus yet.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    // Adds a bill for the road's member: "增加", the card number, Enter.
    void newBillForMember(User& u)
    {
        // Used for estimates, repair orders and settlements alike. After Enter, a found member
        // must fill 车主姓名 and leave the card box empty, the same rule cardBoxAndUnknownCodes checks
        // on its own.
        u.click("增加");
        u.fill("会员卡号", m_road.card);
        u.enter();
        u.check(u.valueBeside("车主姓名") == m_road.member, "车主姓名 shows " + u.valueBeside("车主姓名"));
        u.check(u.valueBeside("会员卡号").isEmpty(), "the card box keeps " + u.valueBeside("会员卡号"));
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<DemoShop>();
        Road& r = m_road;
        // Takes the first member by code among those with a non-empty FClientCode.
        const QSqlRecord member = DM->OpenSQL("SELECT FClientCode, FClientName FROM Bs_ClientInfo"
                                              " WHERE coalesce(FClientCode,'')<>'' ORDER BY FClientCode LIMIT 1")
                                      .first();
        r.card = member.value(0).toString();
        r.member = member.value(1).toString();
        // Takes the lowest enabled goods code with FProperty 0, the kind typed under 项目编号. Through
        // coalesce, a null FEnable counts as enabled.
        r.item = DM->QueryValue("SELECT min(FGoodsCode) FROM Bs_GoodsInfo WHERE FProperty=0 AND coalesce(FEnable,0)=0");
        r.fee = DM->QueryValue("SELECT min(FChargeCode) FROM Bs_ChargeInfo");
        // The default warehouse: the parts are drawn from its stock and checked against it.
        r.stock = DM->QueryValue("SELECT FStockID FROM Bs_StockInfo WHERE FDefault=1");
        // Picks two enabled parts (FProperty 1) with no colour on either the goods or the stock
        // row, each with at least 3 in the default warehouse, so the one the road takes cannot run
        // the stock out. Ordering by code with LIMIT 2 keeps the choice the same from run to run.
        for (const QSqlRecord& p : DM->OpenSQL("SELECT G.FGoodsID, G.FGoodsCode FROM C_StockMain S JOIN Bs_GoodsInfo G ON G.FGoodsID=S.FGoodsID"
                                               " WHERE S.FStockID=? AND S.FAmount>=3 AND coalesce(S.FColourID,'')='' AND coalesce(G.FColourID,'')=''"
                                               " AND G.FProperty=1 AND coalesce(G.FEnable,0)=0 ORDER BY G.FGoodsCode LIMIT 2",
                                               {r.stock})) {
            r.partIDs << p.value(0).toString();
            r.parts << p.value(1).toString();
        }
        // QList::value gives a default record past the end, so with fewer than two employees
        // worker2 stays empty and the check below fails the whole case.
        const QList<QSqlRecord> workers = DM->OpenSQL("SELECT FName FROM Bs_Employee ORDER BY FEmployeeCode LIMIT 2");
        r.worker1 = workers.value(0).value(0).toString();
        r.worker2 = workers.value(1).value(0).toString();
        QVERIFY(!r.card.isEmpty() && !r.item.isEmpty() && !r.fee.isEmpty() && r.parts.size() == 2 && !r.worker2.isEmpty());
    }
    // Only the window goes after each test; the demo shop lives until cleanupTestCase.
    void cleanup() { m_main.reset(); }
    void cleanupTestCase() { m_shop.reset(); }

    // 维修主管: estimate → repair order by "引单" → "派工" to two workers → type A
    // settlement; 店长 receives it; the dispatch list shows "已收款"; the parts left stock once.
    void serviceManagerRoad()
    {
        const Road& r = m_road;
        // Stock is read before anything is saved, so the checks at the end measure only what the
        // road itself took.
        const double before0 = stock(r.partIDs[0], r.stock), before1 = stock(r.partIDs[1], r.stock);
        QString footCode;
        showMainAs("维修主管");
        QARVO_STORY([&](User& u) {
            u.menu({"维修管理", "估算单"});
            u.waitForWindow("估算单");
            newBillForMember(u);
            // Typing the item code into row 1 must fill 项目名称 by lookup.
            u.typeIntoCell("项目编号", 1, r.item);
            u.check(!u.cell("项目名称", 1).isEmpty(), "the item code filled no name");
            u.clickTab("维修配件");
            u.typeIntoCell("商品编号", 1, r.parts[0]);
            u.typeIntoCell("商品编号", 2, r.parts[1]);
            u.clickTab("其他费用");
            u.typeIntoCell("费用编号", 1, r.fee);
            u.editCell("金额", 1, "50");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());

            u.menu({"维修管理", "维修单"});
            u.waitForWindow("维修单");
            newBillForMember(u);
            // 引单 brings the saved estimate into the repair order through 选择估算单, and the checks
            // below confirm that its item and second part came across.
            u.click("引单");
            u.waitForWindow("选择估算单");
            u.click("选中");
            u.waitForWindow("维修单");
            u.check(u.cell("项目编号", 1) == r.item, "the quoted item is " + u.cell("项目编号", 1));
            u.clickTab("维修配件");
            u.check(u.cell("商品编号", 2) == r.parts[1], "the second quoted part is " + u.cell("商品编号", 2));
            u.click("保存");
            u.expectMessage("信息保存成功!");
            m_orderCode = u.valueBeside("单号");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());

            u.menu({"维修管理", "维修派工单"});
            u.waitForWindow("维修派工单");
            // findLine gives 0 when the code is not in the grid. The check after 查询 relies on this
            // to prove the order left the 未派工 list.
            const int line = u.findLine("单号", m_orderCode);
            u.check(line > 0, "the dispatch list does not show " + m_orderCode);
            u.check(u.cell("状态", line) == "未派工", "状态 shows " + u.cell("状态", line));
            u.clickCell("单号", line);
            u.click("派工");
            // The employee chooser stays open after each double click, so two double clicks fill
            // 员工 rows 1 and 2, and closeWindow is needed to return.
            u.clickCellButton("员工", 1);
            u.waitForWindow("选择员工");
            u.doubleClickCell("员工姓名", u.findLine("员工姓名", r.worker1));
            u.doubleClickCell("员工姓名", u.findLine("员工姓名", r.worker2));
            u.closeWindow();
            u.waitForWindow("维修派工单");
            u.check(u.cell("员工", 1) == r.worker1 && u.cell("员工", 2) == r.worker2,
                    "the workers are " + u.cell("员工", 1) + ", " + u.cell("员工", 2));
            // Worker 1 gets 1.5 hours and 30 of commission; worker 2 gets 0.5 hours.
            u.editCell("分配工时", 1, "1.5");
            u.editCell("分配提成", 1, "30");
            u.editCell("分配工时", 2, "0.5");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            u.click("关闭");
            u.waitForWindow("维修派工单");
            u.click("查询");
            u.check(u.findLine("单号", m_orderCode) == 0, "a dispatched order still shows as 未派工");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());

            u.menu({"维修管理", "结算单"});
            u.waitForWindow("结算单");
            newBillForMember(u);
            // A settlement opened for a member must start as type A before it takes the repair
            // order.
            u.check(u.valueBeside("单据类型") == "A", "单据类型 shows " + u.valueBeside("单据类型"));
            u.click("引单");
            u.waitForWindow("选择维修单");
            const int order = u.findLine("单号", m_orderCode);
            u.check(order > 0, "选择维修单 does not list " + m_orderCode);
            u.clickCell("单号", order);
            u.click("选中");
            u.waitForWindow("结算单");
            u.clickTab("维修配件");
            // The part brought from the repair order must carry its unit name.
            u.check(!u.cell("单位", 1).isEmpty(), "the settled part shows no unit");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            footCode = u.valueBeside("单号");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        QVERIFY(!footCode.isEmpty());
        // Expects one WX_SendList row per worker, so the two picked above give "2", joined to the
        // order through FWXBillID.
        QCOMPARE(DM->QueryValue("SELECT count(*) FROM WX_SendList L JOIN WX_ServiceMain M ON M.FBillID=L.FWXBillID"
                                " WHERE M.FBillCode=?",
                                {m_orderCode}),
                 QString("2"));
        const QString foot = DM->QueryValue("SELECT FBillID FROM WX_FootMain WHERE FBillCode=?", {footCode});
        // The fee alone is 50, so a total over 50 shows the item or parts reached the settlement
        // too.
        const double owed = DM->QueryValue("SELECT FAllMoney FROM WX_FootMain WHERE FBillID=?", {foot}).toDouble();
        QVERIFY(owed > 50);

        // The receipt is made under 店长, whose reminders window closeReminders dismisses first.
        showMainAs("店长");
        QARVO_STORY([&](User& u) {
            closeReminders(u);
            u.menu({"销售管理", "收款单"});
            u.waitForWindow("收款单");
            u.click("增加");
            u.fill("会员卡号", r.card);
            u.enter();
            u.choose("结算帐户", "建设银行");
            u.click("引单");
            u.waitForWindow("选择收款单据");
            const int line = u.findLine("单据编号", footCode);
            u.check(line > 0, "选择收款单据 does not offer " + footCode);
            // Double clicking ticks the settlement in 选择收款单据. 确定 returns it to 收款单, and 计算 works
            // out the amounts before saving.
            u.doubleClickCell("单据编号", line);
            u.click("确定");
            u.waitForWindow("收款单");
            u.click("计算");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());

            u.menu({"维修管理", "维修派工单"});
            u.waitForWindow("维修派工单");
            // Filtered on 已收款, the list must now show the order, and 派工 on it is refused with the
            // message below.
            u.choose("状态", "已收款");
            u.click("查询");
            const int order = u.findLine("单号", m_orderCode);
            u.check(order > 0, "已收款 does not list " + m_orderCode);
            u.check(u.cell("状态", order) == "已收款", "状态 shows " + u.cell("状态", order));
            u.clickCell("单号", order);
            u.click("派工");
            u.expectMessage("该单已收款，不允许派工！");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        // The receipt pays the settlement in full: FPayMoney must equal the FAllMoney read before
        // the receipt.
        QCOMPARE(DM->QueryValue("SELECT FPayMoney FROM WX_FootMain WHERE FBillID=?", {foot}).toDouble(), owed);
        // The parts left stock once: with the repair order, not the estimate or the settlement.
        QCOMPARE(stock(r.partIDs[0], r.stock), before0 - 1);
        QCOMPARE(stock(r.partIDs[1], r.stock), before1 - 1);
        // Kept figures are checked last, once the estimate, order, dispatch, settlement and
        // receipt are all saved.
        keptEqualsRebuild();
    }

    // The card box: a found member clears it, an unknown number stays selected for typing
    // again, and "增加" after a save starts empty. An unknown code is passed over silently.
    void cardBoxAndUnknownCodes()
    {
        const Road& r = m_road;
        showMainAs("维修主管");
        QARVO_STORY([&](User& u) {
            u.menu({"维修管理", "维修单"});
            u.waitForWindow("维修单");
            u.click("增加");
            // An unknown number keeps its text and stays selected, so typing the real card
            // replaces it.
            u.fill("会员卡号", "99999999");
            u.enter();
            u.expectMessage("会员不存在，请重新查询！");
            u.check(u.valueBeside("会员卡号") == "99999999", "the unknown number is gone");
            u.type(r.card); // replaces the selected number
            u.enter();
            u.check(u.valueBeside("车主姓名") == r.member, "车主姓名 shows " + u.valueBeside("车主姓名"));
            u.check(u.valueBeside("会员卡号").isEmpty(), "the card box keeps " + u.valueBeside("会员卡号"));
            // Unknown codes in each grid must raise no message and fill nothing. The fee row is
            // then reused with the real code.
            u.typeIntoCell("项目编号", 1, "没有这个项目");
            u.check(!u.messageOpen(), "an unknown item code said: " + (u.messageOpen() ? u.messageText() : QString()));
            u.check(u.cell("项目名称", 1).isEmpty(), "an unknown code filled the line");
            u.clickTab("维修配件");
            u.typeIntoCell("商品编号", 1, "没有这个配件");
            u.check(!u.messageOpen(), "an unknown part code said: " + (u.messageOpen() ? u.messageText() : QString()));
            u.check(u.cell("商品名称", 1).isEmpty(), "an unknown part code filled the line");
            u.clickTab("其他费用");
            u.typeIntoCell("费用编号", 1, "没有这个费用");
            u.check(!u.messageOpen(), "an unknown fee code said something");
            u.typeIntoCell("费用编号", 1, r.fee);
            u.editCell("金额", 1, "20");
            u.click("保存");
            u.expectMessage("信息保存成功!");
            // 增加 right after a save must start with an empty card box, and the member is looked up
            // again for the second bill.
            u.click("增加");
            u.check(u.valueBeside("会员卡号").isEmpty(), "增加 keeps the card number " + u.valueBeside("会员卡号"));
            u.fill("会员卡号", r.card);
            u.enter();
            u.check(u.valueBeside("车主姓名") == r.member, "the second bill's member is " + u.valueBeside("车主姓名"));
            // 撤消 drops the second bill, which was never saved, before the window closes.
            u.click("撤消");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
    }

    // A settlement line filled by code shows and stores the unit and colour names.
    void settlementLinesKeepNames()
    {
        const Road& r = m_road;
        // Takes the first enabled part with both a unit and a colour. On an empty result, value(0)
        // gives an empty record; the uncoloured road part is then used and the colour checks are
        // skipped.
        const QSqlRecord coloured =
            DM->OpenSQL("SELECT G.FGoodsCode, U.FChUnitName, K.FChColourName FROM Bs_GoodsInfo G JOIN Bs_Unit U ON U.FUnitID=G.FUnitID"
                        " JOIN Bs_Colour K ON K.FColourID=G.FColourID WHERE G.FProperty=1 AND coalesce(G.FEnable,0)=0"
                        " ORDER BY G.FGoodsCode LIMIT 1")
                .value(0);
        const QString code = coloured.isEmpty() ? r.parts[0] : coloured.value(0).toString();
        QString footCode;
        showMainAs("维修主管");
        QARVO_STORY([&](User& u) {
            u.menu({"维修管理", "结算单"});
            u.waitForWindow("结算单");
            newBillForMember(u);
            u.clickTab("维修配件");
            u.typeIntoCell("商品编号", 1, code);
            u.check(!u.cell("单位", 1).isEmpty(), "单位 is blank");
            if (!coloured.isEmpty())
                u.check(u.cell("颜色", 1) == coloured.value(2).toString(), "颜色 shows " + u.cell("颜色", 1));
            u.click("保存");
            u.expectMessage("信息保存成功!");
            footCode = u.valueBeside("单号");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        // The first line of the saved settlement, found through its bill code, must hold a unit
        // name and, for a coloured part, the colour shown on screen.
        const QSqlRecord line = DM->OpenSQL("SELECT L.FChUnitName, L.FChColourName FROM WX_FootGoods L JOIN WX_FootMain M"
                                            " ON M.FBillID=L.FBillID WHERE M.FBillCode=?",
                                            {footCode})
                                    .value(0);
        QVERIFY(!line.value(0).toString().isEmpty());
        if (!coloured.isEmpty()) QCOMPARE(line.value(1).toString(), coloured.value(2).toString());
    }

    // The dispatch editor: "员工" has its button; deleting a worker asks under "系统信息".
    // The return call's "回访人" takes an employee by double click.
    void dispatchEditorAndReturnCall()
    {
        const Road& r = m_road;
        showMainAs("维修主管");
        QARVO_STORY([&](User& u) {
            u.menu({"维修管理", "维修单"});
            u.waitForWindow("维修单");
            newBillForMember(u);
            // Saves a repair order with only the item, so there is a fresh order to dispatch.
            u.typeIntoCell("项目编号", 1, r.item);
            u.click("保存");
            u.expectMessage("信息保存成功!");
            const QString code = u.valueBeside("单号");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());

            u.menu({"维修管理", "维修派工单"});
            u.waitForWindow("维修派工单");
            u.clickCell("单号", u.findLine("单号", code));
            u.click("派工");
            u.clickCellButton("员工", 1);
            u.waitForWindow("选择员工");
            u.doubleClickCell("员工姓名", u.findLine("员工姓名", r.worker1));
            u.closeWindow();
            u.waitForWindow("维修派工单");
            u.check(u.cell("员工", 1) == r.worker1, "员工 shows " + u.cell("员工", 1));
            // Deleting a dispatch line goes through the grid's context menu. The question must
            // carry the caption 系统信息, and answering 是 empties the row.
            u.rightClickCell("员工", 1);
            u.clickMenuItem("删除明细");
            u.check(u.messageCaption() == "系统信息", "the question's caption is " + u.messageCaption());
            u.expectMessage("是否删除明细记录?", "是");
            u.check(u.cell("员工", 1).isEmpty(), "the worker is still there");
            // The first 关闭 leaves the dispatch editor for the list; the second leaves the list.
            u.click("关闭");
            u.waitForWindow("维修派工单");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());

            u.menu({"维修管理", "客户回访"});
            u.waitForWindow("客户回访");
            u.click("增加");
            u.waitForWindow("客户回访--增加");
            // Unlike the dispatch editor, one double click in the chooser here closes it and
            // returns to 客户回访--增加 with the name filled.
            u.doubleClickBeside("回访人");
            u.waitForWindow("选择员工");
            u.doubleClickCell("员工姓名", u.findLine("员工姓名", r.worker2));
            u.waitForWindow("客户回访--增加");
            u.check(u.valueBeside("回访人") == r.worker2, "回访人 shows " + u.valueBeside("回访人"));
            // 取消退出 leaves the return call unsaved.
            u.click("取消退出");
            u.waitForWindow("客户回访");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
    }

    // "输出" writes the grid of the tab shown, alone.
    void exportWritesTheTabShown()
    {
        // Catches the workbook the export writes, so the checks below read the written file.
        const ExportCatcher exported;
        showMainAs("维修主管");
        QARVO_STORY([&](User& u) {
            u.menu({"维修管理", "维修单"});
            u.waitForWindow("维修单");
            u.clickTab("其他费用");
            u.click("输出");
            u.click("关闭");
            u.waitForWindow(m_main->windowTitle());
        });
        QVERIFY(!exported.written().isEmpty());
        const XlsxReader book(exported.written());
        // Only the 其他费用 tab's grid is written: a single sheet, DBGridEh3, headed by 费用编号 in A1.
        QCOMPARE(book.sheets, QStringList{"DBGridEh3"});
        QCOMPARE(book.cells(0).value("A1"), QString("费用编号"));
    }
};

QTEST_MAIN(TestWorkshopStories)
#include "tst_workshopstories.moc"
