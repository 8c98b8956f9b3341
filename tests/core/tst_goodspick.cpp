/*
 * Checks the per-caller rules that decide how a goods row picked in the goods dialog is written
 * into a bill's lines. GoodsPick::ruleFor maps a caller key to a GoodsPickRule, whose
 * offerCondition limits which goods are offered. GoodsPick::write copies one goods record into the
 * lines of a GoodsPickTarget, taking warehouses, types and discounts from the header, the bill's
 * discount box, the dialog's box or the goods itself. Each data row names a caller, what it
 * supplies, the fields expected on every written line, and which goods it offers.
 */
#include "core/BillLineSet.h"
#include "core/DataModule.h"
#include "core/GoodsPick.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

namespace {
// One line table wide enough for every caller's fields.
TableDef wideLines()
{
    using namespace col;
    // The key is FBillID plus FListID, so one bill can hold many numbered lines.
    return {"T_PickList",
            {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), text("FBarCode", 20),
             key("FUnitID"), key("FColourID"), key("FStockID"), key("FInStockID"), key("FOutStockID"), real("FAmount"),
             real("FPrice"), real("FDiscount"), real("FCostPrice"), text("FType", 20), text("FGoodsName", 100),
             text("FSpec", 100), text("FChUnitName", 100), text("FChColourName", 100), flag("FAuditing")},
            {"FBillID", "FListID"},
            {}};
}

struct Target : GoodsPickTarget {
    BillLineSet* lines;
    QVariantMap header;
    QVariant box;
    // lines must be set before write is called, since this dereferences it.
    BillLineSet& pickLines() override { return *lines; }
    QVariant pickHeader(const QString& f) const override { return header.value(f); }
    QVariant pickDiscountBox() const override { return box; }
};
} // namespace

