#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/QueryFilterBar.h"
#include "masterdata/selection/TfrmSelEmployee.h"
#include "core/MoneyToUpper.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportFunctions.h"
#include "printing/ReportPrinting.h"
#include "printing/TfrmPrintSet.h"
#include "repair/RepairKinds.h"
#include "repair/TfrmServiceMain.h"
#include "repair/TfrmServiceSend.h"
#include "repair/TfrmServiceSendSearch.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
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
        DM->reopenLookup("qryEmployee");
        DM->AllowNegativeStock = true;
        BillSession bill(RepairKinds::service());
        bill.load();
        bill.add();
        bill.setHeader("FClientID", "c1");
        bill.setHeader("FCarNum", "粤A12345");
        bill.enterCode(RepairKinds::Items, 0, "FGoodsCode", "X01");
        bill.enterCode(RepairKinds::Items, 1, "FGoodsCode", "X02");
        bill.enterCode(RepairKinds::Parts, 0, "FGoodsCode", "P01");
        prompt.expect("信息保存成功!");
        return bill.save() ? bill.billID() : QString();
    }

    static void setCell(DataGrid* grid, int row, const QString& caption, const QVariant& v)
    {
        const QModelIndex i = grid->gridModel()->index(row, grid->columnOf(caption));
        QVERIFY(grid->gridModel()->setData(i, v, Qt::EditRole));
    }

private slots:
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
        QCOMPARE(list.qryMain->rowCount(), 1); // this month's orders, run on show
        QCOMPARE(list.qryMain->value(0, "FType").toString(), QString("未派工"));
        QCOMPARE(list.qryMain->value(0, "FClientName").toString(), QString("王先生"));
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
            QCOMPARE(send->DBGridEh2->rowCount(), 1); // the entry row of the first item
            QTimer::singleShot(0, send, [&, send] { useEditor(send, prompt); });
        });
        script.then([&](QWidget* dlg) {
            auto* sel = qobject_cast<TfrmSelEmployee*>(dlg);
            QVERIFY(sel);
            sel->chooseRow(0);
            sel->chooseRow(1);
            QVERIFY(sel->isVisible()); // stays open for more picks
            sel->close();
        });
        list.act_Add->trigger();
        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        checkDispatched(list, id, prompt);
    }

private:
    // Two workers on the first item, a refused negative commission, then the save.
    static void useEditor(TfrmServiceSend* send, ScriptedPrompt& prompt)
    {
        auto finish = qScopeGuard([send] { send->close(); });
        {
            send->pickWorkers();                       // the selector
            QCOMPARE(send->DBGridEh2->rowCount(), 3);  // two workers and the entry row
            QCOMPARE(send->DBGridEh2->gridModel()->index(1, 0).data().toString(), QString("李师傅"));
            QCOMPARE(send->DBGridEh2->currentRow(), 2);
            setCell(send->DBGridEh2, 0, "分配工时", 1.5);
            setCell(send->DBGridEh2, 1, "分配工时", 0.5);
            setCell(send->DBGridEh2, 1, "分配提成", -5);
            // The second item shows only its own entry row.
            send->DBGridEh1->setCurrentSourceRow(1);
            QCOMPARE(send->DBGridEh2->rowCount(), 1);
            prompt.expect("分配工时或分配提成，不能小于零！");
            send->act_Save->trigger();
            QCOMPARE(DM->QueryValue("select count(*) from WX_SendList").toInt(), 0);
            send->DBGridEh1->setCurrentSourceRow(0);
            QCOMPARE(send->DBGridEh2->rowCount(), 3);
            setCell(send->DBGridEh2, 1, "分配提成", 20);
            prompt.expect("信息保存成功!");
            send->act_Save->trigger();
            QCOMPARE(send->DBGridEh1->currentSourceRow(), 0);
            QCOMPARE(send->DBGridEh2->rowCount(), 3); // the entry row is back
        }
    }

    static void checkDispatched(TfrmServiceSendSearch& list, const QString& id, ScriptedPrompt& prompt)
    {
        QCOMPARE(DM->QueryValue("select count(*) from WX_SendList where FWXBillID=? and FWXListID=1", {id}).toInt(), 2);
        QCOMPARE(DM->QueryValue("select sum(FAmount) from WX_SendList").toDouble(), 2.0);
        QCOMPARE(DM->QueryValue("select count(*) from WX_SendList where coalesce(FEmployeeID,'')=''").toInt(), 0);

        // Dispatched: gone from "未派工", listed under "已派工".
        QCOMPARE(list.qryMain->rowCount(), 0);
        list.filterBar->setText("cbStatus", "已派工");
        list.filterBar->btnQuery->click();
        QCOMPARE(list.qryMain->rowCount(), 1);
        QCOMPARE(list.qryMain->value(0, "FType").toString(), QString("已派工"));

        // A date left empty is refused.
        list.filterBar->dateFrom("dtDate")->setText("");
        prompt.expect("日期段不能为空！");
        list.filterBar->btnQuery->click();
        QVERIFY(prompt.allAnswered());
    }

