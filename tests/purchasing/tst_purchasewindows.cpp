/*
 * Drives the purchase and purchase-return bill windows directly, widget by widget, and checks both
 * the window session and the stored tables. Each test starts with a TestAccountSet, fills it with
 * units, two warehouses, two providers and two goods through prepare, and creates a
 * ScriptedPrompt. Every message box a step will raise is announced to the prompt before the action
 * is triggered. Two small dialogs registered in WindowRegistry answer the provider and goods
 * choosers as soon as they are shown. ModalScript callbacks inspect and close the windows opened
 * modally: TfrmSelBuy, TfrmUnStockAmount and the bill opened by OpenBill.
 */
#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/BillCellDelegate.h"
#include "frameworks/bill/TfrmUnStockAmount.h"
#include "frameworks/BillOpener.h"
#include "frameworks/export/ExportGridsToExcel.h"
#include "frameworks/grid/DataGrid.h"
#include "printing/DefaultTemplates.h"
#include "printing/PrintMenu.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFunctions.h"
#include "printing/ReportPrinting.h"
#include "core/MoneyToUpper.h"
#include "purchasing/TfrmBuyMain.h"
#include "purchasing/TfrmBuyReturnMain.h"
#include "purchasing/TfrmSelBuy.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// Stand-ins for the selection dialogs: the provider dialog hands back a key through SelID,
// the goods dialog writes two goods into the calling bill through its caller key.
class FakeProviderSelector : public QDialog {
public:
    using QDialog::QDialog;
    // Copies chosen into DM->SelID, where the bill reads the key. Accept is queued, so it runs
    // from the dialog's own event loop once showing is over.
    void showEvent(QShowEvent*) override
    {
        DM->SelID = chosen;
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
    // Static, so the test sets it before the double-click. An empty value makes the bill empty the
    // provider field.
    static inline QString chosen;
};

// The bill hands over its key through setCallerKey; showEvent uses that key to find the bill to
// fill.
class FakeGoodsSelector : public QDialog, public ServesCaller {
public:
    using QDialog::QDialog;
    void setCallerKey(const QString& key) override { callerKey = key; }
    void showEvent(QShowEvent*) override
    {
        if (TakesLines* bill = BillLineTargets::find(callerKey))
            for (const char* id : {"g2", "g1"})
                bill->takeGoods(DM->OpenSQL("SELECT * FROM Bs_GoodsInfo WHERE FGoodsID=?", {QString::fromLatin1(id)}).first());
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
    // Static, so the test can read the key after the dialog is gone; it is expected to be
    // "frmBuyMain".
    static inline QString callerKey;
};

// The purchase windows driven as a user drives them: toolbar, header boxes, typing codes
// into the line grid, the return's "引单" with TfrmSelBuy, the negative-stock detail window.
class TestPurchaseWindows : public QObject {
    Q_OBJECT

    void prepare()
    {
        // g1 has code 0001, barcode 6901 and buy price 100. g2 has code 0002, barcode 6902 and buy
        // price 30. Both are stored in s1, and p1 is 星光汽配 while p2 is 远东油品.
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s2','二号库')");
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','001','星光汽配')");
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p2','002','远东油品')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                    " VALUES('g1','0001','6901','全合成机油','u1','s1',1,100)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                    " VALUES('g2','0002','6902','防冻液','u1','s1',1,30)");
    }

