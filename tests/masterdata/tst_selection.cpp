#include "core/BillLineSet.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/GoodsPick.h"
#include "frameworks/SelectHelpers.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/CategoryTreeView.h"
#include "masterdata/selection/SelectionCallers.h"
#include "masterdata/selection/TfrmSelCharge.h"
#include "masterdata/selection/TfrmSelClient.h"
#include "masterdata/selection/TfrmSelEmployee.h"
#include "masterdata/selection/TfrmSelGoods.h"
#include "masterdata/selection/TfrmSelProvider.h"
#include "masterdata/selection/TfrmSelStockGoods.h"
#include "purchasing/TfrmBuyMain.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {
// A bill window stand-in taking goods into a line set by the caller key's rule.
class GoodsLines : public TakesLines, public GoodsPickTarget {
public:
    // The line set sits on the data module's connection and the given table, keyed by FGoodsID;
    // registering the object in BillLineTargets is what lets a dialog with the same caller key
    // write into it.
    GoodsLines(const QString& key, const TableDef& table) : m_key(key), m_lines(DM->AdoConn(), table, QStringLiteral("FGoodsID"))
    {
        m_lines.ensureBlankLine();
        BillLineTargets::add(this);
    }
    ~GoodsLines() override { BillLineTargets::remove(this); }
    QString callerKey() const override { return m_key; }
    // The session is built on the first call and reused afterwards: its header table is
    // C_StockInitMain and it has one goods line set on C_StockInitList under this object's caller
    // key.
    BillSession& billSession() override
    {
        if (!m_session) {
            BillKind kind;
            kind.windowKey = m_key;
            kind.headerTable = QStringLiteral("C_StockInitMain");
            kind.lineSets = {LineSetKind::goods(QStringLiteral("C_StockInitList"), m_key)};
            m_session = std::make_unique<BillSession>(kind);
        }
        return *m_session;
    }
    // The write rule is looked up from the caller key, so a promotion key and a stock-init key
    // fill different columns; the dialog's discount is passed through unchanged and the call
    // reports success every time.
    bool takeGoods(const QSqlRecord& goods, const QVariant& dialogDiscount) override
    {
        GoodsPick::write(GoodsPick::ruleFor(m_key), *this, goods, dialogDiscount);
        return true;
    }
    // Returning the same set as lines() means whatever GoodsPick writes is exactly what the tests
    // read back.
    BillLineSet& pickLines() override { return m_lines; }
    // Every header field asked for comes back empty, so no picked line takes a value from a
    // header.
    QVariant pickHeader(const QString&) const override { return {}; }
    BillLineSet& lines() { return m_lines; }

private:
    QString m_key;
    BillLineSet m_lines;
    std::unique_ptr<BillSession> m_session;
};

// The stocktaking bill stand-in.
class StockCheck : public TakesStockRows {
public:
    // The line set is built on C_StockCheckList, and the object is registered as a selection
    // caller under the stocktaking key.
    StockCheck() : lines(DM->AdoConn(), QStringLiteral("C_StockCheckList")) { SelectionCallers::add(this); }
    ~StockCheck() override { SelectionCallers::remove(this); }
    QString callerKey() const override { return QStringLiteral("frmStockCheckMain"); }
    BillLineSet* stockCheckLines() override { return &lines; }
    // Every header field answers "s1", the warehouse that the stock dialog in
    // stockDialogRefusesGoodsOnTheBill is also set to.
    QVariant stockCheckHeader(const QString&) const override { return QStringLiteral("s1"); }
    BillLineSet lines;
};

// QVERIFY in a void helper only returns from the helper on failure; the calling test carries on.
void show(QWidget& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// A real double click on a row as shown.
void doubleClick(DataGrid* grid, int row)
{
    QTableView* v = grid->view();
    const QRect cell = v->visualRect(grid->gridModel()->index(row, 1));
    // The single click first makes the row current, then the double click at the same point of
    // column 1 picks it.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
}

// Only the rows loaded so far are read, since the loop stops at rowCount; sorting makes
// comparisons independent of grid order.
QStringList listed(TSelectDialog& d, const char* field)
{
    QStringList keys;
    for (int row = 0; row < d.rowCount(); ++row) keys << d.record(row).value(QString::fromLatin1(field)).toString();
    keys.sort();
    return keys;
}

// Returns the first matching row index, or -1 when no loaded row matches.
int rowOf(TSelectDialog& d, const char* field, const QString& value)
{
    for (int row = 0; row < d.rowCount(); ++row)
        if (d.record(row).value(QString::fromLatin1(field)).toString() == value) return row;
    return -1;
}
} // namespace