// The goods dialog's fill rules, one row per caller key.
class TestGoodsPick : public QObject {
    Q_OBJECT
private slots:
    void rulesByCaller_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QVariantMap>("header");
        QTest::addColumn<QVariant>("billBox");
        QTest::addColumn<QVariant>("dialogBox");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QString>("offer");
        const QVariantMap none;
        // The goods record has buy price 100, sale price 150, discount 95, cost 80, warehouse s1
        // and barcode 6901. Purchase rows therefore expect 100 and sale rows 150. The discount
        // comes from the bill's box (90, 88), the dialog's box (70) or the goods (95).
        QTest::newRow("purchase") << "frmBuyMain" << none << QVariant(90) << QVariant()
                                  << QVariantMap{{"FBarCode", "6901"}, {"FStockID", "s1"}, {"FAmount", 1}, {"FPrice", 100}, {"FDiscount", 90}}
                                  << "stock";
        QTest::newRow("purchase without box") << "frmBuyMain" << none << QVariant() << QVariant()
                                              << QVariantMap{{"FPrice", 100}, {"FDiscount", QVariant()}} << "stock";
        // A purchase return keeps the buy price but leaves the discount empty even with a box of
        // 90.
        QTest::newRow("purchase return") << "frmBuyReturnMain" << none << QVariant(90) << QVariant()
                                         << QVariantMap{{"FPrice", 100}, {"FDiscount", QVariant()}, {"FAmount", 1}} << "stock";
        QTest::newRow("sale, box empty") << "frmSellMain" << none << QVariant() << QVariant()
                                         << QVariantMap{{"FPrice", 150}, {"FDiscount", 95}, {"FCostPrice", 80}} << "stock";
        QTest::newRow("sale, box set") << "frmSellMain" << none << QVariant(88) << QVariant()
                                       << QVariantMap{{"FDiscount", 88}} << "stock";
        QTest::newRow("promotion") << "frmSellSales" << none << QVariant() << QVariant(70)
                                   << QVariantMap{{"FType", "全部"}, {"FDiscount", 70}, {"FPrice", 150}, {"FAmount", QVariant()}} << "stock";
        QTest::newRow("cash voucher") << "frmSellCash" << none << QVariant() << QVariant()
                                      << QVariantMap{{"FPrice", QVariant()}, {"FAmount", QVariant()}} << "stock";
        QTest::newRow("front counter uses the header warehouse")
            << "frmPosSellMain" << QVariantMap{{"FStockID", "s9"}} << QVariant() << QVariant()
            << QVariantMap{{"FStockID", "s9"}, {"FPrice", 150}, {"FDiscount", 95}} << "both";
        QTest::newRow("counted services") << "frmClientTime" << none << QVariant() << QVariant()
                                          << QVariantMap{{"FAmount", 1}, {"FPrice", QVariant()}} << "services";
        QTest::newRow("repair items") << "frmServiceMainItem" << none << QVariant() << QVariant()
                                      << QVariantMap{{"FType", "客付"}, {"FPrice", 150}, {"FCostPrice", 80}} << "services";
        // Without a header warehouse the repair-parts line falls back to the goods' own s1.
        QTest::newRow("repair parts, no header warehouse") << "frmServiceMainGoods" << none << QVariant() << QVariant()
                                                           << QVariantMap{{"FStockID", "s1"}, {"FType", "客付"}} << "stock";
        QTest::newRow("settlement items carry names") << "frmFootMainItem" << none << QVariant() << QVariant()
                                                      << QVariantMap{{"FGoodsName", "全合成机油"}, {"FSpec", "4L"}} << "services";
        QTest::newRow("initial stock") << "frmStockInitMain" << none << QVariant() << QVariant()
                                       << QVariantMap{{"FStockID", "s1"}, {"FPrice", 100}} << "stock";
        QTest::newRow("transfer takes both warehouses from the header")
            << "frmStockMoveMain" << QVariantMap{{"FInStockID", "s2"}, {"FOutStockID", "s3"}} << QVariant() << QVariant()
            << QVariantMap{{"FInStockID", "s2"}, {"FOutStockID", "s3"}, {"FStockID", QVariant()}} << "stock";
        QTest::newRow("loss takes the type") << "frmStockLoseMain" << QVariantMap{{"FType", "报损"}} << QVariant() << QVariant()
                                             << QVariantMap{{"FType", "报损"}, {"FStockID", "s1"}} << "stock";
    }
    void rulesByCaller()
    {
        QFETCH(QString, caller);
        QFETCH(QVariantMap, header);
        QFETCH(QVariant, billBox);
        QFETCH(QVariant, dialogBox);
        QFETCH(QVariantMap, expected);
        QFETCH(QString, offer);
        TestAccountSet set;
        // Creates the wide line table in the test database, in the dialect of DM's connection.
        DM->AdoConn().exec(Schema::instance().createTableSql(wideLines(), DM->AdoConn().dialect()));
        // FProperty 1 makes this a stock item under the offer conditions below.
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FBarCode,FGoodsName,FSpec,FUnitID,FStockID,FProperty,"
                    "FBuyPrice,FSalePrice,FDiscount,FCostPrice) VALUES('g1','0001','6901','全合成机油','4L','u1','s1',1,100,150,95,80)");
        const QSqlRecord goods = DM->OpenSQL("SELECT * FROM Bs_GoodsInfo WHERE FGoodsID='g1'").first();

        const GoodsPickRule rule = GoodsPick::ruleFor(caller);
        QCOMPARE(rule.callerKey, caller);
        // Stock goods have FProperty 1 and services 0, with NULL counted as 0 through coalesce;
        // "both" adds no condition.
        const QMap<QString, QString> offers = {{"stock", " and coalesce(A.FProperty,0)=1 "},
                                               {"services", " and coalesce(A.FProperty,0)=0 "},
                                               {"both", ""}};
        QCOMPARE(rule.offerCondition(), offers.value(offer));

        // The set is keyed on FGoodsID for bill B1. ensureBlankLine leaves the blank last line
        // that each write fills before appending a fresh one.
        BillLineSet lines(DM->AdoConn(), wideLines(), "FGoodsID");
        lines.open("B1");
        lines.ensureBlankLine();
        Target target;
        target.lines = &lines;
        target.header = header;
        target.box = billBox;
        for (int i = 0; i < 3; ++i) GoodsPick::write(rule, target, goods, dialogBox);
        // Three picks, three lines, one blank line at the end.
        QCOMPARE(lines.lineCount(), 4);
        QVERIFY(lines.isBlank(3));
        // The trailing blank line continues the numbering after the three filled lines.
        QCOMPARE(lines.value(3, "FListID").toInt(), 4);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(lines.value(r, "FGoodsID").toString(), QString("g1"));
            QCOMPARE(lines.value(r, "FGoodsCode").toString(), QString("0001"));
            QCOMPARE(lines.value(r, "FUnitID").toString(), QString("u1"));
            for (auto it = expected.begin(); it != expected.end(); ++it) {
                const QVariant got = lines.value(r, it.key());
                // A null expectation passes on NULL or empty text; other values are compared as
                // text.
                if (it.value().isNull())
                    QVERIFY2(got.isNull() || got.toString().isEmpty(), qPrintable(it.key()));
                else
                    QCOMPARE(got.toString(), it.value().toString());
            }
        }
        // For initial stock the new blank line also carries FAuditing 0.
        if (caller == "frmStockInitMain") QCOMPARE(lines.value(3, "FAuditing").toInt(), 0);
    }

    void selectAllAndBoxesWhereShown()
    {
        // selectAll and discountBox are rule flags; of the three callers, only frmSellSales sets
        // both.
        QVERIFY(GoodsPick::ruleFor("frmSellSales").selectAll);
        QVERIFY(GoodsPick::ruleFor("frmSellSales").discountBox);
        QVERIFY(GoodsPick::ruleFor("frmStockInitMain").selectAll);
        QVERIFY(!GoodsPick::ruleFor("frmStockInitMain").discountBox);
        QVERIFY(!GoodsPick::ruleFor("frmBuyMain").selectAll);
    }
};

QTEST_GUILESS_MAIN(TestGoodsPick)
#include "tst_goodspick.moc"