    // Key clicks sent to windowHandle reach only an active window, so the helper waits for
    // exposure and then activation.
    static void show(QWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // Yields nullptr when the header control for the field is not a combo box.
    static QComboBox* box(TfrmAllBillParent& w, const char* field)
    {
        return qobject_cast<QComboBox*>(w.headerControl(QString::fromLatin1(field)));
    }

    // Picks a row of a header drop-down by typing its text, as the user does.
    static void choose(TfrmAllBillParent& w, const char* field, const QString& text)
    {
        // The box must be editable, because its line edit receives the text.
        QLineEdit* edit = box(w, field)->lineEdit();
        edit->setText(text); // Chinese text arrives from an input method, not as key clicks
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Types `text` into the cell (row, caption) of the line grid and presses Enter.
    static void typeIntoCell(TfrmAllBillParent& w, int row, const QString& caption, const QString& text)
    {
        ::typeIntoCell(w.DBGridEh1, row, caption, text);
    }

    // The caption of the column holding the current index, which shows where Enter moved.
    static QString column(TfrmAllBillParent& w) { return w.DBGridEh1->columns().at(w.DBGridEh1->view()->currentIndex().column()).caption; }

    // A stored purchase of p1: 2 of g1 at 100 and 3 of g2 at 30.
    QString storePurchase(ScriptedPrompt& prompt)
    {
        // Provider p1 with 2 × g1 at 100 = 200 and 3 × g2 at 30 = 90, so 290 in all. The second
        // line is found by barcode. The window is destroyed when the function returns, and the
        // bill ID outlives it.
        TfrmBuyMain w;
        show(w);
        w.act_Add->trigger();
        choose(w, "FProviderID", "星光汽配");
        typeIntoCell(w, 0, "商品编号", "0001");
        typeIntoCell(w, 0, "数量", "2");
        typeIntoCell(w, 1, "条形码", "6902");
        typeIntoCell(w, 1, "数量", "3");
        // The prompt is primed before Save, because the success message appears during the
        // trigger.
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        return w.session().billID();
    }

private slots:
    void addTypeCodesAndSave()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmBuyMain w;
        show(w);
        QCOMPARE(w.windowTitle(), QString("采购单"));
        QVERIFY(w.act_Add->isEnabled());
        QVERIFY(!w.act_Save->isEnabled());
        // Edit is either hidden or enabled.
        QVERIFY(!w.act_Edit->isVisible() || w.act_Edit->isEnabled()); // an empty month: Edit does nothing
        QVERIFY(!w.act_Quote->isVisible());

        w.act_Add->trigger();
        // Add assigns the bill ID at once, and the code box shows the same text.
        const QString id = w.session().billID();
        QVERIFY(!id.isEmpty());
        QCOMPARE(w.cxBillCode->text(), id);
        // While editing, each of these navigation, output and record actions is off.
        for (QAction* a : {w.act_Add, w.act_Edit, w.act_Del, w.act_Prior, w.act_Next, w.act_Refresh, w.act_Export, w.act_Print})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        for (QAction* a : {w.act_DelList, w.act_Cancel, w.act_Save}) QVERIFY2(a->isEnabled(), qPrintable(a->text()));

        choose(w, "FProviderID", "星光汽配");
        QCOMPARE(w.session().header("FProviderID").toString(), QString("p1"));
        // The discount typed in the header goes into the next goods line as FDiscount (90 below).
        w.TxtDiscount->setText("90");

        // Enter on an empty code cell only moves on; a code fills the line and adds a blank one.
        QTableView* v = w.DBGridEh1->view();
        v->setCurrentIndex(w.DBGridEh1->gridModel()->index(0, w.DBGridEh1->columnOf("商品编号")));
        QTest::keyClick(v, Qt::Key_Return);
        // Enter on the empty code cell moves to 商品名称 without adding a line.
        QCOMPARE(column(w), QString("商品名称"));
        QCOMPARE(w.session().lines().lineCount(), 1);
        typeIntoCell(w, 0, "商品编号", "0001");
        BillLineSet& lines = w.session().lines();
        QCOMPARE(lines.value(0, "FGoodsID").toString(), QString("g1"));
        // A new line starts at quantity 1 with the goods' FBuyPrice, here 100.
        QCOMPARE(lines.value(0, "FAmount").toDouble(), 1.0);
        QCOMPARE(lines.value(0, "FPrice").toDouble(), 100.0);
        QCOMPARE(lines.value(0, "FDiscount").toDouble(), 90.0);
        QCOMPARE(lines.lineCount(), 2);
        QCOMPARE(w.DBGridEh1->currentSourceRow(), 1); // on the new blank line
        QCOMPARE(w.DBGridEh1->gridModel()->displayText(0, w.DBGridEh1->columnOf("商品名称")), QString("全合成机油"));

        // Typed quantity and price recompute the money; Enter elsewhere moves to the next column.
        typeIntoCell(w, 0, "数量", "3");
        QCOMPARE(column(w), QString("单价"));
        typeIntoCell(w, 0, "单价", "110");
        // 3 × 110 = 330, at 90 percent gives 297.
        QCOMPARE(lines.value(0, "FAllMoney").toDouble(), 297.0);
        QCOMPARE(w.DBGridEh1->footerText(w.DBGridEh1->columnOf("数量")), QString("3"));

        // An unknown code: the message, the line stays as typed.
        prompt.expect("查找不到相应的条形码,请到商品资料添加！");
        // Unknown barcode: the message appears, FBarCode keeps "999" and the line still counts as
        // blank.
        typeIntoCell(w, 1, "条形码", "999");
        QCOMPARE(lines.value(1, "FBarCode").toString(), QString("999"));
        QVERIFY(lines.isBlank(1));

        // The warehouse column edits the key through a drop-down of warehouses.
        QTableView* view = w.DBGridEh1->view();
        const QModelIndex stock = w.DBGridEh1->gridModel()->index(0, w.DBGridEh1->columnOf("存放仓库"));
        view->setCurrentIndex(stock);
        // Editing the warehouse cell opens a combo box in the viewport. Only a visible one is
        // taken, and choosing 二号库 stores key s2.
        view->edit(stock);
        QComboBox* combo = nullptr;
        for (QComboBox* c : view->viewport()->findChildren<QComboBox*>())
            if (c->isVisible()) combo = c;
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText("二号库"));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(lines.value(0, "FStockID").toString(), QString("s2"));

        prompt.expect("信息保存成功!");
        // After the save only the filled line is stored, and 3 of g1 land in warehouse s2.
        w.act_Save->trigger();
        QVERIFY(prompt.allAnswered());
        QVERIFY(!w.session().isEditing());
        QVERIFY(w.act_Add->isEnabled() && !w.act_Save->isEnabled());
        QCOMPARE(w.session().billID(), id);
        QCOMPARE(DM->QueryValue("SELECT FProviderID FROM B_BuyMain WHERE FBillID=?", {id}), QString("p1"));
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyList WHERE FBillID=?", {id}), QString("1"));
        QCOMPARE(DM->QueryValue("SELECT FAmount FROM C_StockMain WHERE FGoodsID='g1' AND FStockID='s2'").toDouble(), 3.0);
        // Once saved, the grid no longer accepts edits.
        QCOMPARE(w.DBGridEh1->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void refusedSaveFocusesTheField()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString stored = storePurchase(prompt);
        const QString storedCode = DM->QueryValue("SELECT FBillCode FROM B_BuyMain WHERE FBillID=?", {stored});
        TfrmBuyMain w;
        show(w);
        w.act_Add->trigger();
        auto* date = qobject_cast<QDateEdit*>(w.headerControl("FBillDate"));
        QVERIFY(date);
        // A new bill takes the server date.
        QCOMPARE(date->date().toString(Qt::ISODate), DM->GetServerDate());
        struct Step { std::function<void()> change; QString message; QString control; };
        // Each step clears the previous error and provokes the next. The first has no provider.
        // The second clears the code and types a space, giving an empty code. The third types the
        // stored code and sets the minimum date, which the window reports as an empty date. The
        // fourth sets today, so the code is a duplicate. The fifth uses a new code with no lines,
        // after which focus goes to the provider box.
        const QList<Step> steps = {
            {[] {}, "供货商不能为空!", "cxProviderName"},
            {[&] { choose(w, "FProviderID", "远东油品"); w.cxBillCode->clear(); QTest::keyClicks(w.cxBillCode, " "); },
             "单号不能为空!", "cxBillCode"},
            {[&] { w.cxBillCode->selectAll(); QTest::keyClicks(w.cxBillCode, storedCode); date->setDate(date->minimumDate()); },
             "收货日期不能为空!", "cxBillDate"},
            {[&] { date->setDate(QDate::currentDate()); }, "单号不能重复，请重新输入!", "cxBillCode"},
            {[&] { w.cxBillCode->selectAll(); QTest::keyClicks(w.cxBillCode, "CG-9"); w.DBGridEh1->setFocus(); },
             "明细不能为空!", "cxProviderName"},
        };
        for (const Step& s : steps) {
            s.change();
            prompt.expect(s.message);
            w.act_Save->trigger();
            QVERIFY2(w.session().isEditing(), qPrintable(s.message));
            QWidget* focus = QApplication::focusWidget();
            // Focus may be on a child of the named control, such as a combo box's line edit, so
            // the parent's name is accepted too.
            QVERIFY2(focus && (focus->objectName() == s.control || focus->parentWidget()->objectName() == s.control),
                     qPrintable(s.message + " " + (focus ? focus->objectName() : QString())));
        }
        QVERIFY(prompt.allAnswered());
    }

    void pickersWriteIntoTheBill()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmBuyMain w;
        show(w);
        // Without a goods selector F7 does nothing.
        w.act_Add->trigger();
        // No goods selector is registered yet, so F7 adds nothing.
        QTest::keyClick(w.windowHandle(), Qt::Key_F7);
        QCOMPARE(w.session().lines().lineCount(), 1);
        w.act_Cancel->trigger();

        WindowRegistry::add({"TfrmSelProvider", "frmSelProvider", [](QWidget* o) { return new FakeProviderSelector(o); }});
        WindowRegistry::add({"TfrmSelGoods", "frmSelGoods", [](QWidget* o) { return new FakeGoodsSelector(o); }});
        QLineEdit* provider = box(w, "FProviderID")->lineEdit();
        FakeProviderSelector::chosen = "p2";
        // In browse state the double-click opens nothing, and the provider stays null.
        QTest::mouseDClick(provider, Qt::LeftButton); // browse state: nothing
        QVERIFY(w.session().header("FProviderID").isNull());

        w.act_Add->trigger();
        QTest::mouseDClick(provider, Qt::LeftButton);
        QCOMPARE(w.session().header("FProviderID").toString(), QString("p2"));
        QCOMPARE(provider->text(), QString("远东油品"));
        // With an empty choice the bill empties the provider field.
        FakeProviderSelector::chosen.clear(); // closed without a choice: the field is emptied
        QTest::mouseDClick(provider, Qt::LeftButton);
        QCOMPARE(w.session().header("FProviderID").toString(), QString());

        w.TxtDiscount->setText("95");
        // Shown again so the window is active for F7.
        show(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_F7);
        QCOMPARE(FakeGoodsSelector::callerKey, QString("frmBuyMain"));
        BillLineSet& lines = w.session().lines();
        QCOMPARE(lines.lineCount(), 3);
        QCOMPARE(lines.value(0, "FGoodsID").toString(), QString("g2"));
        QCOMPARE(lines.value(0, "FPrice").toDouble(), 30.0);
        QCOMPARE(lines.value(0, "FDiscount").toDouble(), 95.0);
        QCOMPARE(lines.value(1, "FGoodsID").toString(), QString("g1"));
        QVERIFY(lines.isBlank(2));
        QCOMPARE(w.DBGridEh1->currentSourceRow(), 2);

        // The button in the goods name cell of the current line does the same.
        show(w);
        QTableView* v = w.DBGridEh1->view();
        const QRect cell = v->visualRect(w.DBGridEh1->gridModel()->index(2, w.DBGridEh1->columnOf("商品名称")));
        // BillCellDelegate::buttonRect places the button within the cell rectangle. Clicking it on
        // the current row 2 adds the same two goods, giving 5 lines.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, BillCellDelegate::buttonRect(cell).center());
        QCOMPARE(lines.lineCount(), 5);

        // Lines keep their order on a title click; the money is red.
        const int code = w.DBGridEh1->columnOf("商品编号");
        // A click 5 px inside the code column's header section. No sort marker appears, and row 0
        // still shows 0002.
        QTest::mouseClick(v->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(v->horizontalHeader()->sectionViewportPosition(code) + 5, 5));
        QCOMPARE(w.DBGridEh1->marker(code), SortMarker::None);
        QCOMPARE(w.DBGridEh1->gridModel()->displayText(0, code), QString("0002"));
        const QModelIndex money = w.DBGridEh1->gridModel()->index(0, w.DBGridEh1->columnOf("金额"));
        QCOMPARE(money.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    }

    void closingDuringAnEditAsks()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmBuyMain w;
        show(w);
        // In browse state the window closes without asking.
        w.close(); // browse state: no question
        QVERIFY(!w.isVisible());
        show(w);
        w.act_Add->trigger();
        typeIntoCell(w, 0, "商品编号", "0001");
        // Answering No keeps the window open and the typed bill intact.
        prompt.expect("单据未保存,是否退出?", Prompt::No);
        w.act_Close->trigger();
        QVERIFY(w.isVisible());
        QVERIFY(w.session().isEditing());
        QCOMPARE(w.session().lines().lineCount(), 2);
        QCOMPARE(prompt.shown.last().icon, Prompt::NoIcon);
        QCOMPARE(prompt.shown.last().caption, QString("系统信息"));
        prompt.expect("单据未保存,是否退出?", Prompt::Yes);
        // Escape goes through the same question, and Yes closes the window without storing
        // anything.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.session().isEditing());
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyMain"), QString("0"));
    }

