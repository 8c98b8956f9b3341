/*
 * Drives TfrmSellMain and TfrmSellAccountPay on a fresh TestAccountSet. Each test seeds data with
 * prepare(), queues the message-box texts it expects in a ScriptedPrompt, then triggers the
 * window's actions and checks the session's header, its lines and the database. A ModalScript
 * answers the bill picker when the quote action opens it. Each prompt must be expected before the
 * action that raises it, and allAnswered() confirms that every queued prompt came.
 */
#include "core/DataModule.h"
#include "frameworks/bill/BillHeaderPanel.h"
#include "frameworks/grid/DataGrid.h"
#include "sales/TfrmSelSellUnPayBill.h"
#include "sales/TfrmSellAccountPay.h"
#include "sales/TfrmSellMain.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The sales windows as a user drives them: the card number box, the receipt's "引单" with
// its check-box picker and "反选", "计算", and the boxes that lock once lines exist.
class TestSalesWindows : public QObject {
    Q_OBJECT

    static void prepare()
    {
        // Card code A100 resolves to client c1, which the card tests expect to find in the header.
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FEnable) VALUES('c1','A100','张三',0)");
        DM->ExecSQL("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('bk1','901','工商银行')");
        // Two unpaid bills of 100 each for c1, so the picker lists two rows; S1 is the one the
        // receipt takes and saves against.
        for (const char* id : {"S1", "S2"})
            DM->ExecSQL("INSERT INTO S_SellMain(FBillID,FBillCode,FBillDate,FClientID,FAllMoney) VALUES(?,?,'2026-01-10','c1',100)",
                        {QString(id), QString(id)});
    }

    // Finds the header's card box by its name, types the card and presses Return, which starts the
    // lookup. QVERIFY returns from this helper only: a missing box fails the test, but the caller
    // goes on.
    static void enterCard(TfrmAllBillParent& w, const QString& card)
    {
        auto* box = qobject_cast<QLineEdit*>(w.headerControl("TxtClientCode"));
        QVERIFY(box);
        box->setText(card);
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void cardNumberInTheSalesBill()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmSellMain w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("销售单"));
        QVERIFY(w.TxtDiscount);
        enterCard(w, "A100"); // browse state: nothing
        QVERIFY(w.session().header("FClientID").toString().isEmpty());
        // Add puts the bill into editing; only then does a card entry change the header.
        w.act_Add->trigger();
        // The unknown-card prompt appears during enterCard, so it is queued first.
        prompt.expect("会员不存在，请重新查询！");
        enterCard(w, "B999");
        auto* box = qobject_cast<QLineEdit*>(w.headerControl("TxtClientCode"));
        QCOMPARE(box->text(), QString("B999")); // kept for correction
        enterCard(w, "A100");
        QCOMPARE(w.session().header("FClientID").toString(), QString("c1"));
        // A found card fills FClientID and empties the box for the next entry.
        QVERIFY(box->text().isEmpty());
        QVERIFY(prompt.allAnswered());
    }

    void receiptTakesBillsThroughThePicker()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmSellAccountPay w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("收款单"));
        w.act_Add->trigger();
        auto* type = qobject_cast<QComboBox*>(w.headerControl("FPayType"));
        QVERIFY(type && type->isEnabled());
        prompt.expect("请先选择会员姓名！");
        // With no member yet, quoting is expected to raise only the member prompt, before any
        // picker.
        w.act_Quote->trigger();
        enterCard(w, "A100");

        ModalScript script;
        // Runs on the picker once it opens modally. It checks row 1, then 反选 inverts the checks so
        // that only row 0 stays checked, and OK takes that one bill.
        script.then([&](QWidget* dlg) {
            auto* sel = qobject_cast<TfrmSelSellUnPayBill*>(dlg);
            QVERIFY(sel);
            QCOMPARE(sel->windowTitle(), QString("选择收款单据"));
            QCOMPARE(sel->rowCount(), 2);
            sel->setSelected(1, true);
            sel->btnSelect->click(); // 反选: the first only
            QVERIFY(sel->isSelected(0));
            QVERIFY(!sel->isSelected(1));
            sel->btnOk->click();
        });
        w.act_Quote->trigger();
        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        // One bill taken gives one line, and its 100 becomes the header's FAllMoney.
        QCOMPARE(w.session().lines().lineCount(), 1);
        QCOMPARE(w.session().header("FAllMoney").toDouble(), 100.0);
        // With lines the type and the member are locked; the card number is refused.
        QVERIFY(!type->isEnabled());
        auto* member = w.headerControl("FClientID");
        auto* search = qobject_cast<QLineEdit*>(member);
        // The member control may be a search line edit or another widget; the check accepts
        // read-only for the first and disabled for the rest.
        QVERIFY(search ? search->isReadOnly() : !member->isEnabled());
        prompt.expect("已有收款明细，不能更改会员！");
        enterCard(w, "A100");

        w.session().lines().setValue(0, "FPayMent", 60);
        w.BtnAll->click();
        QCOMPARE(w.session().header("FAllMoney").toDouble(), 60.0);
        // A bank is set before saving; the save must report success and leave editing.
        w.session().setHeader("FBankID", "bk1");
        prompt.expect("信息保存成功!");
        w.act_Save->trigger();
        QVERIFY(!w.session().isEditing());
        // The saved 60 lands in bill S1's FPayMoney.
        QCOMPARE(DM->QueryValue("SELECT FPayMoney FROM S_SellMain WHERE FBillID='S1'").toDouble(), 60.0);

        // Deleting the last line frees the type again.
        w.act_Edit->trigger();
        // Answering Yes to the confirmation lets the line be removed.
        prompt.expect("是否删除明细记录?", Prompt::Yes);
        w.DBGridEh1->setCurrentSourceRow(0);
        w.act_DelList->trigger();
        QVERIFY(type->isEnabled());
        QVERIFY(prompt.allAnswered());
        // Closing an edited, unsaved bill asks first; Yes lets the close go ahead.
        prompt.expect("单据未保存,是否退出?", Prompt::Yes);
        w.close();
    }
};

QTEST_MAIN(TestSalesWindows)
#include "tst_saleswindows.moc"
