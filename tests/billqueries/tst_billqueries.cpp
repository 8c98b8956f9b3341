// The bill query windows: every declared window on the demo shop (rows, order, footers, lines
// following the cursor), returns negated, the filters and the period, the front-counter sale
// delete with its right and question, and the pick for the return-call dialog.
#include "admin/SetupCommands.h"
#include "billqueries/BillQueries.h"
#include "billqueries/SellBillDelete.h"
#include "billqueries/TfrmSellBillSearch.h"
#include "core/DataModule.h"
#include "database/Effects.h"
#include "frameworks/BillOpener.h"
#include "frameworks/BillQueryCaller.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/billquery/BillQuery.h"
#include "frameworks/billquery/TBillQueryWindow.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// Dates come from the server, so the bills written here fall in the same period the windows use
// for today.
QString today() { return DM->GetServerDate(); }
// ISO date n days before the server's today: daysAgo(0) is today, and daysAgo(400) reaches back
// more than a year.
QString daysAgo(int n) { return QDate::fromString(today(), Qt::ISODate).addDays(-n).toString(Qt::ISODate); }

// The bills the demo shop does not have yet: front-counter sales, a promotion, a cash voucher
// and discount bands, written by bound statements.
void addFrontCounterBills()
{
    // Takes the lowest member id other than '0', the lowest goods id with FProperty 1 and the
    // lowest stock id, so these bills refer to rows that exist.
    const QString member = DM->QueryValue("SELECT MIN(FClientID) FROM Bs_ClientInfo WHERE FClientID<>'0'");
    const QString goods = DM->QueryValue("SELECT MIN(FGoodsID) FROM Bs_GoodsInfo WHERE FProperty=1");
    const QString stock = DM->QueryValue("SELECT MIN(FStockID) FROM Bs_StockInfo");
    // Sale b is dated b−1 days ago with b lines of 30 each. TPOS1 is today with one line and 30 in
    // total, TPOS2 yesterday with two lines and 60, both paid fully by card.
    for (int b = 1; b <= 2; ++b) {
        const QString id = QString("TPOS%1").arg(b);
        DM->ExecSQL("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FMakeTime,FUserName,FClientID,FStockID,FAllMoney,"
                    "FCardMoney,FCashMoney,FRemark) VALUES(?,?,?,?,'收银员',?,?,?,?,0,'')",
                    {id, id, daysAgo(b - 1), daysAgo(b - 1) + QString(" 10:0%1:00").arg(b), member, stock, 30.0 * b, 30.0 * b});
        for (int l = 1; l <= b; ++l)
            DM->ExecSQL("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                        " VALUES(?,?,?,'','',?,1,30,30)",
                        {id, l, goods, stock});
    }
    // The promotion, voucher and discount bills are each valid only for today and dated today, so
    // they fall in the default month of the windows that read them.
    DM->ExecSQL("INSERT INTO S_SalesMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate,FIsAll,FRemark)"
                " VALUES('TSAL1','TSAL1',?,?,'店庆促销',?,?,0,'')",
                {today(), today() + " 09:00:00", today(), today()});
    DM->ExecSQL("INSERT INTO S_SalesList(FBillID,FListID,FGoodsID,FType,FPrice,FDiscount,FSalesPrice) VALUES('TSAL1',1,?,'全部',100,90,90)",
                {goods});
    DM->ExecSQL("INSERT INTO S_CashMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate,FIsAll)"
                " VALUES('TCSH1','TCSH1',?,?,'洗车抵用卷',?,?,0)",
                {today(), today() + " 09:00:00", today(), today()});
    DM->ExecSQL("INSERT INTO S_CashGoods(FBillID,FListID,FGoodsID) VALUES('TCSH1',1,?)", {goods});
    // The voucher carries two money bands, list ids 1 and 2.
    DM->ExecSQL("INSERT INTO S_CashMoney(FBillID,FListID,FMoney) VALUES('TCSH1',1,20)");
    DM->ExecSQL("INSERT INTO S_CashMoney(FBillID,FListID,FMoney) VALUES('TCSH1',2,50)");
    DM->ExecSQL("INSERT INTO S_DiscountMain(FBillID,FBillCode,FBillDate,FMakeTime,FName,FFirstDate,FEndDate)"
                " VALUES('TDSC1','TDSC1',?,?,'满额折扣',?,?)",
                {today(), today() + " 09:00:00", today(), today()});
    DM->ExecSQL("INSERT INTO S_DiscountList(FBillID,FListID,FFirstMoney,FEndMoney,FDiscount) VALUES('TDSC1',1,100,500,95)");
}