    void toolbarFollowsStateEndsAndRights()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString first = storePurchase(prompt);
        // The second bill gets a later make time than the first, and the Prior/Next checks below
        // depend on that.
        QTest::qWait(1000); // a later make time
        storePurchase(prompt);

        TfrmBuyMain w;
        // The window opens on first, which is the older bill, so Prior is off and Next is on.
        w.setOpenBill(first);
        show(w);
        QCOMPARE(w.session().billID(), first);
        QVERIFY(!w.act_Prior->isEnabled());
        QVERIFY(w.act_Next->isEnabled());
        w.act_Next->trigger();
        QVERIFY(w.act_Prior->isEnabled());
        QVERIFY(!w.act_Next->isEnabled());
        QCOMPARE(w.session().lines().lineCount(), 2);

        // 输出 writes the lines to a workbook.
        QString exported;
        // The hook receives the path of the written workbook and returns true instead of opening
        // it.
        openExportedWorkbook = [&](const QString& path) { exported = path; return true; };
        w.act_Export->trigger();
        QVERIFY(waitForExports());
        QVERIFY(QFileInfo::exists(exported));

        // OpenBill opens the window on the bill asked for.
        QString opened;
        ModalScript script;
        // The callback receives the modally opened bill and closes it after reading its ID.
        script.then([&](QWidget* dlg) {
            auto* bill = qobject_cast<TfrmBuyMain*>(dlg);
            QVERIFY(bill);
            opened = bill->session().billID();
            bill->close();
        });
        OpenBill("采购进货", first, &w);
        QCOMPARE(opened, first);

