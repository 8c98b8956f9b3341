/*
 * Checks that the shop's quantity, price and money places reach every spot where a number is shown
 * or typed. setPlaces writes the three places into the company row and reloads them through DM.
 * Each test that calls it sees the new places from that point on, and the grid, editor and bill
 * tests rely on the reload coming before they read or type. formatsTakeThePlaces is table-driven
 * over DisplayFormat::withPlaces, while the later tests each build a TestAccountSet first so their
 * writes land in their own account set.
 */
#include "admin/SystemSettings.h"
#include "core/BillLineSet.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "database/DecimalPlaces.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/GridModel.h"
#include "frameworks/grid/NumberEditor.h"
#include "purchasing/TfrmBuyMain.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

// The shop's decimal places as the user meets them: the grids show and the number editors take
// quantities, prices and amounts at the places of the settings window, from the moment it saves.
class TestDecimalPlaces : public QObject {
    Q_OBJECT

    // What the settings window does on OK: store the row, then reload the company values.
    static void setPlaces(int quantity, int price, int money)
    {
        // Loading the stored row first keeps every other company field as it was, so writing it
        // back changes only the three digit fields.
        SystemSettings::Company c = SystemSettings::load(DM->AdoConn());
        c.amountDig = quantity;
        c.priceDig = price;
        c.moneyDig = money;
        SystemSettings::store(DM->AdoConn(), c);
        // Without this reload the stored row changes but DM keeps the places it already holds, and
        // the grids and editors would go on showing the old ones.
        DM->LoadCompany();
    }

    // Cells and editors take keys only in an exposed, active window, so both waits are checked
    // before any typing starts.
    static void show(QWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // Forwards the purchase window's grid to the shared typing helper, so a test names a cell by
    // row and column caption.
    static void typeIntoCell(TfrmBuyMain& w, int row, const QString& caption, const QString& text)
    {
        ::typeIntoCell(w.DBGridEh1, row, caption, text);
    }

private slots:
    // Each row gives a pattern, a place count and the pattern expected back. A count of -1 stands
    // for a field with no setting and leaves the pattern unchanged.
    void formatsTakeThePlaces_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("expected");
        // Both the positive and the negative section of the money pattern take the new count.
        QTest::newRow("money, three") << fmt::money << 3 << QStringLiteral("#,0.000元;-#,0.000元");
        QTest::newRow("money, none") << fmt::money << 0 << QStringLiteral("#,0元;-#,0元");
        // Optional digits stay optional, so four places give four # signs and a value like 2.5
        // keeps showing as 2.5.
        QTest::newRow("quantity stays optional") << fmt::quantity << 4 << QStringLiteral("#,0.####");
        QTest::newRow("whole numbers stay whole") << fmt::count << 3 << fmt::count;
        QTest::newRow("text after the number") << QStringLiteral("0.##%") << 1 << QStringLiteral("0.#%");
        // Only the digits outside the quotes change, because the quoted 0.0 is text.
        QTest::newRow("quoted text untouched") << QStringLiteral("\"第0.0期\"0.00") << 1 << QStringLiteral("\"第0.0期\"0.0");
        QTest::newRow("no setting") << fmt::money << -1 << fmt::money;
    }

