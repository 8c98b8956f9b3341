/*
 * Drives the front-counter windows with real widgets and key and mouse events. It covers member
 * lookup on the counter window, the sale window and its payment dialog, the top-up and count-card
 * dialogs, the top-up list, and printed or previewed receipts. Modal dialogs are answered by
 * ModalScript steps in the order they appear, and steps that close a dialog press its button
 * through later(). ScriptedPrompt answers messages, PrintHooks swaps print and preview for the
 * test and is reset afterwards, and each window's picture is saved to out. Most tests seed a fresh
 * TestAccountSet with prepare() and end by checking the saved rows and kept values.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TopUp.h"
#include "database/Effects.h"
#include "frameworks/CounterReceipt.h"
#include "frameworks/TfrmChargeMoney.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frontcounter/PosReceipt.h"
#include "frontcounter/TfrmPosMain.h"
#include "frontcounter/TfrmPosSellMain.h"
#include "members/MemberInfoBox.h"
#include "members/TfrmClientMoney.h"
#include "members/TfrmClientMoneyList.h"
#include "members/TfrmClientTime.h"
#include "members/TfrmSellTime.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPainter.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"
#include "frameworks/list/TListWindow.h"
#include "masterdata/selection/TSelectDialog.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

// The front desk as the cashier uses it: card entry, the jobs' wiring, the sale window with
// the payment dialog, top-up and count-card windows, and the receipt. Pictures go to the
// screens folder.
class TestFrontCounterWindows : public QObject {
    Q_OBJECT

    QDir out{QStringLiteral(QARVO_SCREENS_DIR)};

    // Seeds goods without discounts, a cash account 001, and member c1 already holding 50. The 50
    // is written straight through TopUp::write with a cash result, so no dialog opens.
    static void prepare()
    {
        DM->MoneyMark = "10";
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','瓶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
        // The count check keeps the insert from doubling an account the set may already hold.
        if (DM->QueryValue("SELECT count(*) FROM Bs_BankInfo WHERE FBankID='001'") == "0")
            DM->ExecSQL("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('001','001','现金')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice,FCostPrice)"
                    " VALUES('g1','0001','玻璃水','u1','s1',1,30,12)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice)"
                    " VALUES('g2','0002','雨刮片','u1','s1',1,50)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty,FSalePrice)"
                    " VALUES('v1','F001','精致洗车','u1',0,20)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FEnable,FCarNum,FMobile)"
                    " VALUES('c1','A100','张三','1',0,'粤A12345','13800000000')");
        DM->ExecSQL("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FProviderID) VALUES('B0','B0','2026-01-01','p1')");
        DM->ExecSQL("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FStockID,FAmount,FPrice,FAllMoney) VALUES('B0',1,'g1','s1',20,12,240)");
        DM->ExecSQL("INSERT INTO B_BuyList(FBillID,FListID,FGoodsID,FStockID,FAmount,FPrice,FAllMoney) VALUES('B0',2,'g2','s1',20,30,600)");
        // A paid result as the dialog would return it: 50 in cash on account 001.
        Charge::Result paid;
        paid.cashMoney = "50";
        paid.bankID = "001";
        QVERIFY(TopUp::write("c1", 50, {}, paid));
    }

    // Runs f from the event loop after the current handler returns, so a script step finishes
    // before the button it queues closes its dialog.
    static void later(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

private slots:
    // The screens folder is made once, before any test saves a picture into it.
    void initTestCase() { QVERIFY(out.mkpath(".")); }

    void cardEntryAndJobsNeedAMember()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmPosMain w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        prompt.expect("请输入会员卡号！");
        // F9 with no member chosen is refused with the prompt for a card number.
        QTest::keyClick(&w, Qt::Key_F9);
        QTest::keyClicks(w.TxtClientCode, "X999");
        prompt.expect("会员不存在，请重新查询！");
        QTest::keyClick(w.TxtClientCode, Qt::Key_Return);
        // An unknown card number leaves no member chosen.
        QVERIFY(w.clientID().isEmpty());
        QTest::keyClicks(w.TxtClientCode, "A100");
        QTest::keyClick(w.TxtClientCode, Qt::Key_Return);
        QCOMPARE(w.clientID(), QString("c1"));
        // A found member empties the entry box and fills the panel; the 50 comes from prepare's
        // top-up.
        QVERIFY(w.TxtClientCode->text().isEmpty());
        QCOMPARE(w.panel->valueLabel("FClientName")->text(), QString("张三"));
        QCOMPARE(w.panel->valueLabel("FCardMoney")->text(), QString("50.00元"));
        // No counted services yet.
        prompt.expect("该会员的计次消费已用完！");
        QTest::keyClick(&w, Qt::Key_F10);
        // The remark is saved and says so.
        w.pages->setCurrentIndex(1);
        w.TxtRemark->setPlainText("喜欢精洗");
        prompt.expect("保存成功！");
        // The remark is saved to the member row.
        w.btnSave->click();
        QCOMPARE(DM->QueryValue("select FRemark from Bs_ClientInfo where FClientID='c1'"), QString("喜欢精洗"));
        // F3 drops the current member.
        QTest::keyClick(&w, Qt::Key_F3);
        QVERIFY(w.clientID().isEmpty());
        QVERIFY(prompt.allAnswered());
    }

    // The sale totals 30 + 50 + 20 = 100 with no discounts and earns 10 points. A balance of 50
    // ticks both card and cash, each preset to 50.
    void saleThroughTheWindowsWithChange()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        CounterReceipt::setMode(CounterReceipt::Mode::Print);
        // Installs the default receipt for the sale window, so a receipt exists to print and to
        // look up by name below.
        DefaultTemplates::installAll(DM->AdoConn(), {ReceiptSettings::kSaleWindow});
        TfrmPosMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.findMember("A100"));
        ModalScript script;
        script
            .then([&](QWidget* m) {
                auto* sale = qobject_cast<TfrmPosSellMain*>(m);
                QVERIFY(sale);
                BillSession& bill = sale->session();
                QVERIFY(bill.enterCode(0, "商品编号", "0001"));
                QVERIFY(bill.enterCode(1, "商品编号", "0002"));
                QVERIFY(bill.enterCode(2, "商品编号", "F001"));
                QCOMPARE(sale->TxtAllMoney->text(), QString("100.00元"));
                QCOMPARE(sale->TxtAllMark->text(), QString("本次消费共积：10 分"));
                QVERIFY(sale->grab().save(out.filePath("frmPosSellMain.png")));
                // Pressing save-and-exit from the queue lets this step return first; the save then
                // opens the payment dialog, which the next step handles.
                later([sale] { sale->btnSaveExit->click(); });
            })
            .then([&](QWidget* m) {
                auto* pay = qobject_cast<TfrmChargeMoney*>(m);
                QVERIFY(pay);
                QVERIFY(pay->TxtCard->isChecked() && pay->TxtCash->isChecked());
                QCOMPARE(pay->TxtCardMoney->text(), QString("50"));
                QCOMPARE(pay->TxtPayMoney->text(), QString("50"));
                // Enter in the paid box moves on; it does not close the dialog.
                pay->TxtPayMoney->setFocus();
                pay->TxtPayMoney->setText("100");
                QTest::keyClick(pay->TxtPayMoney, Qt::Key_Return);
                QVERIFY(pay->isVisible());
                // Change is 100 − 50 = 50.00.
                QCOMPARE(pay->TxtZeroMoney->text(), QString("50.00"));
                QVERIFY(pay->grab().save(out.filePath("frmChargeMoney.png")));
                // Alt+S straight from the paid box: the change is worked out on OK too.
                pay->TxtPayMoney->setText("120");
                later([pay] { pay->btnOK->click(); });
            });
        prompt.expect("信息保存成功!");
        // Without a printer the cashier is told and the sale stays saved; with one it prints.
        int printed = 0;
        CounterReceipt::newSession();
        // The notice is expected only when neither check finds a printer; otherwise the print hook
        // is replaced with one that counts calls and returns true.
        if (QPrinterInfo::availablePrinterNames().isEmpty() && QPrinterInfo::defaultPrinter().isNull())
            prompt.expect("没有设置打印机，小票未打印！单据已保存。\n"
                          "本次登录不再提示；小票打印可在前台销售的状态栏或“前台设置”中关闭。");
        else
            PrintHooks::print() = [&](const PreparedReport&, int, bool) { return ++printed > 0; };
        // The whole script runs inside this click, which opens the sale window modally.
        w.btnSell->click();
        // Puts the print hook back, including in the branch that never changed it.
        PrintHooks::restoreDefaults();
        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        QVERIFY(prompt.allAnswered());
        QVERIFY(w.clientID().isEmpty()); // cleared after the sale
        const QSqlRecord h = DM->OpenSQL("select * from S_PosMain").first();
        QCOMPARE(h.value("FCardMoney").toDouble(), 50.0);
        QCOMPARE(h.value("FCashMoney").toDouble(), 120.0);
        // 70 is the 120 cash minus the 50 left after the card's 50.
        QCOMPARE(h.value("FZeroMoney").toDouble(), 70.0);
        QCOMPARE(h.value("FPayMoney").toDouble(), 100.0);
        QVERIFY(w.findMember("A100"));
        QCOMPARE(w.panel->valueLabel("FCardMoney")->text(), QString("0.00元"));
        QCOMPARE(w.panel->valueLabel("FAllMark")->text(), QString("10"));
        QCOMPARE(w.panel->valueLabel("FSellTime")->text(), QString("1"));
        // Once the member is found again, the history shows the one bill and its three lines.
        QCOMPARE(w.qryMain->rowCount(), 1);
        QCOMPARE(w.qryList->rowCount(), 3);
        QVERIFY(w.grab().save(out.filePath("frmPosMain.png")));

        // The receipt: as long as its three goods lines and four payment lines by the receipt
        // rule, rendered.
        const ReportData data = PosReceipt::data(h.value("FBillID").toString());
        int id = 0;
        // Finds the installed default receipt by name; id stays 0 if none matches, which fails the
        // next check.
        for (const ReportStore::Entry& e : ReportStore::list(ReceiptSettings::kSaleWindow))
            if (e.name == DefaultTemplates::kReceiptName) id = e.id;
        QVERIFY(id > 0);
        const auto tpl = CounterReceipt::sizedTemplate(id, ReceiptSettings::kSaleWindow, DefaultTemplates::kReceiptName, data);
        QVERIFY(tpl);
        const auto settings = ReceiptSettings::load(ReceiptSettings::kSaleWindow);
        QVERIFY(settings);
        const auto report = ReportEngine::prepare(*tpl, data);
        QVERIFY(report);
        QCOMPARE(report->pages.size(), 1);
        // The page height in tenths of a millimetre matches the receipt rule for 3 goods lines
        // plus 4 payment lines: card, cash, change and balance.
        QCOMPARE(qRound(report->pageSizeMM().height() * 10), ReceiptSettings::pageHeight(*settings, 3 + 4));
        for (const char* paid : {"储值卡支付：", "50.00", "现金实收：", "120.00", "找零：", "70.00", "卡内余额："})
            QVERIFY2(report->pages.first().texts().contains(QString::fromUtf8(paid)), paid);
        const QImage img = ReportPainter::renderPage(*report, 0, 150);
        // At 150 dpi, the rendered height is the page's millimetres / 25.4 × 150.
        QCOMPARE(img.height(), qRound(report->pageSizeMM().height() / 25.4 * 150));
        const QString texts = report->pages.first().texts().join(' ');
        // Both the name of the second good and the 100 total written out in capital numerals
        // appear on the page.
        QVERIFY(texts.contains("雨刮片") && texts.contains("壹佰元整"));
        QVERIFY2(!texts.contains("错误"), qPrintable(texts));
        QVERIFY(img.save(out.filePath("receipt-frmPosSellMain.png")));
        QVERIFY(Effects::differences(DM->AdoConn()).isEmpty());
    }

    // Builds receipt data by hand, with no sale in the database, to check that a name too long for
    // one line wraps and lengthens the page.
    void receiptWrapsLongNamesAtWholeCharacters()
    {
        TestAccountSet set;
        DefaultTemplates::installAll(DM->AdoConn(), {ReceiptSettings::kSaleWindow});
        const QString name = QStringLiteral("嘉力全合成机油SP5W-30四升装（含机滤及工时）特惠套餐长名称测试用");
        ReportDataset lines;
        lines.name = "qryList";
        lines.fields = {ReportField{"FGoodsName"}, ReportField{"FAmount"}, ReportField{"FPrice"}, ReportField{"FAllMoney"}};
        lines.rows = {{name, 1.0, 100.0, 100.0}, {QStringLiteral("玻璃水"), 2.0, 15.0, 30.0}};
        ReportData data(lines, QStringLiteral("前台销售"));
        data.setTitleValue(QStringLiteral("单号"), QStringLiteral("XS202601010001"));
        data.setTitleValue(QStringLiteral("会员卡号"), QStringLiteral("88001234"));
        // payLines turns the label and amount pairs into the payment dataset the template prints.
        data.addDataset(CounterReceipt::payLines({{QStringLiteral("现金实收"), 200.0}, {QStringLiteral("找零"), 70.0}}));
        int id = 0;
        for (const ReportStore::Entry& e : ReportStore::list(ReceiptSettings::kSaleWindow))
            if (e.name == DefaultTemplates::kReceiptName) id = e.id;
        // sizedTemplate fits the page height to this data.
        const auto tpl = CounterReceipt::sizedTemplate(id, ReceiptSettings::kSaleWindow, DefaultTemplates::kReceiptName, data);
        QVERIFY(tpl);
        const auto report = ReportEngine::prepare(*tpl, data);
        QVERIFY(report);
        // One roll: longer than two lines' receipt, everything on its one page.
        QCOMPARE(report->pages.size(), 1);
        // The page is taller than the rule for 2 goods lines plus 2 payment lines, because the
        // wrapped name takes extra lines.
        QVERIFY(qRound(report->pageSizeMM().height() * 10)
                > ReceiptSettings::pageHeight(*ReceiptSettings::load(ReceiptSettings::kSaleWindow), 2 + 2));
        bool found = false;
        for (const PreparedItem& it : report->pages.first().items) {
            if (it.text == name) {
                found = true;
                QVERIFY(it.wordWrap);
                // The name's item must be taller than 3 × 4.42; its actual height goes into the
                // failure message.
                QVERIFY2(it.rect.height() > 3 * 4.42, qPrintable(QString::number(it.rect.height())));
            }
            // Each header value on its own line.
            if (it.text.contains(QStringLiteral("会员卡号")))
                QVERIFY(it.text.split('\n').contains(QStringLiteral("会员卡号：88001234")));
        }
        QVERIFY(found);
        QVERIFY(ReportPainter::renderPage(*report, 0, 150).save(out.filePath("receipt-long-name.png")));
    }

    void topUpAndCountCardWindows()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        // The receipts are shown instead of printed; each is as long as its lines.
        DefaultTemplates::installAll(DM->AdoConn(), {ReceiptSettings::kSaleWindow, "frmClientMoney", "frmClientTime"});
        const auto sizes = ReceiptSettings::load(ReceiptSettings::kSaleWindow);
        QVERIFY(sizes);
        CounterReceipt::setMode(CounterReceipt::Mode::Preview);
        QList<QPair<QString, int>> shown; // template, page height in 0.1 mm
        // Records each receipt's title and its template's paper height instead of showing it.
        PrintHooks::preview() = [&](const ReportTemplate& tpl, const ReportData&, const QString& title, QWidget*) {
            shown.append({title, tpl.page.paperHeight});
        };
        TfrmPosMain w;
        w.show();
        QVERIFY(w.findMember("A100"));
        ModalScript script;
        script
            .then([&](QWidget* m) {
                auto* d = qobject_cast<TfrmClientMoney*>(m);
                QVERIFY(d);
                d->TxtAllMoney->setText("200");
                QVERIFY(d->grab().save(out.filePath("frmClientMoney.png")));
                later([d] { d->btnOK->click(); });
            })
            .then([&](QWidget* m) {
                auto* pay = qobject_cast<TfrmChargeMoney*>(m);
                QVERIFY(pay);
                // The card box is disabled in a top-up's payment, so the 200 is paid in cash, with
                // 300 handed over.
                QVERIFY(!pay->TxtCard->isEnabled());
                pay->TxtPayMoney->setText("300");
                later([pay] { pay->btnOK->click(); });
            });
        prompt.expect("充值成功！");
        w.btnMoney->click();
        QVERIFY(script.done());
        // 50 + 200 = 250.
        QCOMPARE(w.panel->valueLabel("FCardMoney")->text(), QString("250.00元"));

        ModalScript sale;
        sale.then([&](QWidget* m) {
                auto* d = qobject_cast<TfrmClientTime*>(m);
                QVERIFY(d);
                QVERIFY(d->session().enterCode(0, "商品编号", "F001"));
                d->session().lines().setValue(0, "FAmount", 10);
                // Sells 10 uses of the service for 300.
                d->session().lines().typeValue(0, "FAllMoney", 300);
                QVERIFY(d->grab().save(out.filePath("frmClientTime.png")));
                later([d] { d->btnSaveExit->click(); });
            })
            .then([&](QWidget* m) {
                auto* pay = qobject_cast<TfrmChargeMoney*>(m);
                QVERIFY(pay);
                // Accepts the payment dialog as it opens.
                later([pay] { pay->btnOK->click(); });
            });
        prompt.expect("信息保存成功!");
        w.btnTimeMoney->click();
        QVERIFY(sale.done());
        QCOMPARE(w.clientID(), QString("c1")); // the member stays after a count-card sale

        ModalScript use;
        use.then([&](QWidget* m) {
            auto* d = qobject_cast<TfrmSellTime*>(m);
            QVERIFY(d);
            QCOMPARE(d->session().lines().lineCount(), 1);
            d->session().lines().setValue(0, "FAmount", 2);
            QVERIFY(d->grab().save(out.filePath("frmSellTime.png")));
            // BtnAll toggles the selection: the first press unticks the only line and the second
            // ticks it again before saving.
            d->BtnAll->click();
            QVERIFY(!d->session().lines().value(0, "FSelect").toBool());
            d->BtnAll->click();
            later([d] { d->btnSaveExit->click(); });
        });
        prompt.expect("信息保存成功!");
        w.btnSelltime->click();
        QVERIFY(use.done());
        // 2 of the 10 uses are recorded as taken.
        QCOMPARE(DM->QueryValue("select FUseAmount from S_TimeList").toDouble(), 2.0);
        PrintHooks::restoreDefaults();
        // Restores the hooks and print mode so that later tests print normally.
        CounterReceipt::setMode(CounterReceipt::Mode::Print);
        // One line each, and the payment: received, change and the new balance of the top-up;
        // received and change of the count card.
        QCOMPARE(shown, (QList<QPair<QString, int>>{{"充值小票", ReceiptSettings::pageHeight(*sizes, 1 + 3)},
                                                    {"计次收费小票", ReceiptSettings::pageHeight(*sizes, 1 + 2)}}));
        QVERIFY(prompt.allAnswered());
        QVERIFY(Effects::differences(DM->AdoConn()).isEmpty());
    }

    void saleWindowHandlerDiscountAndAccount()
    {
        TestAccountSet set;
        prepare();
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName,FEnable) VALUES('e9','E9','王师傅',1)");
        DM->ExecSQL("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('002','002','工商银行')");
        // Reopening the lookups lets the handler and account boxes see the rows just inserted.
        DM->reopenLookup("qryEmployee");
        DM->reopenLookup("qryBank");
        ScriptedPrompt prompt;
        // Receipts are off, so saving shows no printing step.
        CounterReceipt::setMode(CounterReceipt::Mode::Off);
        TfrmPosSellMain sale;
        QVERIFY(sale.setClientID("c1"));
        sale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sale));
        QVERIFY(!sale.pnlDiscount->isVisible()); // kept hidden
        BillSession& bill = sale.session();
        QVERIFY(bill.enterCode(0, "商品编号", "0001"));
        QVERIFY(bill.enterCode(1, "商品编号", "0002"));
        // 30 + 50 with no discounts.
        QCOMPARE(sale.TxtAllMoney->text(), QString("80.00元"));
        // Leaving the discount box works the total and the points out again.
        sale.TxtDiscount->setText("90");
        // Emits editingFinished directly, as leaving the box would; 80 × 90 % = 72, and 7.2 points
        // are kept as 7.
        emit sale.TxtDiscount->editingFinished();
        QCOMPARE(sale.TxtAllMoney->text(), QString("72.00元"));
        QCOMPARE(sale.TxtAllMark->text(), QString("本次消费共积：7 分"));

        // "经手人": a double click opens the employee selector; the choice is the handler.
        {
            ModalScript pick;
            pick.then([](QWidget* m) {
                auto* sel = qobject_cast<TSelectDialog*>(m);
                QVERIFY(sel);
                QCOMPARE(sel->objectName(), QString("frmSelEmployee"));
                // chooseRow on the inserted employee's row makes that employee the choice.
                for (int r = 0; r < sel->rowCount(); ++r)
                    if (sel->record(r).value("FName").toString() == "王师傅") sel->chooseRow(r);
            });
            QTest::mouseDClick(sale.TxtUserName->lineEdit(), Qt::LeftButton);
            QVERIFY(pick.done());
        }
        QCOMPARE(sale.TxtUserName->currentText(), QString("王师傅"));

        // The payment's account box: a double click opens the account list, standing on the
        // account the box holds; the account current there when it closes is taken.
        ModalScript pay;
        int listShown = 0;
        pay.then([&](QWidget* m) {
            auto* charge = qobject_cast<TfrmChargeMoney*>(m);
            QVERIFY(charge);
            QCOMPARE(charge->TxtBankName->currentData().toString(), QString("001"));
            ModalScript bank;
            bank.then([&](QWidget* m) {
                auto* list = qobject_cast<TListWindow*>(m);
                QVERIFY(list);
                ++listShown;
                QCOMPARE(list->objectName(), QString("frmBank"));
                // Pending events are processed before the list's current row is read.
                QCoreApplication::processEvents();
                const int at = list->DBGridEh1->currentSourceRow();
                QCOMPARE(list->qryMain->value(at, "FBankID").toString(), QString("001"));
                for (int r = 0; r < list->qryMain->rowCount(); ++r)
                    if (list->qryMain->value(r, "FBankID").toString() == "002") list->DBGridEh1->setCurrentSourceRow(r);
                list->close();
            });
            QTest::mouseDClick(charge->TxtBankName->lineEdit(), Qt::LeftButton);
            QCOMPARE(charge->TxtBankName->currentData().toString(), QString("002"));
            QCOMPARE(charge->TxtBankName->currentText(), QString("工商银行"));
            // Enter in the account box moves on to OK without pressing it.
            charge->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(charge));
            charge->TxtBankName->setFocus();
            // Enter in the account box moves focus on to OK without pressing it.
            QTest::keyClick(charge->TxtBankName, Qt::Key_Return);
            QVERIFY(charge->isVisible());
            QCOMPARE(charge->focusWidget(), static_cast<QWidget*>(charge->btnOK));
            later([charge] { charge->btnOK->click(); });
        });
        prompt.expect("信息保存成功!");
        // save() opens the payment dialog modally, and the script above handles it before save
        // returns.
        QVERIFY(sale.save());
        QVERIFY(pay.done());
        // The account list opened exactly once.
        QCOMPARE(listShown, 1);
        QCOMPARE(pay.unexpected, 0);
        QVERIFY(prompt.allAnswered());
        const QSqlRecord h = DM->OpenSQL("select * from S_PosMain").first();
        QCOMPARE(h.value("FUserName").toString(), QString("王师傅"));
        QCOMPARE(h.value("FDiscount").toDouble(), 90.0);
        QCOMPARE(h.value("FAllMoney").toDouble(), 72.0);
        QCOMPARE(h.value("FAllMark").toInt(), 7);
        QCOMPARE(h.value("FCardMoney").toDouble(), 50.0);
        // 22 is the 72 total minus the card's 50.
        QCOMPARE(h.value("FCashMoney").toDouble(), 22.0);
        QCOMPARE(h.value("FBankID").toString(), QString("002"));
        QVERIFY(Effects::differences(DM->AdoConn()).isEmpty());
    }

    void topUpListByPeriodAndMember()
    {
        TestAccountSet set;
        prepare(); // c1 topped up 50 today
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FEnable) VALUES('c3','A300','王五','1',0)");
        Charge::Result paid;
        paid.cashMoney = "80";
        paid.bankID = "001";
        // c3's 80 is written straight through TopUp::write, with no dialog.
        QVERIFY(TopUp::write("c3", 80, {}, paid));
        // An old top-up for c1 lies outside the default period, so the first listing leaves it
        // out.
        DM->ExecSQL("INSERT INTO S_ClientMoney(FBillID,FBillDate,FMakeTime,FUserName,FClientID,FBankID,FAllMoney,FCashMoney,FZeroMoney)"
                    " VALUES('CZOLD','2020-01-05','2020-01-05 09:00:00','admin','c1','001',30,30,0)");
        DefaultTemplates::installAll(DM->AdoConn(), {"frmClientMoneyList"});
        ScriptedPrompt prompt;
        TfrmClientMoneyList w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.qryMain->rowCount(), 2); // this month, every member

        // A typed card number narrows the list to its member; an unknown one changes nothing.
        QTest::keyClicks(w.TxtClientCode, "ZZZ");
        prompt.expect("会员不存在，请重新查询！");
        // An unknown card number is refused and leaves the list as it was.
        w.btnQuery->click();
        QCOMPARE(w.qryMain->rowCount(), 2);
        w.TxtClientCode->clear();
        QTest::keyClicks(w.TxtClientCode, "A300");
        // Enter looks up the member and queries again for that member only.
        QTest::keyClick(w.TxtClientCode, Qt::Key_Return);
        QCOMPARE(w.clientID(), QString("c3"));
        QCOMPARE(w.lblClientName->text(), QString("王五"));
        QCOMPARE(w.qryMain->rowCount(), 1);
        QCOMPARE(w.qryMain->value(0, "FAllMoney").toDouble(), 80.0);

        // The member selector (a double click in the box) picks the member instead.
        {
            ModalScript pick;
            pick.then([](QWidget* m) {
                auto* sel = qobject_cast<TSelectDialog*>(m);
                QVERIFY(sel);
                sel->cxQuery->setText("A100");
                sel->btnQueryClick();
                for (int r = 0; r < sel->rowCount(); ++r)
                    if (sel->record(r).value("FClientID").toString() == "c1") sel->chooseRow(r);
            });
            QTest::mouseDClick(w.TxtClientCode, Qt::LeftButton);
            QVERIFY(pick.done());
        }
        QCOMPARE(w.TxtClientCode->text(), QString("A100"));
        // The start date is moved back before the old top-up, so the next query brings it in.
        w.FDate->setDate(QDate(2020, 1, 1));
        w.btnQuery->click();
        QCOMPARE(w.qryMain->rowCount(), 2);
        QCOMPARE(w.qryMain->value(1, "FBillID").toString(), QString("CZOLD")); // newest first

        // The printout's title names the period and the member.
        QMap<QString, QString> title;
        int previews = 0;
        // Captures the period and card values from the report title instead of showing a preview.
        PrintHooks::preview() = [&](const ReportTemplate&, const ReportData& data, const QString&, QWidget*) {
            ++previews;
            for (const QString& k : {"开始日期", "结束日期", "会员卡号"}) title[k] = data.titleValue(k).toString();
        };
        // Builds the print menu; triggering its first action previews the list.
        w.act_PrintExecute();
        QVERIFY(!w.pm_printview->actions().isEmpty());
        w.pm_printview->actions().first()->trigger();
        w.pm_printview->close();
        PrintHooks::restoreDefaults();
        QCOMPARE(previews, 1);
        QCOMPARE(title.value("开始日期"), QString("2020-01-01"));
        // The end date in the title is EDate in ISO form.
        QCOMPARE(title.value("结束日期"), w.EDate->date().toString(Qt::ISODate));
        QCOMPARE(title.value("会员卡号"), QString("A100"));

        // An empty box is every member again.
        w.TxtClientCode->clear();
        w.btnQuery->click();
        QVERIFY(w.clientID().isEmpty());
        // All three top-ups over the widened period: c1's two and c3's one.
        QCOMPARE(w.qryMain->rowCount(), 3);
        QVERIFY(w.grab().save(out.filePath("frmClientMoneyList.png")));
        QVERIFY(prompt.allAnswered());
    }
};

QTEST_MAIN(TestFrontCounterWindows)
#include "tst_frontcounterwindows.moc"