        // A role that may add and print but not delete.
        DM->ExecSQL("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName) VALUES('2','采购员')");
        // Looks up the Buy001 list IDs by function name and writes a right row for each: 增加 and 打印
        // granted, 删除 not granted.
        for (const auto& [function, granted] : QList<QPair<QString, bool>>{{"增加", true}, {"打印", true}, {"删除", false}}) {
            const QString listID = DM->QueryValue("SELECT FListID FROM Sys_ModuleList WHERE FModuleID='Buy001' AND FListName=?", {function});
            QVERIFY2(!listID.isEmpty(), qPrintable(function));
            DM->ExecSQL("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) VALUES('2','Buy001',?,?)",
                        {listID.toInt(), granted ? 1 : 0});
        }
        DM->CurRoleID = "2";
        TfrmBuyMain limited;
        show(limited);
        QVERIFY(limited.act_Add->isEnabled());
        QVERIFY(limited.act_Print->isEnabled());
        QVERIFY(!limited.act_Del->isEnabled());
        // 修改 has no right row, and the window keeps it disabled.
        QVERIFY(!limited.act_Edit->isEnabled());
        limited.act_Add->trigger();
        // Save and line deletion are enabled while adding, although neither has a right row.
        QVERIFY(limited.act_Save->isEnabled()); // saving goes with adding
        QVERIFY(limited.act_DelList->isEnabled());
        QVERIFY(!limited.act_Add->isEnabled());
        limited.act_Cancel->trigger();
        QVERIFY(limited.act_Add->isEnabled() && !limited.act_Del->isEnabled());
    }