private slots:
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
        w.act_Edit->trigger();
        QVERIFY(w.session().isEditing());
        LineGrid* items = w.grids().at(RepairKinds::Items);
        const int col = items->columnOf("结算方式");
        const QModelIndex cell = items->gridModel()->index(0, col);
        items->view()->setCurrentIndex(cell);
        items->view()->edit(cell);
        auto* combo = items->view()->viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->currentText(), QString("客付"));
        combo->setCurrentText("三包");
        items->commitOpenEditor();
        QCOMPARE(w.session().lines(RepairKinds::Items).value(0, "FType").toString(), QString("三包"));
        QCOMPARE(w.session().lines(RepairKinds::Items).value(0, "FAllMoney").toDouble(), 0.0);
    }

    void batchPrintWithCopies()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        prepare(prompt);
        DefaultTemplates::reset(DM->AdoConn(), "frmServiceMain");
        ReportFunctions::registerSmallToBig(MoneyToUpper);
        QList<QPair<QStringList, int>> printed;
        PrintHooks::print() = [&printed](const PreparedReport& r, int copies, bool) {
            QStringList texts;
            for (const PreparedPage& p : r.pages)
                for (const PreparedItem& it : p.items) texts << it.text;
            printed.append({texts, copies});
            return true;
        };
        TfrmServiceMain w;
        w.show();
        QCOMPARE(w.act_Audit->text(), QString("批打印"));
        QVERIFY(w.session().billCount() > 0);

        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* ps = qobject_cast<TfrmPrintSet*>(dlg);
            QVERIFY(ps);
            QCOMPARE(ps->windowTitle(), QString("打印设置"));
            QCOMPARE(ps->checks.size(), 3);
            for (QCheckBox* c : ps->checks) QVERIFY(c->isChecked());
            ps->findChild<QPushButton*>("btnNone")->click();
            prompt.expect("请选择要打印的报表!");
            ps->findChild<QPushButton*>("btnPrint")->click();
            QVERIFY(ps->isVisible()); // stays open
            ps->checks[0]->setChecked(true);
            ps->checks[1]->setChecked(true);
            ps->copies[1]->setValue(3);
            ps->findChild<QPushButton*>("btnPrint")->click();
        });
        w.act_Audit->trigger();
        QVERIFY(script.done());
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed[0].second, 1);
        QCOMPARE(printed[1].second, 3);
        const QString order = printed[0].first.join('|');
        for (const char* shown : {"车主姓名：王先生", "车牌号：粤A12345", "更换刹车片工时", "四轮定位", "刹车片",
                                  "合计金额（大写）：叁佰零零元零角", "客户签字"})
            QVERIFY2(order.contains(QString::fromUtf8(shown)), qPrintable(order));
        QVERIFY2(!order.contains("#错误"), qPrintable(order));
        QVERIFY(printed[1].first.join('|').contains("配件明细"));
        QVERIFY(!printed[1].first.join('|').contains("四轮定位"));
        PrintHooks::restoreDefaults();
        QVERIFY(prompt.allAnswered());
    }
};

QTEST_MAIN(TestRepairWindows)
#include "tst_repairwindows.moc"
