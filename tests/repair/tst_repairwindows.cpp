/*
 * Drives the workshop windows through Qt Test the way a user would, each slot starting from a
 * fresh TestAccountSet and a ScriptedPrompt that must see every message it was told to expect. The
 * helpers prepare and estimate insert units, goods, employees, charges and member c1 through DM,
 * then save one bill through BillSession so the windows open on stored data. A modal dialog opened
 * by a triggered action is handled by the next ModalScript step, which casts it to the expected
 * form, acts on it and closes it; done() and unexpected then show that every step ran and no other
 * dialog appeared. Results are checked in the windows' row and line sets and by SQL against
 * WX_SendList.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/QueryFilterBar.h"
#include "masterdata/selection/TfrmSelCharge.h"
#include "masterdata/selection/TfrmSelEmployee.h"
#include "core/MoneyToUpper.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportFunctions.h"
#include "printing/ReportPrinting.h"
#include "printing/TfrmPrintSet.h"
#include "repair/RepairKinds.h"
#include "repair/TfrmFootMain.h"
#include "repair/TfrmPrizeBuy.h"
#include "repair/TfrmSelFoot.h"
#include "repair/TfrmSelService.h"
#include "repair/TfrmServiceMain.h"
#include "repair/TfrmServiceSend.h"
#include "repair/TfrmServiceSendSearch.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

// The workshop windows as a user drives them: the dispatch list and its editor with the
// employee selector picking several workers, and the batch print.
class TestRepairWindows : public QObject {
    Q_OBJECT

    // A repair order of member c1 with two repair items and a part; returns its key.
    static QString prepare(ScriptedPrompt& prompt)
    {
        // The goods rows below point at unit 'u1'; X01 and X02 are entered as repair items and P01
        // as a part further down.
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('svc','X01','更换刹车片工时','u1',0,80)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('svc2','X02','四轮定位','u1',0,120)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('g1','P01','刹车片','u1',1,100)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum) VALUES('c1','K001','王先生','粤A12345')");
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e1','01','张师傅')");
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e2','02','李师傅')");
        // Rereads the lookup named qryEmployee after e1 and e2 were inserted; the dispatch test
        // picks rows 0 and 1 from the employee selector.
        DM->reopenLookup("qryEmployee");
        // No stock is seeded for part P01, so negative stock is allowed before the bill holding
        // that part is saved.
        DM->AllowNegativeStock = true;
        BillSession bill(RepairKinds::service());
        bill.load();
        bill.add();
        bill.setHeader("FClientID", "c1");
        bill.setHeader("FCarNum", "粤A12345");
        bill.enterCode(RepairKinds::Items, 0, "FGoodsCode", "X01");
        bill.enterCode(RepairKinds::Items, 1, "FGoodsCode", "X02");
        bill.enterCode(RepairKinds::Parts, 0, "FGoodsCode", "P01");
        // The success message comes up inside save(), so it is expected beforehand; a failed save
        // returns an empty key, which the callers test with isEmpty.
        prompt.expect("信息保存成功!");
        return bill.save() ? bill.billID() : QString();
    }

    // Writes through the grid's model with EditRole, as an editor would, with the column found by
    // its caption; QVERIFY here only returns from this helper, so a failure is recorded while the
    // caller goes on.
    static void setCell(DataGrid* grid, int row, const QString& caption, const QVariant& v)
    {
        const QModelIndex i = grid->gridModel()->index(row, grid->columnOf(caption));
        QVERIFY(grid->gridModel()->setData(i, v, Qt::EditRole));
    }

private slots:
    // The list opens on the "未派工" filter with the one order; act_Add opens TfrmServiceSend, which
    // useEditor drives, and the employee selector it opens is the script's second step.
    void dispatchTwoWorkersToAnItem()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        const QString id = prepare(prompt);
        QVERIFY(!id.isEmpty());

        TfrmServiceSendSearch list;
        list.show();
        QCOMPARE(list.windowTitle(), QString("维修派工单"));
        QCOMPARE(list.act_Add->text(), QString("派工"));
        QVERIFY(list.act_Add->isVisible());
        QCOMPARE(list.filterBar->text("cbStatus"), QString("未派工"));
        // prepare saved exactly one order, dated in the current month, so one row is listed.
        QCOMPARE(list.qryMain->rowCount(), 1); // this month's orders, run on show
        QCOMPARE(list.qryMain->value(0, "FType").toString(), QString("未派工"));
        QCOMPARE(list.qryMain->value(0, "FClientName").toString(), QString("王先生"));
        // act_Add works on the current row, so the order must be selected first.
        list.DBGridEh1->setCurrentSourceRow(0);

        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* send = qobject_cast<TfrmServiceSend*>(dlg);
            QVERIFY(send);
            QCOMPARE(send->headerText("FClientName"), QString("王先生"));
            QCOMPARE(send->headerText("FCarNum"), QString("粤A12345"));
            QVERIFY(!send->action("act_Add")->isVisible());
            QVERIFY(send->act_Save->isVisible());
            QCOMPARE(send->DBGridEh1->rowCount(), 2);
            // DBGridEh2 shows the workers of the item current in DBGridEh1; with none yet, only
            // its blank entry row is there.
            QCOMPARE(send->DBGridEh2->rowCount(), 1); // the entry row of the first item
            // Queued with singleShot(0) so useEditor runs from the editor's event loop after this
            // step returns; the selector it opens is then handled by the next step.
            QTimer::singleShot(0, send, [&, send] { useEditor(send, prompt); });
        });
        script.then([&](QWidget* dlg) {
            auto* sel = qobject_cast<TfrmSelEmployee*>(dlg);
            QVERIFY(sel);
            // Each chooseRow adds one worker to the current item, in pick order: e1 first, then
            // e2.
            sel->chooseRow(0);
            sel->chooseRow(1);
            QVERIFY(sel->isVisible()); // stays open for more picks
            // Closing the selector lets pickWorkers return inside useEditor.
            sel->close();
        });
        // The checks after this line run once the editor has been closed by useEditor's scope
        // guard.
        list.act_Add->trigger();
        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        checkDispatched(list, id, prompt);
    }

private:
    // Two workers on the first item, a refused negative commission, then the save.
    static void useEditor(TfrmServiceSend* send, ScriptedPrompt& prompt)
    {
        // Closes the editor even when a QCOMPARE below returns early, so the test is not left
        // waiting on an open modal editor.
        auto finish = qScopeGuard([send] { send->close(); });
        {
            send->pickWorkers();                       // the selector
            // Rows 0 and 1 hold the two picked workers; the blank entry row stays last, at row 2,
            // and becomes current.
            QCOMPARE(send->DBGridEh2->rowCount(), 3);  // two workers and the entry row
            QCOMPARE(send->DBGridEh2->gridModel()->index(1, 0).data().toString(), QString("李师傅"));
            QCOMPARE(send->DBGridEh2->currentRow(), 2);
            // Hours 1.5 + 0.5 give the 2.0 that checkDispatched reads back as the sum of FAmount.
            setCell(send->DBGridEh2, 0, "分配工时", 1.5);
            setCell(send->DBGridEh2, 1, "分配工时", 0.5);
            // A negative commission is what makes the first save below be refused.
            setCell(send->DBGridEh2, 1, "分配提成", -5);
            // The second item shows only its own entry row.
            send->DBGridEh1->setCurrentSourceRow(1);
            QCOMPARE(send->DBGridEh2->rowCount(), 1);
            prompt.expect("分配工时或分配提成，不能小于零！");
            // The refused save writes nothing, which the count of 0 in WX_SendList confirms.
            send->act_Save->trigger();
            QCOMPARE(DM->QueryValue("select count(*) from WX_SendList").toInt(), 0);
            // Back on the first item, its two workers and the entry row are still held in the
            // editor.
            send->DBGridEh1->setCurrentSourceRow(0);
            QCOMPARE(send->DBGridEh2->rowCount(), 3);
            setCell(send->DBGridEh2, 1, "分配提成", 20);
            prompt.expect("信息保存成功!");
            send->act_Save->trigger();
            // After the save the first item stays current and its worker grid again ends in a
            // blank entry row.
            QCOMPARE(send->DBGridEh1->currentSourceRow(), 0);
            QCOMPARE(send->DBGridEh2->rowCount(), 3); // the entry row is back
        }
    }

    // Runs after the editor has closed, when the list's qryMain has been queried again.
    static void checkDispatched(TfrmServiceSendSearch& list, const QString& id, ScriptedPrompt& prompt)
    {
        // Two rows for the first item (FWXListID 1) of this order, one per worker; the entry row
        // is not stored, as the empty-employee count of 0 shows.
        QCOMPARE(DM->QueryValue("select count(*) from WX_SendList where FWXBillID=? and FWXListID=1", {id}).toInt(), 2);
        QCOMPARE(DM->QueryValue("select sum(FAmount) from WX_SendList").toDouble(), 2.0);
        QCOMPARE(DM->QueryValue("select count(*) from WX_SendList where coalesce(FEmployeeID,'')=''").toInt(), 0);

        // Dispatched: gone from "未派工", listed under "已派工".
        QCOMPARE(list.qryMain->rowCount(), 0);
        // Switching the status text alone does not requery; the click on btnQuery runs it.
        list.filterBar->setText("cbStatus", "已派工");
        list.filterBar->btnQuery->click();
        QCOMPARE(list.qryMain->rowCount(), 1);
        QCOMPARE(list.qryMain->value(0, "FType").toString(), QString("已派工"));

        // A date left empty is refused.
        list.filterBar->dateFrom("dtDate")->setText("");
        // With the start date cleared, the query is refused with this message instead of running.
        prompt.expect("日期段不能为空！");
        list.filterBar->btnQuery->click();
        // allAnswered confirms every expected message was shown.
        QVERIFY(prompt.allAnswered());
    }

private slots:
    // Opens the editor directly on the saved order and saves without picking a worker: success is
    // reported, nothing is stored and only the entry row remains.
    void savingWithoutWorkersStoresNothing()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        const QString id = prepare(prompt);
        TfrmServiceSend send;
        send.openBill(id);
        send.show();
        prompt.expect("信息保存成功!");
        send.act_Save->trigger();
        QCOMPARE(DM->QueryValue("select count(*) from WX_SendList").toInt(), 0);
        QCOMPARE(send.DBGridEh2->rowCount(), 1);
        QVERIFY(prompt.allAnswered());
    }

    // "结算方式" is chosen from its list; a line not paid by the customer is worth nothing.
    void settlementTypeIsAChoice()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        prepare(prompt);
        TfrmServiceMain w;
        w.show();
        // TfrmServiceMain opens on the stored order from prepare; act_Edit puts its session into
        // editing so a cell editor can open.
        w.act_Edit->trigger();
        QVERIFY(w.session().isEditing());
        LineGrid* items = w.grids().at(RepairKinds::Items);
        const int col = items->columnOf("结算方式");
        const QModelIndex cell = items->gridModel()->index(0, col);
        items->view()->setCurrentIndex(cell);
        // view()->edit opens the column's delegate editor, which findChild then finds on the
        // viewport.
        items->view()->edit(cell);
        auto* combo = items->view()->viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        // Five settlement choices, with "客付" set on a newly entered line.
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->currentText(), QString("客付"));
        combo->setCurrentText("三包");
        // commitOpenEditor writes the combo's text into the line set; with "三包" the line's
        // FAllMoney becomes 0.
        items->commitOpenEditor();
        QCOMPARE(w.session().lines(RepairKinds::Items).value(0, "FType").toString(), QString("三包"));
        QCOMPARE(w.session().lines(RepairKinds::Items).value(0, "FAllMoney").toDouble(), 0.0);
    }

    void batchPrintWithCopies()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        prepare(prompt);
        // Resets the stored templates for frmServiceMain; the print dialog then lists three
        // reports.
        DefaultTemplates::reset(DM->AdoConn(), "frmServiceMain");
        // Registers MoneyToUpper for the report function that writes the total in capital
        // numerals.
        ReportFunctions::registerSmallToBig(MoneyToUpper);
        QList<QPair<QStringList, int>> printed;
        // Replaces printing with a hook that records each report's item texts and its copies,
        // returning true as a successful print; restoreDefaults puts the default back further
        // down.
        PrintHooks::print() = [&printed](const PreparedReport& r, int copies, bool) {
            QStringList texts;
            for (const PreparedPage& p : r.pages)
                for (const PreparedItem& it : p.items) texts << it.text;
            printed.append({texts, copies});
            return true;
        };
        TfrmServiceMain w;
        w.show();
        // In this window the act_Audit action carries the batch-print caption.
        QCOMPARE(w.act_Audit->text(), QString("批打印"));
        QVERIFY(w.session().billCount() > 0);

        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* ps = qobject_cast<TfrmPrintSet*>(dlg);
            QVERIFY(ps);
            QCOMPARE(ps->windowTitle(), QString("打印设置"));
            QCOMPARE(ps->checks.size(), 3);
            for (QCheckBox* c : ps->checks) QVERIFY(c->isChecked());
            // btnNone unchecks every report; printing with none checked is refused with a message
            // and the dialog stays open.
            ps->findChild<QPushButton*>("btnNone")->click();
            prompt.expect("请选择要打印的报表!");
            ps->findChild<QPushButton*>("btnPrint")->click();
            QVERIFY(ps->isVisible()); // stays open
            ps->checks[0]->setChecked(true);
            ps->checks[1]->setChecked(true);
            // Only the second report gets three copies; the first keeps 1.
            ps->copies[1]->setValue(3);
            ps->findChild<QPushButton*>("btnPrint")->click();
        });
        w.act_Audit->trigger();
        QVERIFY(script.done());
        // Reports print in the order of their checkboxes: the first once, the second three times.
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed[0].second, 1);
        QCOMPARE(printed[1].second, 3);
        const QString order = printed[0].first.join('|');
        // The capital total matches 80 + 120 + 100 = 300 from the sale prices of the three entered
        // goods.
        for (const char* shown : {"车主姓名：王先生", "车牌号：粤A12345", "更换刹车片工时", "四轮定位", "刹车片",
                                  "合计金额（大写）：叁佰元整", "客户签字"})
            QVERIFY2(order.contains(QString::fromUtf8(shown)), qPrintable(order));
        // "#错误" must not appear in any printed text.
        QVERIFY2(!order.contains("#错误"), qPrintable(order));
        QVERIFY(printed[1].first.join('|').contains("配件明细"));
        // The second report lists parts, not repair items.
        QVERIFY(!printed[1].first.join('|').contains("四轮定位"));
        PrintHooks::restoreDefaults();
        QVERIFY(prompt.allAnswered());
    }

private:
    // --- the quote pickers over the three sets, and the charge selector
    // Member c1's estimate: 2 hours of work, one part, a charge of 60.
    static QString estimate(ScriptedPrompt& prompt)
    {
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('svc','X01','更换刹车片工时','u1',0,80)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('g1','P01','刹车片','u1',1,100)");
        DM->ExecSQL("INSERT INTO Bs_ChargeInfo(FChargeID,FChargeCode,FChargeName) VALUES('ch1','F01','拖车费')");
        DM->ExecSQL("INSERT INTO Bs_ChargeInfo(FChargeID,FChargeCode,FChargeName) VALUES('ch2','F02','洗车费')");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum) VALUES('c1','K001','王先生','粤A12345')");
        // Rereads the lookup named qryCharge after ch1 and ch2 were inserted; the charge selector
        // later picks them as rows 0 and 1.
        DM->reopenLookup("qryCharge");
        DM->AllowNegativeStock = true;
        BillSession bill(RepairKinds::prize());
        bill.load();
        bill.add();
        bill.setHeader("FClientID", "c1");
        // The car number comes from member c1 through RepairKinds::copyCar rather than a setHeader
        // call; the estimate picker later shows it.
        RepairKinds::copyCar(bill);
        bill.enterCode(RepairKinds::Items, 0, "FGoodsCode", "X01");
        // Two units of X01: the picker's "未结工时" footer reads "2" before anything is carried over.
        bill.lines(RepairKinds::Items).setValue(0, "FAmount", 2);
        bill.enterCode(RepairKinds::Parts, 0, "FGoodsCode", "P01");
        bill.enterCode(RepairKinds::Charges, 0, "FChargeCode", "F01");
        // The charge of 60 is later found unchanged on the carried line.
        bill.lines(RepairKinds::Charges).setValue(0, "FAllMoney", 60);
        prompt.expect("信息保存成功!");
        return bill.save() ? bill.billID() : QString();
    }

    // Counts lines that are not blank, so a set holding only its entry row counts 0.
    static int filled(const BillLineSet& lines)
    {
        int n = 0;
        for (int r = 0; r < lines.lineCount(); ++r) n += lines.isBlank(r) ? 0 : 1;
        return n;
    }

private slots:
    // "引单" in the repair order: the estimate over its three sets; a line at a time by a
    // double click (a duplicate refused per set), "选中" the rest; a quoted estimate has
    // nothing left for the next order.
    void estimatePickerCarriesThreeSets()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        const QString prize = estimate(prompt);
        QVERIFY(!prize.isEmpty());
        TfrmServiceMain w;
        w.show();
        // A new order for member c1; the estimate picker opened by act_Quote works from this
        // header.
        w.act_Add->trigger();
        w.session().setHeader("FClientID", "c1");
        w.showHeader();

        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* p = qobject_cast<TfrmPrizeBuy*>(dlg);
            QVERIFY(p);
            // Runs on leaving this step; act_Quote closes the picker itself, so a second close is
            // harmless.
            auto closing = qScopeGuard([p] { p->close(); }); // a failed check must not leave it open
            QCOMPARE(p->windowTitle(), QString("选择估算单"));
            QCOMPARE(p->pcLines->count(), 3);
            QCOMPARE(p->pcLines->tabText(0), QString("维修项目"));
            QCOMPARE(p->pcLines->tabText(1), QString("配件明细"));
            QCOMPARE(p->pcLines->tabText(2), QString("费用明细"));
            QCOMPARE(p->DBGridEh1->rowCount(), 1);
            QCOMPARE(p->DBGridEh1->gridModel()->index(0, p->DBGridEh1->columnOf("车牌号码")).data().toString(), QString("粤A12345"));
            for (int i = 0; i < 3; ++i) QCOMPARE(p->lineGrid(i)->rowCount(), 1);
            QCOMPARE(p->lineGrid(0)->gridModel()->index(0, p->lineGrid(0)->columnOf("项目名称")).data().toString(),
                     QString("更换刹车片工时"));
            QCOMPARE(p->lineGrid(0)->footerText(p->lineGrid(0)->columnOf("未结工时")), QString("2"));
            QCOMPARE(p->lineGrid(2)->gridModel()->index(0, p->lineGrid(2)->columnOf("费用名称")).data().toString(), QString("拖车费"));
            // Emitting the grid's signal stands for a double click on the part row: only that line
            // is copied into the order.
            emit p->lineGrid(1)->rowDoubleClicked(0); // the part alone
            QCOMPARE(filled(w.session().lines(RepairKinds::Parts)), 1);
            QCOMPARE(filled(w.session().lines(RepairKinds::Items)), 0);
            prompt.expect("该配件已选择，不允许重复选择！");
            // The same part again is refused with the expected message and the picker stays open.
            emit p->lineGrid(1)->rowDoubleClicked(0);
            QVERIFY(p->isVisible());
            // Copies the remaining item and charge; the part already taken is not added twice, as
            // the count of 1 below shows.
            p->act_Quote->trigger(); // the rest of the estimate, then closed
        });
        w.act_Quote->trigger();
        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        BillSession& bill = w.session();
        QCOMPARE(filled(bill.lines(RepairKinds::Items)), 1);
        QCOMPARE(filled(bill.lines(RepairKinds::Parts)), 1);
        QCOMPARE(filled(bill.lines(RepairKinds::Charges)), 1);
        QCOMPARE(bill.lines(RepairKinds::Items).value(0, "FAmount").toDouble(), 2.0);
        QCOMPARE(bill.lines(RepairKinds::Charges).value(0, "FAllMoney").toDouble(), 60.0);
        // The carried charge keeps the estimate's key in FPrizeBillID.
        QCOMPARE(bill.lines(RepairKinds::Charges).value(0, "FPrizeBillID").toString(), prize);
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        QVERIFY(!bill.isEditing());

        // Everything is carried over: a line is refused, "选中" adds nothing and closes.
        w.act_Add->trigger();
        bill.setHeader("FClientID", "c1");
        ModalScript again;
        again.then([&](QWidget* dlg) {
            auto* p = qobject_cast<TfrmPrizeBuy*>(dlg);
            QVERIFY(p);
            auto closing = qScopeGuard([p] { p->close(); });
            // All 2 hours were carried by the saved order, so nothing is left open.
            QCOMPARE(p->lineGrid(0)->footerText(p->lineGrid(0)->columnOf("未结工时")), QString("0"));
            prompt.expect("该项目已经维修完毕！");
            emit p->lineGrid(0)->rowDoubleClicked(0);
            p->act_Quote->trigger();
        });
        w.act_Quote->trigger();
        QVERIFY(again.done());
        // "选中" on a fully carried estimate adds nothing to any of the three sets.
        for (int s = 0; s < 3; ++s) QCOMPARE(filled(bill.lines(s)), 0);
        QVERIFY(prompt.allAnswered());
    }

    // The settlement's pickers: type A shows what is still open of the repair order, type B
    // the whole lines of the type A settlement.
    void settlementPickersByType()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        estimate(prompt);
        // A repair order with 3 hours of X01, the source for a type A settlement.
        BillSession order(RepairKinds::service());
        order.load();
        order.add();
        order.setHeader("FClientID", "c1");
        order.enterCode(RepairKinds::Items, 0, "FGoodsCode", "X01");
        order.lines(RepairKinds::Items).setValue(0, "FAmount", 3);
        prompt.expect("信息保存成功!");
        QVERIFY(order.save());

        TfrmFootMain w;
        w.show();
        BillSession& bill = w.session();
        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* p = qobject_cast<TfrmSelService*>(dlg);
            QVERIFY(p);
            auto closing = qScopeGuard([p] { p->close(); });
            QCOMPARE(p->pcLines->count(), 3);
            // Type A shows the order's one open item; the order has no parts, so that tab is
            // empty.
            QCOMPARE(p->lineGrid(0)->rowCount(), 1);
            QCOMPARE(p->lineGrid(1)->rowCount(), 0);
            emit p->lineGrid(0)->rowDoubleClicked(0);
            p->close();
        });
        w.act_Add->trigger();
        bill.setHeader("FClientID", "c1");
        w.act_Quote->trigger();
        QVERIFY(script.done());
        bill.lines(RepairKinds::Items).setValue(0, "FAmount", 1); // one of the three hours
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        // Kept to check that the type B settlement later quotes this settlement A.
        const QString settleA = bill.billID();

        ModalScript open;
        open.then([&](QWidget* dlg) {
            auto* p = qobject_cast<TfrmSelService*>(dlg);
            QVERIFY(p);
            auto closing = qScopeGuard([p] { p->close(); });
            // 3 hours on the order minus 1 settled leaves 2 open.
            QCOMPARE(p->lineGrid(0)->gridModel()->index(0, p->lineGrid(0)->columnOf("未结工时")).data().toDouble(), 2.0);
            p->act_Quote->trigger();
        });
        w.act_Add->trigger();
        bill.setHeader("FClientID", "c1");
        w.act_Quote->trigger();
        QVERIFY(open.done());
        QCOMPARE(bill.lines(RepairKinds::Items).value(0, "FAmount").toDouble(), 2.0);
        // Cancel discards this second settlement, so its 2 hours are never stored.
        w.act_Cancel->trigger();

        ModalScript typeB;
        typeB.then([&](QWidget* dlg) {
            auto* p = qobject_cast<TfrmSelFoot*>(dlg);
            QVERIFY(p);
            auto closing = qScopeGuard([p] { p->close(); });
            QCOMPARE(p->windowTitle(), QString("选择结算单"));
            QCOMPARE(p->DBGridEh1->columns().at(2).caption, QString("单据类型"));
            QCOMPARE(p->DBGridEh1->rowCount(), 1);
            // The settlement A line holds the 1 hour that was saved.
            QCOMPARE(p->lineGrid(0)->gridModel()->index(0, p->lineGrid(0)->columnOf("未结工时")).data().toDouble(), 1.0);
            p->act_Quote->trigger();
        });
        w.act_Add->trigger();
        bill.setHeader("FClientID", "c1");
        // With FBillType "B", act_Quote opens TfrmSelFoot over type A settlements instead of
        // TfrmSelService.
        bill.setHeader("FBillType", "B");
        w.act_Quote->trigger();
        QVERIFY(typeB.done());
        // The quoted line refers back to settlement A through FServiceBillID.
        QCOMPARE(bill.lines(RepairKinds::Items).value(0, "FServiceBillID").toString(), settleA);
        QVERIFY(prompt.allAnswered());
    }

    // F7 on the charges: the selector stays open and every pick adds a charge line; the
    // settlement stores the charge's name with it.
    void chargeSelectorPicksSeveral_data()
    {
        // The same steps run on the repair order window and on the settlement window.
        QTest::addColumn<bool>("foot");
        QTest::newRow("repair order") << false;
        QTest::newRow("settlement") << true;
    }
    void chargeSelectorPicksSeveral()
    {
        QFETCH(bool, foot);
        TestAccountSet set;
        ScriptedPrompt prompt;
        estimate(prompt);
        // Both windows derive from TfrmRepairBill, whose act_Add, pcLines, pickGoods and session
        // the steps use.
        std::unique_ptr<TfrmRepairBill> w;
        if (foot) w = std::make_unique<TfrmFootMain>();
        else w = std::make_unique<TfrmServiceMain>();
        w->show();
        w->act_Add->trigger();
        // With the charges tab current, pickGoods opens the charge selector.
        w->pcLines->setCurrentIndex(RepairKinds::Charges);
        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* sel = qobject_cast<TfrmSelCharge*>(dlg);
            QVERIFY(sel);
            auto closing = qScopeGuard([sel] { sel->close(); });
            sel->chooseRow(0);
            sel->chooseRow(1);
            QVERIFY(sel->isVisible());
        });
        w->pickGoods();
        QVERIFY(script.done());
        BillLineSet& charges = w->session().lines(RepairKinds::Charges);
        // The blank entry row stays after the two picked charges.
        QCOMPARE(charges.lineCount(), 3); // two charges and the entry row
        QCOMPARE(charges.value(0, "FChargeID").toString(), QString("ch1"));
        QCOMPARE(charges.value(1, "FChargeID").toString(), QString("ch2"));
        QVERIFY(charges.isBlank(2));
        // The current row moves to the entry row, ready for another entry.
        QCOMPARE(w->grids().at(RepairKinds::Charges)->currentSourceRow(), 2);
        // Only the settlement stores the charge's name on the line.
        if (foot) QCOMPARE(charges.value(1, "FChargeName").toString(), QString("洗车费"));
        // Outside the edit state the selector takes nothing.
        w->act_Cancel->trigger();
        QVERIFY(!w->chargeLines());
    }
};

// QTEST_MAIN creates the application and runs each private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRepairWindows)
#include "tst_repairwindows.moc"