    void returnTakesOverPurchaseLines()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        const QString purchase = storePurchase(prompt);
        const QString purchaseCode = DM->QueryValue("SELECT FBillCode FROM B_BuyMain WHERE FBillID=?", {purchase});

        TfrmBuyReturnMain w;
        show(w);
        QVERIFY(w.act_Quote->isVisible());
        // 引单 is visible on the return window but enabled only while editing.
        QVERIFY(!w.act_Quote->isEnabled()); // only while editing
        w.act_Add->trigger();
        QVERIFY(w.act_Quote->isEnabled());
        prompt.expect("请先选择供应商!");
        // Without a provider only the message appears; no picker is opened.
        w.act_Quote->trigger(); // opens nothing: no modal script runs

        choose(w, "FProviderID", "远东油品");
        // Starting at −1 tells a script that never ran apart from an empty list, and done()
        // confirms that it ran.
        int listed = -1;
        ModalScript other;
        other.then([&](QWidget* dlg) {
            auto* sel = qobject_cast<TfrmSelBuy*>(dlg);
            QVERIFY(sel);
            listed = sel->DBGridEh1->rowCount();
            sel->close();
        });
        w.act_Quote->trigger();
        QVERIFY(other.done());
        // p2 has no purchases, so the picker lists none.
        QCOMPARE(listed, 0); // only the provider's purchases