    void formatsTakeThePlaces()
    {
        QFETCH(QString, pattern);
        QFETCH(int, places);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::withPlaces(pattern, places), expected);
    }

    void gridsShowThePlacesOfTheSettings()
    {
        TestAccountSet set;
        // Five columns named after fields. The last holds text that looks like a number, to show
        // that text columns are not reformatted.
        QStandardItemModel source(0, 5);
        source.setHorizontalHeaderLabels({"FAllMoney", "FPrice", "FAmount", "FTotal", "FRemark"});
        auto addRow = [&](double money, double price, double amount) {
            source.appendRow({new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem});
            const int r = source.rowCount() - 1;
            source.setData(source.index(r, 0), money, Qt::EditRole);
            source.setData(source.index(r, 1), price, Qt::EditRole);
            source.setData(source.index(r, 2), amount, Qt::EditRole);
            source.setData(source.index(r, 3), money, Qt::EditRole);
            source.setData(source.index(r, 4), QStringLiteral("12.34567"), Qt::EditRole);
        };
        // The values sit on rounding edges: 1234.5675 at three places gives 1,234.568, 0.0005
        // gives 0.001, and 2.675 at two places gives 2.68.
        addRow(1234.5675, 12.34567, 2.5);
        addRow(0.0005, 2.675, -1.25);
        GridModel grid;
        // FPrice gets no format here, yet it still follows the price setting. FRemark, holding
        // text, stays as stored.
        grid.setColumns({GridColumn("FAllMoney", "金额").fmt(fmt::money).sumFooter(), GridColumn("FPrice", "单价"),
                         GridColumn("FAmount", "数量").fmt(fmt::quantity).sumFooter(),
                         GridColumn("FTotal", "卡内金额").fmt(fmt::money), GridColumn("FRemark", "备注")});
        grid.setSourceModel(&source);
        auto texts = [&](int row) {
            QStringList out;
            for (int c = 0; c < grid.columnCount(); ++c) out << grid.displayText(row, c);
            return out;
        };

        // The new account set's places: two everywhere.
        QCOMPARE(texts(0), QStringList({"1,234.57元", "12.35", "2.5", "1,234.57元", "12.34567"}));
        // 0.0005 shows as 0.00 at two places but as 0.001 at three, rounding half away from zero.
        QCOMPARE(texts(1), QStringList({"0.00元", "2.68", "-1.25", "0.00元", "12.34567"}));

        // The arguments are quantity 0, price 4 and money 3.
        setPlaces(0, 4, 3);
        // Money in three places (also a money column no table lists), prices in four,
        // quantities whole; text columns as they are; the sums too.
        QCOMPARE(texts(0), QStringList({"1,234.568元", "12.3457", "3", "1,234.568元", "12.34567"}));
        // At four price places 2.675 shows as 2.675 because the # digits drop trailing zeros. As a
        // whole quantity, -1.25 shows as -1 and 2.5 as 3.
        QCOMPARE(texts(1), QStringList({"0.001元", "2.675", "-1", "0.001元", "12.34567"}));
        // Footers add the stored values and round the sum: 1234.5675 + 0.0005 = 1234.568, and 2.5
        // + -1.25 = 1.25 shows as 1, not the 3 + -1 = 2 of the cells shown.
        QCOMPARE(grid.footerText(0), QString("1,234.568元"));
        QCOMPARE(grid.footerText(2), QString("1"));
        // Printouts and exports take the same masks.
        QCOMPARE(grid.headerData(0, Qt::Horizontal, Qt::UserRole + 2).toString(), QString("#,0.000元;-#,0.000元"));
        QCOMPARE(grid.headerData(1, Qt::Horizontal, Qt::UserRole + 2).toString(), QString("#,0.####"));
        QCOMPARE(grid.headerData(4, Qt::Horizontal, Qt::UserRole + 2).toString(), QString());
        // Nothing stored is rounded.
        QCOMPARE(grid.value(0, 0).toDouble(), 1234.5675);
        // Labels beside the grids (a member's card money, a sale's total) show the same.
        QCOMPARE(DisplayFormat::applyFor("FCardMoney", fmt::money, 1234.5675), QString("1,234.568元"));
        QCOMPARE(DisplayFormat::applyFor("FAllMark", fmt::count, 12), QString("12"));
    }

    void editorsRoundWhatIsTyped()
    {
        TestAccountSet set;
        setPlaces(0, 2, 3);
        QWidget parent;
        auto* price = new QLineEdit(&parent);
        auto* amount = new QLineEdit(&parent);
        auto* other = new QLineEdit(&parent);
        // Each editor is tied to a table and field and takes that field's places. FRemark has no
        // setting.
        NumberEditor::restrictColumn(price, "S_SellList", "FPrice");
        NumberEditor::restrictColumn(amount, "S_SellList", "FAmount");
        NumberEditor::restrictColumn(other, "S_SellList", "FRemark");
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy edited(price, &QLineEdit::textEdited);

        price->setFocus();
        QTest::keyClicks(price, "2.675");
        // 2.675 becomes 2.68 even though the stored double lies just below 2.675.
        QCOMPARE(NumberEditor::value(price).toDouble(), 2.68); // half away from zero, not 2.67
        // Leaving the editor rewrites its text with the rounded value, and the textEdited spy sees
        // that text too.
        QTest::keyClick(price, Qt::Key_Tab);
        QCOMPARE(price->text(), QString("2.68"));
        QCOMPARE(edited.last().first().toString(), QString("2.68")); // listeners of typing take it
        price->clear();
        price->setFocus();
        // -0.125 rounds away from zero to -0.13.
        QTest::keyClicks(price, "-0.125");
        QTest::keyClick(price, Qt::Key_Tab);
        QCOMPARE(price->text(), QString("-0.13"));

        amount->setFocus();
        // With zero quantity places the point key is not taken, so typing 1.5 enters 15.
        QTest::keyClicks(amount, "1.5"); // no point with whole quantities
        QCOMPARE(amount->text(), QString("15"));

        other->setFocus();
        // A field with no setting is still cut, here to six places: 1.1234567 becomes 1.123457.
        QTest::keyClicks(other, "1.1234567");
        QTest::keyClick(other, Qt::Key_Tab);
        QCOMPARE(other->text(), QString("1.123457"));
    }

    void billLinesTakeTheRoundedEntry()
    {
        TestAccountSet set;
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','桶')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FUnitID,FStockID,FProperty,FBuyPrice)"
                    " VALUES('g1','0001','6901','全合成机油','u1','s1',1,100)");
        // The arguments are quantity 2, price 3 and money 1.
        setPlaces(2, 3, 1);
        ScriptedPrompt prompt;
        TfrmBuyMain w;
        show(w);
        w.act_Add->trigger();
        typeIntoCell(w, 0, "商品编号", "0001");
        // 1.005 at two places is stored as 1.01.
        typeIntoCell(w, 0, "数量", "1.005");
        typeIntoCell(w, 0, "单价", "12.34567");
        // The bill line holds the rounded entries, not the typed text.
        BillLineSet& lines = w.session().lines();
        QCOMPARE(lines.value(0, "FAmount").toDouble(), 1.01);
        QCOMPARE(lines.value(0, "FPrice").toDouble(), 12.346);
        // The money follows the rounded entries and shows one place.
        const GridModel* grid = w.DBGridEh1->gridModel();
        QCOMPARE(grid->displayText(0, w.DBGridEh1->columnOf("单价")), QString("12.346"));
        // Money comes from the rounded entries: 1.01 × 12.346 = 12.46946, which shows as 12.5 at
        // one place. The unrounded 1.005 × 12.34567 would give 12.4.
        QCOMPARE(grid->displayText(0, w.DBGridEh1->columnOf("金额")), QString("12.5"));
    }
};

// QTEST_MAIN creates the application and runs each private slot in declaration order.
QTEST_MAIN(TestDecimalPlaces)
#include "tst_decimalplaces.moc"