// The line table a lines statement reads.
QString lineTable(const QString& sql)
{
    // Case-insensitive match of the first word after FROM; the pattern is static, so it is built
    // once. Without a FROM the result is an empty string, which everyWindow rejects.
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+(\w+))"), QRegularExpression::CaseInsensitiveOption);
    return from.match(sql).captured(1);
}

double sumOf(const RowSet& rows, const QString& field)
{
    double s = 0;
    for (int r = 0; r < rows.rowCount(); ++r) s += rows.value(r, field).toDouble();
    return s;
}

std::unique_ptr<TBillQueryWindow> openWindow(const QString& className)
{
    // Returns null when the class name is not registered or the created window is not a
    // TBillQueryWindow.
    const WindowEntry* entry = WindowRegistry::find(className);
    if (!entry) return {};
    std::unique_ptr<TBillQueryWindow> w(dynamic_cast<TBillQueryWindow*>(entry->create(nullptr)));
    // Callers read qryMain right after this call without querying, so the window is expected to
    // have listed its default period by then.
    if (w) w->show();
    return w;
}

void keptEqualRebuild()
{
    // Any line Effects::differences reports fails the test, and the lines are printed one per
    // line.
    const QStringList diff = Effects::differences(DM->AdoConn());
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
}

bool posSaleUpkept()
{
    // True as soon as one effect has S_PosList as its source, compared case-insensitively;
    // posSaleDeleteGivesBack skips when none does.
    for (const Effect& e : Effects::all())
        if (e.source.compare(QLatin1String("S_PosList"), Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

// Holds at most one demo account set across tests; each test that builds its own small shop resets
// it before creating its own set.
class TestBillQueries : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_demo;

    // A small shop: one member with a balance, one goods item in stock, a purchase and a return.
    void smallShop()
    {
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        // The provider names carry a quote and an underscore, so the filter tests can search for
        // characters SQL treats specially.
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','001','O''Brien配件')");
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p2','002','华胜_汽配')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty,FSalePrice)"
                    " VALUES('g1','P01','机油','u1','s1',1,30)");
        // Member c1 starts with FFirstMoney 500.
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID,FFirstMoney)"
                    " VALUES('c1','K001','王先生','1',500)");
    }

    void purchase(const QString& table, const QString& id, const QString& day, const QString& provider, double amount,
                  const QString& remark = {})
    {
        // Every table other than B_BuyMain takes its lines from B_ReturnList.
        const QString lines = table == "B_BuyMain" ? "B_BuyList" : "B_ReturnList";
        // Price is fixed at 10, so the header total is amount × 10. A purchase of 5 gives 50, and
        // a return of 2 stores 20, which the windows show negated.
        DM->ExecSQL(QString("INSERT INTO %1(FBillID,FBillCode,FBillDate,FMakeTime,FProviderID,FUserName,FAllMoney,FRemark)"
                            " VALUES(?,?,?,?,?,'张三',?,?)")
                        .arg(table),
                    {id, id, day, day + " 08:00:00", provider, amount * 10, remark});
        DM->ExecSQL(QString("INSERT INTO %1(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                            " VALUES(?,1,'g1','u1','','s1',?,10,?)")
                        .arg(lines),
                    {id, amount, amount * 10});
    }

    // The demo shop, kept for the tests that read it; a test of its own shop drops it first.
    void demoShop()
    {
        // Built once and reused by later tests until one of them resets it.
        if (m_demo) return;
        m_demo = std::make_unique<TestAccountSet>();
        SetupCommands::fillDemo(m_demo->db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
        addFrontCounterBills();
    }

    QStringList codesOf(const BillQueryDef& def, const QStringList& texts, const QString& from, const QString& to)
    {
        // Builds the header query for the filter texts and period in the connection's dialect and
        // runs it with its bound parameters. The codes come back sorted, so the expected lists can
        // ignore row order.
        const SearchFilter q = BillQuery::header(def, DM->AdoConn().dialect(), texts, QDate::fromString(from, Qt::ISODate),
                                                 QDate::fromString(to, Qt::ISODate));
        QStringList codes;
        for (const QSqlRecord& r : DM->OpenSQL(q.sql, q.params)) codes << r.value("FBillCode").toString();
        codes.sort();
        return codes;
    }

private slots:
    // Drops the demo set once all tests of the class have run.
    void cleanupTestCase() { m_demo.reset(); }

    // Each window on the demo shop: the month by default, its rows newest first, footers
    // that add up, and the lines of the bill under the cursor.
    void everyWindow_data()
    {
        QTest::addColumn<QString>("className");
        // One data row per declared query definition, named after its window class.
        for (const BillQueryDef& d : BillQueries::all()) QTest::newRow(qPrintable(d.className)) << d.className;
    }

    void everyWindow()
    {
        QFETCH(QString, className);
        demoShop();
        ScriptedPrompt prompt;
        auto w = openWindow(className);
        QVERIFY(w);
        const BillQueryDef& def = w->queryDef();
        QCOMPARE(w->windowTitle(), def.caption);
        const QDate now = QDate::fromString(today(), Qt::ISODate);
        // The default period is the current month, first to last day, derived from the server
        // date.
        QCOMPARE(w->FDate->text(), TDM::MonthFirstDay(now).toString(Qt::ISODate));
        QCOMPARE(w->EDate->text(), TDM::MonthLastDay(now).toString(Qt::ISODate));
        QCOMPARE(w->lineGrids.size(), def.lines.size());

        // Moving the start 400 days back brings in demo bills older than this month.
        w->FDate->setText(daysAgo(400));
        w->btnQueryClick();
        RowSet& bills = *w->qryMain;
        QVERIFY2(bills.rowCount() > 0, qPrintable(className));
        // Rows must run newest first by date then make time; comparing the joined strings works
        // because both parts are fixed-format dates and times.
        for (int r = 1; r < bills.rowCount(); ++r) {
            const QString prev = bills.value(r - 1, "FBillDate").toString() + bills.value(r - 1, "FMakeTime").toString();
            const QString cur = bills.value(r, "FBillDate").toString() + bills.value(r, "FMakeTime").toString();
            QVERIFY2(prev >= cur, qPrintable(QString("%1: row %2 out of order").arg(className).arg(r)));
        }
        // Each footer of kind Sum must equal the total of its field over the loaded rows, within
        // half a cent.
        for (int c = 0; c < w->DBGridEh1->columnCount(); ++c)
            if (w->DBGridEh1->columns().at(c).footerKind == FooterKind::Sum) {
                const QString field = w->DBGridEh1->columns().at(c).field;
                QVERIFY(qAbs(w->DBGridEh1->gridModel()->footerValue(c).toDouble() - sumOf(bills, field)) < 0.005);
            }

        // Lines follow the cursor through the first bills.
        for (int r = 0; r < std::min<int>(bills.rowCount(), 6); ++r) {
            w->DBGridEh1->setCurrentSourceRow(r);
            const QString kind = bills.value(r, "FBillType").toString();
            const QString id = bills.value(r, "FBillID").toString();
            for (int i = 0; i < def.lines.size(); ++i) {
                // The line statement depends on the bill's type, so bills of different kinds in
                // one window can read different line tables.
                const QString table = lineTable(BillQuery::linesSql(def.lines.at(i), kind));
                QVERIFY(!table.isEmpty());
                const int stored = DM->QueryValue(QString("SELECT COUNT(*) FROM %1 WHERE FBillID=?").arg(table), {id}).toInt();
                QCOMPARE(w->lineRows.at(i)->rowCount(), stored);
            }
        }
        // A picture of the window with its rows, the first bill's lines below.
        w->DBGridEh1->setCurrentSourceRow(0);
        // The screenshot folder comes from the QARVO_SCREENS_DIR macro and is created if missing.
        QVERIFY(QDir().mkpath(QStringLiteral(QARVO_SCREENS_DIR)));
        QVERIFY(w->grab().save(QStringLiteral(QARVO_SCREENS_DIR "/") + def.windowKey + QStringLiteral("-rows.png")));
        // close must succeed without asking anything, and no prompt may have been shown during the
        // whole test.
        QVERIFY(w->close()); // never asks
        QVERIFY(prompt.shown.isEmpty());
    }

    // Without a caller a double click opens the bill in its own window on that bill.
    void doubleClickOpensTheBill()
    {
        demoShop();
        ScriptedPrompt prompt;
        auto w = openWindow("TfrmStockMoveBillSearch");
        w->FDate->setText(daysAgo(400));
        w->btnQueryClick();
        QVERIFY(w->qryMain->rowCount() > 0);
        const QString code = w->qryMain->value(0, "FBillCode").toString();
        QString shown;
        ModalScript script;
        // Records the class of the modal bill window and appends the code once for each line edit
        // showing it, then closes the window so openRow returns.
        script.then([&](QWidget* bill) {
            shown = bill->metaObject()->className();
            const auto edits = bill->findChildren<QLineEdit*>();
            for (QLineEdit* e : edits)
                if (e->text() == code) shown += " " + code;
            bill->close();
        });
        // No caller is set, so opening row 0 shows the bill itself.
        w->openRow(0);
        QVERIFY(script.done());
        // Exactly one line edit may show the code, so the expected text has it once.
        QCOMPARE(shown, QString("TfrmStockMoveMain ") + code);
    }

    // A return is listed with its total, quantities and money negated; the footers net them.
    void returnsNegated()
    {
        // Drops the demo set first, so this test's small shop is the only data.
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        ScriptedPrompt prompt;
        purchase("B_BuyMain", "CG1", today(), "p1", 5);
        purchase("B_ReturnMain", "TH1", today(), "p1", 2);
        auto w = openWindow("TfrmBuyBillSearch");
        // Both CG1 and TH1 are dated today and fall in the default month.
        QCOMPARE(w->qryMain->rowCount(), 2);
        const int col = w->DBGridEh1->columnOf("总金额");
        // The footer nets the purchase of 50 against the return of −20, giving 30.
        QCOMPARE(w->DBGridEh1->gridModel()->footerValue(col).toDouble(), 30.0);
        for (int r = 0; r < 2; ++r) {
            w->DBGridEh1->setCurrentSourceRow(r);
            // The rows are not assumed in a fixed order; the bill type tells which of the two each
            // row is.
            const bool ret = w->qryMain->value(r, "FBillType").toString() == "采购退货";
            QCOMPARE(w->qryMain->value(r, "FAllMoney").toDouble(), ret ? -20.0 : 50.0);
            QCOMPARE(w->lineRows[0]->value(0, "FAmount").toDouble(), ret ? -2.0 : 5.0);
            QCOMPARE(w->lineRows[0]->value(0, "FAllMoney").toDouble(), ret ? -20.0 : 50.0);
            QCOMPARE(w->lineRows[0]->value(0, "FGoodsName").toString(), QString("机油"));
        }
        // "采购退" in 单据类型 lists only the return.
        w->filterEdits[0]->setText("采购退");
        // The first filter box is the bill type, and the substring keeps only the return.
        w->btnQueryClick();
        QCOMPARE(w->qryMain->rowCount(), 1);
        QCOMPARE(w->qryMain->value(0, "FBillCode").toString(), QString("TH1"));
        // An empty end of the period is refused.
        w->EDate->setText({});
        prompt.expect("日期段不能为空!");
        w->btnQueryClick();
        QVERIFY(prompt.allAnswered());
        // The refused query leaves the previous single row in place.
        QCOMPARE(w->qryMain->rowCount(), 1);
    }

    // A month of more bills than a page: the window reads one page, its footers count and
    // net every bill, scrolling reads the rest once each, and a bill opened from beyond the
    // first page has the cursor again after the query runs anew.
    void manyBillsByPage()
    {
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        ScriptedPrompt prompt;
        // Thirty bills more than a page, plus one return added below.
        const int bills = TBillQueryWindow::kPage + 30;
        {
            Database::Transaction tx(DM->AdoConn());
            // Codes are zero-padded to four digits, CG0000 onward, so all of them are distinct.
            for (int b = 0; b < bills; ++b) purchase("B_BuyMain", QString("CG%1").arg(b, 4, 10, QChar('0')), today(), "p1", 1);
            purchase("B_ReturnMain", "TH1", today(), "p1", 2);
            tx.commit();
        }
        auto w = openWindow("TfrmBuyBillSearch");
        // Only the first page is read when the window opens.
        QCOMPARE(w->qryMain->rowCount(), TBillQueryWindow::kPage);
        const GridModel* grid = w->DBGridEh1->gridModel();
        // The footers count every bill in the period, not just the page. That is kPage+30
        // purchases plus the return, and (kPage+30)×10 − 20 in money.
        QCOMPARE(grid->footerValue(w->DBGridEh1->columnOf("单号")).toInt(), bills + 1);
        QCOMPARE(grid->footerValue(w->DBGridEh1->columnOf("总金额")).toDouble(), bills * 10.0 - 20.0);
        // Computing the footers did not pull in more rows.
        QCOMPARE(w->qryMain->rowCount(), TBillQueryWindow::kPage);

        // The cursor taken to the last row read brings the next page.
        w->DBGridEh1->setCurrentRow(TBillQueryWindow::kPage - 1);
        // Lets the window react to the cursor move before the rows are counted.
        QCoreApplication::processEvents();
        QCOMPARE(w->qryMain->rowCount(), bills + 1);
        QSet<QString> codes;
        for (int r = 0; r < w->qryMain->rowCount(); ++r) codes.insert(w->qryMain->value(r, "FBillCode").toString());
        // As many distinct codes as rows, so no bill was read twice.
        QCOMPARE(codes.size(), bills + 1);

        // Row bills−5 lies beyond the first page of kPage rows.
        const int row = bills - 5;
        const QString code = w->qryMain->value(row, "FBillCode").toString();
        w->DBGridEh1->setCurrentSourceRow(row);
        ModalScript script;
        script.then([&](QWidget* bill) { bill->close(); });
        w->openRow(row);
        QVERIFY(script.done());
        // After the bill closes the query runs anew. The cursor must be back on the same bill,
        // with its single line shown.
        QCOMPARE(w->qryMain->value(w->DBGridEh1->currentSourceRow(), "FBillCode").toString(), code);
        QCOMPARE(w->lineRows[0]->rowCount(), 1);
    }

    // Filters are bound substring patterns; the period takes both of its days whole.
    void filtersAndPeriod_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("codes");
        // 单据类型, 单号, 供货商, 经手人, 备注
        QTest::newRow("whole month") << QStringList{} << "2026-03-01" << "2026-03-31"
                                     << QStringList{"CG1", "CG2", "CG3", "TH1"};
        // Starting on 03-02 drops CG1 of 03-01, while ending on 03-31 keeps both bills of that
        // last day.
        QTest::newRow("first and last day") << QStringList{} << "2026-03-02" << "2026-03-31"
                                            << QStringList{"CG2", "CG3", "TH1"};
        QTest::newRow("one day") << QStringList{} << "2026-03-31" << "2026-03-31" << QStringList{"CG3", "TH1"};
        // The third text is the provider, and O'Brien matches p1's bills CG1, CG3 and TH1.
        QTest::newRow("quote") << QStringList{"", "", "O'Brien"} << "2026-03-01" << "2026-03-31"
                               << QStringList{"CG1", "CG3", "TH1"};
        // The remark text goes in as a bound value, so it simply matches CG2's identical remark;
        // the count of five headers afterwards confirms nothing was deleted.
        QTest::newRow("quote in remark") << QStringList{"", "", "", "", "'); delete from B_BuyMain; --"}
                                         << "2026-03-01" << "2026-03-31" << QStringList{"CG2"};
        // With % standing for any run of characters, 9%折 matches CG1's remark 打9折后.
        QTest::newRow("percent") << QStringList{"", "", "", "", "9%折"} << "2026-03-01" << "2026-03-31"
                                 << QStringList{"CG1"};
        // 华胜_ matches only p2's name, so only CG2 is listed.
        QTest::newRow("underscore") << QStringList{"", "", "华胜_"} << "2026-03-01" << "2026-03-31" << QStringList{"CG2"};
        QTest::newRow("kind") << QStringList{"采购退"} << "2026-03-01" << "2026-03-31" << QStringList{"TH1"};
        // cg matches the CG codes regardless of case, and 张 matches the handler on every bill, so
        // TH1 is left out by its code alone.
        QTest::newRow("code and handler") << QStringList{"", "cg", "", "张"} << "2026-03-01" << "2026-03-31"
                                          << QStringList{"CG1", "CG2", "CG3"};
        // Blank texts act as no filter, and the one-day period leaves CG3 and TH1.
        QTest::newRow("blank texts") << QStringList{"  ", " ", "", " "} << "2026-03-31" << "2026-03-31"
                                     << QStringList{"CG3", "TH1"};
    }

    void filtersAndPeriod()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, codes);
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        // CG0 on 02-28 and CG4 on 04-01 sit just outside the March periods used by the rows.
        purchase("B_BuyMain", "CG1", "2026-03-01", "p1", 1, "打9折后");
        purchase("B_BuyMain", "CG2", "2026-03-15", "p2", 1, "'); delete from B_BuyMain; --");
        purchase("B_BuyMain", "CG3", "2026-03-31", "p1", 1);
        purchase("B_ReturnMain", "TH1", "2026-03-31", "p1", 1);
        purchase("B_BuyMain", "CG4", "2026-04-01", "p1", 1);
        purchase("B_BuyMain", "CG0", "2026-02-28", "p1", 1);
        QCOMPARE(codesOf(BillQueries::buy(), texts, from, to), codes);
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM B_BuyMain"), QString("5"));
    }

    // "删除" of a front-counter sale: lines and header go in one transaction, nothing else.
    void posSaleDelete()
    {
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        addFrontCounterBills();
        purchase("B_BuyMain", "CG1", today(), "p1", 1);
        // A wholesale sale PF1 beside the front-counter sales; the delete must refuse it and leave
        // it.
        DM->ExecSQL("INSERT INTO S_SellMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FAllMoney) VALUES('PF1','PF1',?,?,'c1',60)",
                    {today(), today() + " 11:00:00"});
        DM->ExecSQL("INSERT INTO S_SellList(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                    " VALUES('PF1',1,'g1','u1','','s1',2,30,60)");
        auto count = [](const QString& sql) { return DM->QueryValue(sql).toInt(); };
        ScriptedPrompt prompt;

        // The wholesale sale is deleted in its own window.
        prompt.expect("批发销售，批发退货，请双击到相应单据删除！");
        // A wholesale sale is refused with NotPosSale after the message that points to its own
        // window.
        QCOMPARE(SellBillDelete::run("批发销售", "PF1"), SellBillDelete::Outcome::NotPosSale);
        // No keeps it.
        prompt.expect("是否删除当前单据?", Prompt::No);
        // Answering No leaves both lines of TPOS2 in place.
        QCOMPARE(SellBillDelete::run("会员销售", "TPOS2"), SellBillDelete::Outcome::Kept);
        QCOMPARE(count("SELECT COUNT(*) FROM S_PosList WHERE FBillID='TPOS2'"), 2);

        // Through the window: the current row is deleted and the period listed again.
        auto w = openWindow("TfrmSellBillSearch");
        QVERIFY(w->action("act_Del")->isVisible());
        const int rows = w->qryMain->rowCount();
        int at = -1;
        // TPOS2 is found by id, since its row depends on the window's order.
        for (int r = 0; r < rows; ++r)
            if (w->qryMain->value(r, "FBillID").toString() == "TPOS2") at = r;
        QVERIFY(at >= 0);
        w->DBGridEh1->setCurrentSourceRow(at);
        // TPOS2's two lines, from addFrontCounterBills, follow the cursor.
        QCOMPARE(w->lineRows[0]->rowCount(), 2);
        prompt.expect("是否删除当前单据?", Prompt::Yes).expect("成功删除该会员销售单！");
        w->action("act_Del")->trigger();
        QVERIFY(prompt.allAnswered());
        // The list is queried again after the delete and is one row shorter.
        QCOMPARE(w->qryMain->rowCount(), rows - 1);
        QCOMPARE(count("SELECT COUNT(*) FROM S_PosMain WHERE FBillID='TPOS2'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM S_PosList WHERE FBillID='TPOS2'"), 0);
        // Nothing else went.
        QCOMPARE(count("SELECT COUNT(*) FROM S_PosList WHERE FBillID='TPOS1'"), 1);
        // Only TPOS1's header remains, and the wholesale and purchase lines are untouched.
        QCOMPARE(count("SELECT COUNT(*) FROM S_PosMain"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM S_SellList"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM B_BuyList"), 1);
        // The maintained values must still agree after the delete.
        keptEqualRebuild();

        // A sale another workstation deleted meanwhile: the failure is told, not a success.
        prompt.expect("是否删除当前单据?", Prompt::Yes).expectStart("删除单据失败!");
        // TPOS2 is already gone, so the second delete reports Failed after its confirmation.
        QCOMPARE(SellBillDelete::run("会员销售", "TPOS2"), SellBillDelete::Outcome::Failed);
        QVERIFY(prompt.allAnswered());
    }

    // A double click on a front-counter sale shows the saved sale, read only.
    // A front-counter sale opens in the counter's sale window, showing the saved bill read-only.
    void posSaleOpensReadOnly()
    {
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        addFrontCounterBills();
        ScriptedPrompt prompt;
        auto w = openWindow("TfrmSellBillSearch");
        int at = -1;
        for (int r = 0; r < w->qryMain->rowCount(); ++r)
            if (w->qryMain->value(r, "FBillID").toString() == "TPOS2") at = r;
        QVERIFY(at >= 0);
        QString window;
        bool saveEnabled = true;
        ModalScript script;
        script.then([&](QWidget* view) {
            // Records the class name and whether a button titled 保存 is enabled, then closes the
            // view so openRow returns.
            window = QString::fromLatin1(view->metaObject()->className());
            for (auto* b : view->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("保存")) saveEnabled = b->isEnabled();
            view->close();
        });
        w->openRow(at);
        QVERIFY(script.done());
        QCOMPARE(window, QString("TfrmPosSellMain"));
        QVERIFY(!saveEnabled);
        QVERIFY(prompt.shown.isEmpty());
    }

    // Without "删除" of "Sell005" the command is refused with the rights message.
    void posSaleDeleteNeedsTheRight()
    {
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        addFrontCounterBills();
        // Role 2 gets only the 进入 right of Sell005, not its 删除 right.
        DM->ExecSQL("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName) VALUES('2','前台')");
        const QString enter = DM->QueryValue("SELECT FListID FROM Sys_ModuleList WHERE FModuleID='Sell005' AND FListName='进入'");
        DM->ExecSQL("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) VALUES('2','Sell005',?,1)", {enter.toInt()});
        DM->CurRoleID = "2";
        ScriptedPrompt prompt;
        prompt.expect("您没有该窗口的:删除 权限！");
        // Refused before any confirmation, and TPOS1's line remains.
        QCOMPARE(SellBillDelete::run("会员销售", "TPOS1"), SellBillDelete::Outcome::NoRight);
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM S_PosList WHERE FBillID='TPOS1'"), QString("1"));
        // Granted, it works.
        const QString del = DM->QueryValue("SELECT FListID FROM Sys_ModuleList WHERE FModuleID='Sell005' AND FListName='删除'");
        QVERIFY(!del.isEmpty());
        // With the 删除 right added, the same call confirms and deletes.
        DM->ExecSQL("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) VALUES('2','Sell005',?,1)", {del.toInt()});
        prompt.expect("是否删除当前单据?", Prompt::Yes).expect("成功删除该会员销售单！");
        QCOMPARE(SellBillDelete::run("会员销售", "TPOS1"), SellBillDelete::Outcome::Deleted);
        // Role 1 is put back so the current role does not stay at 2.
        DM->CurRoleID = "1";
    }

    // Deleting a sale gives back what the sale took: stock, card balance, points.
    void posSaleDeleteGivesBack()
    {
        if (!posSaleUpkept())
            QSKIP("the database keeps nothing for front-counter sales in this build (no effect on S_PosList)");
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        // Ten units are bought into stock first, so the sale of two draws from existing stock.
        purchase("B_BuyMain", "CG1", today(), "p1", 10);
        // Stock of g1 in s1, then c1's card money, points and sales total, read as strings so any
        // change shows.
        auto values = [] {
            return QStringList{DM->QueryValue("SELECT FAmount FROM C_StockMain WHERE FGoodsID='g1' AND FStockID='s1'"),
                               DM->QueryValue("SELECT FCardMoney FROM Bs_ClientInfo WHERE FClientID='c1'"),
                               DM->QueryValue("SELECT FAllMark FROM Bs_ClientInfo WHERE FClientID='c1'"),
                               DM->QueryValue("SELECT FSellMoney FROM Bs_ClientInfo WHERE FClientID='c1'")};
        };
        const QStringList before = values();
        DM->ExecSQL("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FStockID,FAllMoney,FCardMoney,FCashMoney,FAllMark)"
                    " VALUES('X1','X1',?,?,'c1','s1',60,60,0,6)",
                    {today(), today() + " 10:00:00"});
        DM->ExecSQL("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney)"
                    " VALUES('X1',1,'g1','u1','','s1',2,30,60)");
        // The sale must change at least one value, or the equality after the delete would prove
        // nothing.
        QVERIFY(values() != before);
        ScriptedPrompt prompt;
        prompt.expect("是否删除当前单据?", Prompt::Yes).expect("成功删除该会员销售单！");
        QCOMPARE(SellBillDelete::run("会员销售", "X1"), SellBillDelete::Outcome::Deleted);
        // After the delete, all four values are back to what they were before the sale.
        QCOMPARE(values(), before);
        keptEqualRebuild();
    }

    // The return-call dialog picks a repair order: the row goes to the caller, the window closes.
    void returnCallPick()
    {
        m_demo.reset();
        TestAccountSet set;
        smallShop();
        // The member's car number matches the repair order's.
        DM->ExecSQL("UPDATE Bs_ClientInfo SET FCarNum='粤A12345' WHERE FClientID='c1'");
        DM->ExecSQL("INSERT INTO WX_ServiceMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FCarNum,FPhone,FMobile,FJSMan)"
                    " VALUES('WX1','WX1',?,?,'c1','粤A12345','020-1234','13800001111','李四')",
                    {today(), today() + " 09:00:00"});
        ScriptedPrompt prompt;
        QVariantMap taken;
        // The setup callback receives the window before it runs, and registers the caller key and
        // the receiver for the picked row.
        bool opened = ModalWindow::open("TfrmServiceBillSearch", nullptr, [&](QWidget* w) {
            auto* caller = dynamic_cast<BillQueryCaller*>(w);
            QVERIFY(caller);
            caller->setCaller("frmReturnCall", [&](const QVariantMap& row) { taken = row; });
            // Once shown, a double click on the first row picks it.
            QTimer::singleShot(0, w, [w] {
                auto* q = static_cast<TBillQueryWindow*>(w);
                QCOMPARE(q->callerKey(), QString("frmReturnCall"));
                // With a caller set, opening row 0 hands the row to the receiver and closes the
                // window, which ends ModalWindow::open.
                q->openRow(0);
            });
        });
        QVERIFY(opened);
        // The picked row also carries the member's code and name, which are not stored on the
        // repair order itself.
        QCOMPARE(taken.value("FBillCode").toString(), QString("WX1"));
        QCOMPARE(taken.value("FBillDate").toString(), today());
        QCOMPARE(taken.value("FClientCode").toString(), QString("K001"));
        QCOMPARE(taken.value("FClientName").toString(), QString("王先生"));
        QCOMPARE(taken.value("FCarNum").toString(), QString("粤A12345"));
        QCOMPARE(taken.value("FPhone").toString(), QString("020-1234"));
        QCOMPARE(taken.value("FMobile").toString(), QString("13800001111"));
        QVERIFY(prompt.shown.isEmpty());
    }

};

QTEST_MAIN(TestBillQueries)
#include "tst_billqueries.moc"