// The selection dialogs driven offscreen: goods offered per caller, lines written into the
// caller, "全选", the stocktaking duplicate test, single choice and the search line.
class TestSelection : public QObject {
    Q_OBJECT

    void prepare()
    {
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s2','二号库')");
        DM->ExecSQL("INSERT INTO Bs_Colour(FColourID,FChColourName) VALUES('c1','红')");
        const char* goods = "INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,"
                            "FBuyPrice,FSalePrice,FCostPrice,FDiscount,FEnable) VALUES(?,?,?,?,'u1','s1',?,?,?,?,?,?)";
        // The tests treat FProperty 1 as stock goods and 0 (v1) as a service; g4 has FEnable 1 and
        // is listed only once cxDisplay is checked.
        DM->ExecSQL(goods, {"g1", "0001", "6901", "全合成机油", 1, 100, 150, 90, 95, 0});
        DM->ExecSQL(goods, {"g2", "0002", "6902", "防冻液", 1, 30, 45, 28, 90, 0});
        DM->ExecSQL(goods, {"g3", "0003", "6903", "O'Neil 刹车片", 1, 60, 80, 55, 100, 0});
        DM->ExecSQL(goods, {"g4", "0004", "6904", "停售雨刮", 1, 10, 20, 9, 100, 1});
        DM->ExecSQL(goods, {"v1", "1001", "", "100%精洗", 0, 0, 50, 0, 100, 0});
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','001','星光汽配')");
        DM->ExecSQL("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p2','002','远东油品')");
        DM->ExecSQL("INSERT INTO Bs_Employee(FEmployeeID,FEmployeeCode,FName) VALUES('e1','01','张师傅')");
        const char* stock = "INSERT INTO C_StockMain(FGoodsID,FColourID,FStockID,FAmount) VALUES(?,?,?,?)";
        // Stock per goods across colours and warehouses: g1 is 5 + 2.5 = 7.5 in s1, g2 is 3 in s1
        // plus 7 in s2, and g3 has no row.
        DM->ExecSQL(stock, {"g1", "", "s1", 5});
        DM->ExecSQL(stock, {"g1", "c1", "s1", 2.5});
        DM->ExecSQL(stock, {"g2", "", "s1", 3});
        DM->ExecSQL(stock, {"g2", "", "s2", 7});
    }

private slots:
    void goodsOfferedByCaller_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QStringList>("offered");
        // Each row pairs a caller key with the sorted goods keys it should list while disabled
        // goods are hidden.
        QTest::newRow("repair items: services") << "frmServiceMainItem" << QStringList{"v1"};
        QTest::newRow("counted services") << "frmClientTime" << QStringList{"v1"};
        QTest::newRow("repair goods: stock goods") << "frmServiceMainGoods" << QStringList{"g1", "g2", "g3"};
        QTest::newRow("purchase: stock goods") << "frmBuyMain" << QStringList{"g1", "g2", "g3"};
        QTest::newRow("front counter: both") << "frmPosSellMain" << QStringList{"g1", "g2", "g3", "v1"};
    }

    void goodsOfferedByCaller()
    {
        QFETCH(QString, caller);
        QFETCH(QStringList, offered);
        TestAccountSet set;
        prepare();
        TfrmSelGoods d;
        d.setCallerKey(caller);
        show(d);
        QCOMPARE(listed(d, "FGoodsID"), offered);
        // Disabled goods only when asked for.
        d.cxDisplay->setChecked(true);
        // g4 is a stock good, so it appears after checking cxDisplay only for callers that list
        // g1; the service-only callers never show it.
        QCOMPARE(listed(d, "FGoodsID").contains("g4"), offered.contains("g1"));
    }

    // The goods selector's category tree opens on the top categories (nothing but categories
    // shown), offers the goods window's commands, and a category really named "temp" is a
    // category like any other.
    void goodsCategoryTree()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        prepare();
        // Category 1 is top-level and named temp, category 2 is its child, and category 3 is an
        // empty top-level category; g1 and g2 are filed under temp.
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName) VALUES('1','01','temp')");
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName,FParentID) VALUES('2','02','机油','1')");
        DM->ExecSQL("INSERT INTO Bs_Type(FTypeID,FTypeCode,FTypeName) VALUES('3','03','空类别')");
        DM->ExecSQL("UPDATE Bs_GoodsInfo SET FTypeID='1' WHERE FGoodsID IN ('g1','g2')");
        TfrmSelGoods d;
        d.setCallerKey("frmBuyMain");
        show(d);
        QTreeWidgetItem* root = d.tv1->root();
        QVERIFY(root->isExpanded());
        QStringList top;
        for (int i = 0; i < root->childCount(); ++i) top << root->child(i)->text(0);
        // Only the two top-level categories sit under the expanded root; the child 机油 is not among
        // them.
        QCOMPARE(top, QStringList({"temp", "空类别"}));
        QStringList commands;
        for (QAction* a : d.tv1->pmTreeView->actions()) commands << a->text();
        QCOMPARE(commands, QStringList({"新建类别", "重命名", "删除类别"}));

        QTreeWidgetItem* temp = root->child(0);
        d.tv1->setCurrentItem(temp);
        // Making a category current filters the goods list to that category: g1 and g2 for temp.
        QCOMPARE(listed(d, "FGoodsID"), QStringList({"g1", "g2"}));
        temp->setExpanded(true);
        QCOMPARE(temp->childCount(), 1);
        QCOMPARE(temp->child(0)->text(0), QStringLiteral("机油"));

        d.tv1->setCurrentItem(root->child(1));
        QVERIFY(d.tv1->nDelete->isEnabled());
        // Deleting asks for confirmation; answering Yes removes the empty category from the tree
        // and from Bs_Type.
        prompt.expect("是否删除该类别?", Prompt::Yes);
        d.tv1->nDelete->trigger();
        QCOMPARE(root->childCount(), 1);
        QCOMPARE(DM->QueryValue("SELECT COUNT(*) FROM Bs_Type WHERE FTypeName='空类别'"), QStringLiteral("0"));
        QVERIFY(prompt.allAnswered());
    }

    void stockBoxShowsAllWarehouses()
    {
        TestAccountSet set;
        prepare();
        TfrmSelGoods d;
        d.setCallerKey("frmBuyMain");
        show(d);
        // For a purchase caller neither the select-all button nor the discount box is shown.
        QVERIFY(!d.btnSelectAll->isVisible() && !d.TxtDiscount->isVisible());
        // The stock box sums all warehouses and colours of the current goods: g2 gives 3 + 7 = 10,
        // g1 gives 7.5, and g3 with no stock rows gives 0.
        d.DBGridEh1->setCurrentSourceRow(rowOf(d, "FGoodsID", "g2"));
        QCOMPARE(d.TxtStockAmount->text(), QString("10"));
        d.DBGridEh1->setCurrentSourceRow(rowOf(d, "FGoodsID", "g1"));
        QCOMPARE(d.TxtStockAmount->text(), QString("7.5"));
        d.DBGridEh1->setCurrentSourceRow(rowOf(d, "FGoodsID", "g3"));
        QCOMPARE(d.TxtStockAmount->text(), QString("0"));
    }

    // Three double clicks in the goods dialog opened by F7 from a purchase bill.
    void threeDoubleClicksFillThePurchaseBill()
    {
        TestAccountSet set;
        prepare();
        ScriptedPrompt prompt;
        TfrmBuyMain w;
        show(w);
        // A new bill is started before F7 opens the goods dialog for it.
        w.act_Add->trigger();
        // The step is queued before the key press because the dialog runs modally; it is handed
        // the dialog once that opens.
        ModalScript script;
        script.then([](QWidget* d) {
            auto* sel = qobject_cast<TfrmSelGoods*>(d);
            QVERIFY(sel);
            QCOMPARE(sel->callerKey(), QString("frmBuyMain"));
            QVERIFY(QTest::qWaitForWindowExposed(sel));
            // Rows 0 to 2 hold g1, g2 and g3 in that order, as the later checks assume.
            for (int row = 0; row < 3; ++row) doubleClick(sel->DBGridEh1, row);
            QVERIFY(sel->isVisible()); // it stays open for more
            sel->close();
        });
        QTest::keyClick(w.windowHandle(), Qt::Key_F7);
        // Waits until the queued step has run and the modal dialog has closed.
        QTRY_VERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        BillLineSet& lines = w.session().lines();
        // Three picked lines plus a trailing blank; prices are the goods' FBuyPrice values (100,
        // 30, 60) and FListID numbers lines from 1.
        QCOMPARE(lines.lineCount(), 4);
        const QStringList ids = {"g1", "g2", "g3"};
        const QList<double> prices = {100, 30, 60};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(lines.value(row, "FGoodsID").toString(), ids.at(row));
            QCOMPARE(lines.value(row, "FAmount").toDouble(), 1.0);
            QCOMPARE(lines.value(row, "FPrice").toDouble(), prices.at(row));
            QCOMPARE(lines.value(row, "FListID").toInt(), row + 1);
        }
        QVERIFY(lines.isBlank(3));
    }

    void selectAllForInitialStock()
    {
        TestAccountSet set;
        prepare();
        // Built before the dialog so that it is already registered under frmStockInitMain.
        GoodsLines bill("frmStockInitMain", *Schema::instance().table("C_StockInitList"));
        TfrmSelGoods d;
        d.setCallerKey("frmStockInitMain");
        show(d);
        QVERIFY(d.btnSelectAll->isVisible() && !d.TxtDiscount->isVisible());
        d.btnSelectAll->click();
        BillLineSet& lines = bill.lines();
        QCOMPARE(lines.lineCount(), 4);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(lines.value(row, "FAmount").toDouble(), 1.0);
            QCOMPARE(lines.value(row, "FStockID").toString(), QString("s1"));
        }
        QCOMPARE(lines.value(1, "FPrice").toDouble(), 30.0);
        QVERIFY(lines.isBlank(3));
        QCOMPARE(lines.value(3, "FAuditing").toInt(), 0);
    }

    void selectAllForPromotion()
    {
        TestAccountSet set;
        prepare();
        using namespace col;
        const TableDef salesLines{"T_SalesLines",
                                  {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), key("FUnitID"),
                                   key("FColourID"), text("FType", 20), real("FPrice"), real("FDiscount")},
                                  {"FBillID", "FListID"},
                                  {}};
        {
            // The dialog's own discount, fixed once, goes to every line.
            GoodsLines bill("frmSellSales", salesLines);
            TfrmSelGoods d;
            d.setCallerKey("frmSellSales");
            show(d);
            QVERIFY(d.btnSelectAll->isVisible() && d.TxtDiscount->isVisible());
            d.TxtDiscount->setText("85");
            d.btnSelectAll->click();
            QCOMPARE(bill.lines().lineCount(), 4);
            for (int row = 0; row < 3; ++row) {
                QCOMPARE(bill.lines().value(row, "FDiscount").toDouble(), 85.0);
                QCOMPARE(bill.lines().value(row, "FType").toString(), QString("全部"));
            }
            QCOMPARE(bill.lines().value(0, "FPrice").toDouble(), 150.0);
        }
        {
            // Without it: the discount of the row current when the button is pressed.
            GoodsLines bill("frmSellSales", salesLines);
            TfrmSelGoods d;
            d.setCallerKey("frmSellSales");
            show(d);
            // g2 is current and its own FDiscount is 90, so select all writes 90 on all three
            // lines.
            d.DBGridEh1->setCurrentSourceRow(rowOf(d, "FGoodsID", "g2"));
            d.btnSelectAll->click();
            for (int row = 0; row < 3; ++row) QCOMPARE(bill.lines().value(row, "FDiscount").toDouble(), 90.0);
            // A double click uses the goods' own discount.
            doubleClick(d.DBGridEh1, 0);
            QCOMPARE(bill.lines().value(3, "FDiscount").toDouble(), 95.0);
        }
    }

    void stockDialogRefusesGoodsOnTheBill()
    {
        TestAccountSet set;
        prepare();
        StockCheck bill;
        // g1 without colour is on the bill already (a missing colour).
        bill.lines.setValues(bill.lines.ensureBlankLine(), {{"FGoodsID", "g1"}, {"FColourID", QVariant()}});
        bill.lines.appendLine();
        TfrmSelStockGoods d;
        d.setStockID("s1");
        show(d);
        // Warehouse s1 has g1 without colour, g1 in c1 and g2; g2's s2 row is left out.
        QCOMPARE(d.rowCount(), 3); // warehouse s1 only
        ScriptedPrompt prompt;
        prompt.expect("该商品已选择！");
        int plain = -1;
        for (int row = 0; row < d.rowCount(); ++row)
            if (d.record(row).value("FGoodsID").toString() == "g1" && d.record(row).value("FColourID").toString().isEmpty()) plain = row;
        QVERIFY(plain >= 0);
        // Choosing goods already on the bill raises the prompt and adds nothing, so the count
        // stays at 2.
        d.chooseRow(plain);
        QVERIFY(prompt.allAnswered());
        QCOMPARE(bill.lines.lineCount(), 2);

        d.btnSelectAll->click(); // adds g1 red and g2, skips g1
        QCOMPARE(bill.lines.lineCount(), 4);
        QVERIFY(bill.lines.isBlank(3));
        QStringList added;
        for (int row = 1; row < 3; ++row)
            added << bill.lines.value(row, "FGoodsID").toString() + "/" + bill.lines.value(row, "FColourID").toString();
        added.sort();
        QCOMPARE(added, QStringList({"g1/c1", "g2/"}));
        const int g2 = bill.lines.value(1, "FGoodsID").toString() == "g2" ? 1 : 2;
        // The stock amount is s1's 3, not the 10 across warehouses; the check amount starts equal
        // to it and the price is g2's cost price of 28.
        QCOMPARE(bill.lines.value(g2, "FStockAmount").toDouble(), 3.0);
        QCOMPARE(bill.lines.value(g2, "FCheckAmount").toDouble(), 3.0);
        QCOMPARE(bill.lines.value(g2, "FPrice").toDouble(), 28.0);
        QCOMPARE(bill.lines.value(g2, "FStockID").toString(), QString("s1"));
        // Closing the dialog clears the warehouse it was set to.
        d.close();
        QVERIFY(d.stockID().isEmpty());
    }

    // A long list is read a page at a time: more as the grid reaches its end, all of it for
    // "全选"; the search and the stock box work on any page.
    void longListReadInPages()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        {
            // One transaction for the 450 inserts; codes are zero-padded to four digits, so g433
            // has code 0433.
            Database::Transaction tx(DM->AdoConn());
            for (int g = 1; g <= 450; ++g)
                DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FStockID,FProperty) VALUES(?,?,?,'u1','s1',1)",
                            {QString("g%1").arg(g), QString("%1").arg(g, 4, 10, QChar('0')), QString("机油%1").arg(g)});
            // Only g420 gets stock, so finding it checks the stock box past the first two pages.
            DM->ExecSQL("INSERT INTO C_StockMain(FGoodsID,FColourID,FStockID,FAmount) VALUES('g420','','s1',6)");
            tx.commit();
        }
        const int page = TfrmSelGoods::definition().pageRows;
        QCOMPARE(page, 200);
        GoodsLines bill("frmStockInitMain", *Schema::instance().table("C_StockInitList"));
        TfrmSelGoods d;
        d.setCallerKey("frmStockInitMain");
        show(d);
        QCOMPARE(d.rowCount(), page);
        QScrollBar* bar = d.DBGridEh1->view()->verticalScrollBar();
        // Scrolling to the bottom loads one more page, 200 to 400, without moving the current row.
        bar->setValue(bar->maximum());
        QCOMPARE(d.rowCount(), 2 * page);
        QCOMPARE(d.DBGridEh1->currentSourceRow(), 0); // the cursor stays where it was
        // Lets the view lay out the new rows so the scroll bar's maximum grows before the second
        // scroll.
        QCoreApplication::processEvents(); // the view lays the new rows out
        bar->setValue(bar->maximum());
        // The third load brings the remaining 50 rows, after which fetchMore reports nothing left.
        QCOMPARE(d.rowCount(), 450);
        QVERIFY(!d.fetchMore());
        QCOMPARE(listed(d, "FGoodsID").size(), 450); // no row twice
        d.DBGridEh1->setCurrentSourceRow(rowOf(d, "FGoodsID", "g420"));
        QCOMPARE(d.TxtStockAmount->text(), QString("6"));

        d.cxQuery->setText("0433");
        // The search runs over all goods, not only the loaded pages; clearing it and querying
        // again reloads just the first page.
        d.btnQueryClick();
        QCOMPARE(listed(d, "FGoodsID"), QStringList{"g433"});
        d.cxQuery->clear();
        d.btnQueryClick();
        QCOMPARE(d.rowCount(), page);
        // Select all reads every goods row, not just the loaded page: 450 lines plus the blank
        // give 451.
        d.btnSelectAll->click();
        QCOMPARE(bill.lines().lineCount(), 451);
    }

    void singleChoice()
    {
        TestAccountSet set;
        prepare();
        // One script serves every modal dialog below, its steps consumed in the order they were
        // queued.
        ModalScript script;
        // The employee's name, not its key.
        script.then([](QWidget* d) {
            auto* sel = qobject_cast<TfrmSelEmployee*>(d);
            QVERIFY(sel);
            QVERIFY(QTest::qWaitForWindowExposed(sel));
            doubleClick(sel->DBGridEh1, 0);
        });
        // The employee selector returns the chosen employee's name rather than its key.
        QCOMPARE(RunSelector("TfrmSelEmployee", nullptr), QString("张师傅"));

        // The provider's key and name into a button edit; closing without a choice empties it.
        QLineEdit provider;
        script.then([](QWidget* d) {
            auto* sel = qobject_cast<TfrmSelProvider*>(d);
            QVERIFY(QTest::qWaitForWindowExposed(sel));
            sel->cxQuery->setText("远东");
            sel->btnQuery->click();
            QCOMPARE(sel->rowCount(), 1);
            doubleClick(sel->DBGridEh1, 0);
        });
        // The chosen provider's key goes into the edit's "value" property and its name into the
        // text.
        SelectProviderTo("TfrmSelProvider", &provider);
        QCOMPARE(provider.property("value").toString(), QString("p2"));
        QCOMPARE(provider.text(), QString("远东油品"));
        script.then([](QWidget* d) { d->close(); });
        SelectProviderTo("TfrmSelProvider", &provider);
        QCOMPARE(provider.property("value").toString(), QString());
        QCOMPARE(provider.text(), QString());

        // SelectInto writes the empty choice too.
        RowSet rows;
        rows.setSql("Select * From Bs_ProviderInfo Where FProviderID='p1'");
        rows.setUpdateTable("Bs_ProviderInfo", "FProviderID");
        rows.open();
        rows.edit(0);
        script.then([](QWidget* d) { d->close(); });
        // Closing the dialog without a choice still writes an empty value into the row's FRemark.
        SelectInto("TfrmSelEmployee", nullptr, rows, 0, "FRemark");
        QCOMPARE(rows.value(0, "FRemark").toString(), QString());
        // By now all four queued steps must have run, none against an unexpected dialog.
        QTRY_VERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
    }

    void searchBindsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Each case pairs search text with the goods it should find: the quote matches O'Neil, the
        // injection text matches nothing, and % works as a pattern that matches everything.
        QTest::newRow("quote") << "O'" << QStringList{"g3"};
        QTest::newRow("injection") << "' or 1=1 --" << QStringList{};
        QTest::newRow("percent is a pattern") << "%" << QStringList{"g1", "g2", "g3", "v1"};
        QTest::newRow("pattern inside text") << "100%洗" << QStringList{"v1"};
        QTest::newRow("code") << "000" << QStringList{"g1", "g2", "g3"};
        QTest::newRow("empty: all") << "  " << QStringList{"g1", "g2", "g3", "v1"};
    }

    void searchBindsItsText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TestAccountSet set;
        prepare();
        TfrmSelGoods d;
        d.setCallerKey("frmPosSellMain");
        show(d);
        // F6 is the key that moves the focus to the search field.
        QTest::keyClick(&d, Qt::Key_F6);
        QTRY_VERIFY(d.cxQuery->hasFocus());
        d.cxQuery->setText(text);
        d.btnQuery->click();
        QCOMPARE(listed(d, "FGoodsID"), found);
    }
};

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