        choose(w, "FProviderID", "星光汽配");
        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* sel = qobject_cast<TfrmSelBuy*>(dlg);
            QVERIFY(sel);
            QCOMPARE(sel->windowTitle(), QString("选择采购进货单"));
            QCOMPARE(sel->DBGridEh1->rowCount(), 1);
            // A code matching nothing empties the list, and the last three characters of the real
            // code find the bill again.
            sel->TxtBillCode->setText("NO-SUCH");
            sel->btnQuery->click();
            QCOMPARE(sel->DBGridEh1->rowCount(), 0);
            sel->TxtBillCode->setText(purchaseCode.right(3));
            sel->btnQuery->click();
            QCOMPARE(sel->DBGridEh1->rowCount(), 1);
            // The lower grid shows the bill's two lines.
            QCOMPARE(sel->DBGridEh2->rowCount(), 2);
            emit sel->DBGridEh2->rowDoubleClicked(0);
            prompt.expect("该商品已选择，不允许重复选择！");
            // The same line again is refused with a message, and the picker stays open.
            emit sel->DBGridEh2->rowDoubleClicked(0);
            QVERIFY(sel->isVisible()); // a line at a time keeps it open
            // 引单 in the picker takes the remaining line and closes. g1 is not taken twice, so the
            // bill ends with g1, g2 and a blank line.
            sel->act_Quote->trigger(); // the rest of the bill, then closed
        });
        w.act_Quote->trigger();
        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);

        BillLineSet& lines = w.session().lines();
        QCOMPARE(lines.lineCount(), 3);
        QCOMPARE(lines.value(0, "FGoodsID").toString(), QString("g1"));
        QCOMPARE(lines.value(0, "FAmount").toDouble(), 2.0);
        QCOMPARE(lines.value(1, "FGoodsID").toString(), QString("g2"));
        // 3 × 30 = 90, carried over from the purchase.
        QCOMPARE(lines.value(1, "FAllMoney").toDouble(), 90.0);
        QCOMPARE(w.DBGridEh1->gridModel()->displayText(0, w.DBGridEh1->columnOf("采购单号")), purchaseCode);

        // A taken-over line keeps its goods: F7 and a typed code are refused.
        w.DBGridEh1->setCurrentSourceRow(0);
        show(w); // active again after the dialog
        // A line taken over from a purchase refuses F7 and a typed code; goods ID and code stay g1
        // and 0001.
        prompt.expect("引用单据记录,不能修改!");
        QTest::keyClick(w.windowHandle(), Qt::Key_F7);
        QVERIFY(prompt.allAnswered());
        prompt.expect("引用单据记录,不能修改!");
        typeIntoCell(w, 0, "商品编号", "0002");
        QCOMPARE(lines.value(0, "FGoodsID").toString(), QString("g1"));
        QCOMPARE(lines.value(0, "FGoodsCode").toString(), QString("0001"));

        // Returns 1 of g1, which the purchase line records as FReturnAmount 1.
        typeIntoCell(w, 0, "数量", "1");
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        QCOMPARE(DM->QueryValue("SELECT FReturnAmount FROM B_BuyList WHERE FBillID=? AND FGoodsID='g1'", {purchase}).toDouble(), 1.0);
        QVERIFY(prompt.allAnswered());
    }

    void negativeStockShowsTheDetail()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        storePurchase(prompt); // 2 of g1 in stock

        TfrmBuyReturnMain w;
        show(w);
        w.act_Add->trigger();
        choose(w, "FProviderID", "星光汽配");
        typeIntoCell(w, 0, "商品编号", "0001");
        // 5 to return against 2 in stock.
        typeIntoCell(w, 0, "数量", "5");

        QStringList footers;
        int rows = -1;
        QString caption;
        ModalScript script;
        script.then([&](QWidget* dlg) {
            auto* detail = qobject_cast<TfrmUnStockAmount*>(dlg);
            QVERIFY(detail);
            caption = detail->windowTitle();
            rows = detail->DBGridEh2->rowCount();
            for (int c = 0; c < detail->DBGridEh2->columnCount(); ++c) footers << detail->DBGridEh2->footerText(c);
            detail->btnExit->click();
        });
        // Yes opens TfrmUnStockAmount, which the script reads and closes.
        prompt.expect("操作中断，导致负库存，是否查看明细？", Prompt::Yes);
        w.act_Save->trigger();
        QVERIFY(script.done());
        QCOMPARE(caption, QString("导致负库存"));
        QCOMPARE(rows, 1);
        // One detail row. The last three footers match this case: the return's 5, the 2 in stock
        // and 5 − 2 = 3.
        QCOMPARE(footers, (QStringList{"合计", "1", "", "", "", "", "5", "2", "3"}));
        QVERIFY(w.session().isEditing());
        // The refused save stores nothing and leaves the bill in edit state.
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_ReturnMain"), QString("0"));

        // "允许负库存": the same return is saved.
        DM->AllowNegativeStock = true;
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        QCOMPARE(DM->QueryValue("SELECT FAmount FROM C_StockMain WHERE FGoodsID='g1' AND FStockID='s1'").toDouble(), -3.0);
    }

    void printsTheBillWithItsHeader()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // Registers MoneyToUpper so the report can print the total in words.
        ReportFunctions::registerSmallToBig(MoneyToUpper);
        const QString id = storePurchase(prompt); // 200 + 90
        DefaultTemplates::installAll(DM->AdoConn(), {QStringLiteral("frmBuyMain")}); // as a new account set has
        TfrmBuyMain w;
        w.setOpenBill(id);
        show(w);
        std::optional<PreparedReport> printed;
        // The preview hook keeps the prepared report instead of showing it.
        PrintHooks::preview() = [&](const ReportTemplate& tpl, const ReportData& data, const QString&, QWidget*) {
            printed = ReportEngine::prepare(tpl, data);
        };
        // Print opens pm_printview. The 采购单 item is looked up, the menu is hidden and the item is
        // triggered.
        w.act_Print->trigger();
        QAction* item = nullptr;
        for (QAction* a : w.pm_printview->actions())
            if (a->text() == QStringLiteral("采购单")) item = a;
        QVERIFY(item);
        w.pm_printview->hide();
        item->trigger();
        // The hooks are restored before the checks, so a failing check does not leave the capture
        // in place.
        PrintHooks::restoreDefaults();
        QVERIFY(printed);
        const QString texts = printed->pages.first().texts().join('|');
        QVERIFY2(texts.contains("供应商：星光汽配"), qPrintable(texts));
        QVERIFY2(texts.contains("单号：" + DM->QueryValue("SELECT FBillCode FROM B_BuyMain WHERE FBillID=?", {id})), qPrintable(texts));
        QVERIFY2(texts.contains("全合成机油") && texts.contains("防冻液"), qPrintable(texts));
        // 200 + 90 = 290, printed in words.
        QVERIFY2(texts.contains("合计金额（大写）：" + MoneyToUpper(290)), qPrintable(texts));
    }

    // A database error inside an action is shown; the window and the bill being typed stay,
    // and the bill saves once the database is back.
    void databaseErrorKeepsTheBill()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmBuyMain w;
        show(w);
        w.act_Add->trigger();
        choose(w, "FProviderID", "星光汽配");
        typeIntoCell(w, 0, "商品编号", "0001");
        typeIntoCell(w, 0, "数量", "4");
        // With the main table renamed, the save fails. The message starts with 数据库操作失败 under the
        // caption 错误框, and the typed bill stays in the window.
        DM->AdoConn().exec("ALTER TABLE B_BuyMain RENAME TO B_BuyMainAway");
        prompt.expectStart("数据库操作失败");
        w.act_Save->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.last().caption, QString("错误框"));
        QVERIFY(w.isVisible());
        QVERIFY(w.session().isEditing());
        QCOMPARE(w.session().lines().value(0, "FAmount").toDouble(), 4.0);
        QCOMPARE(w.session().header("FProviderID").toString(), QString("p1"));
        // Renaming the table back lets the same bill save, with 4 of g1 in stock.
        DM->AdoConn().exec("ALTER TABLE B_BuyMainAway RENAME TO B_BuyMain");
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyList"), QString("1"));
        QCOMPARE(DM->QueryValue("SELECT FAmount FROM C_StockMain WHERE FGoodsID='g1'").toDouble(), 4.0);
    }

    // Around a goods selector the provider box and the bill agree: what the box shows is
    // what the bill holds.
    void choosingGoodsKeepsTheHeaderTrue()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        WindowRegistry::add({"TfrmSelGoods", "frmSelGoods", [](QWidget* o) { return new FakeGoodsSelector(o); }});
        TfrmBuyMain w;
        show(w);
        w.act_Add->trigger();
        QLineEdit* provider = box(w, "FProviderID")->lineEdit();
        provider->setText("远东油品"); // typed, the box not left yet
        // pickGoods takes the typed name into the bill first, so the header becomes p2.
        w.pickGoods();
        QCOMPARE(w.session().header("FProviderID").toString(), QString("p2"));
        QCOMPARE(provider->text(), QString("远东油品"));
        // An unknown name is not taken. The header stays p2 and the box shows 远东油品 again.
        provider->setText("没有这家");
        w.pickGoods();
        QCOMPARE(w.session().header("FProviderID").toString(), QString("p2"));
        QCOMPARE(provider->text(), QString("远东油品"));
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        QVERIFY(!w.session().isEditing());
    }

    // A goods item added at another workstation is typed into an open purchase by its code.
    void goodsFromAnotherWorkstation()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmBuyMain w;
        show(w);
        w.act_Add->trigger();
        // A second connection inserts g7 after the window opened, and the barcode lookup below
        // still finds it, with name and unit.
        auto other = set.connect();
        other->exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                    " VALUES('g7','0007','6907','雨刮片','u1','s1',1,25)");
        typeIntoCell(w, 0, "条形码", "6907");
        QCOMPARE(w.session().lines().value(0, "FGoodsID").toString(), QString("g7"));
        QCOMPARE(w.DBGridEh1->gridModel()->displayText(0, w.DBGridEh1->columnOf("商品名称")), QString("雨刮片"));
        QCOMPARE(w.DBGridEh1->gridModel()->displayText(0, w.DBGridEh1->columnOf("单位")), QString("桶"));
        // Letters do not go into a number column.
        typeIntoCell(w, 0, "数量", "x3");
        QCOMPARE(w.session().lines().value(0, "FAmount").toDouble(), 3.0);
    }
};

QTEST_MAIN(TestPurchaseWindows)
#include "tst_purchasewindows.moc"
