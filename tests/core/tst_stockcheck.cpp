/*
 * Tests DM->CheckUnStockAmount, which checks bill lines against warehouse stock and returns true
 * when it refuses them. Each test opens a fresh TestAccountSet, seeds goods and stock through
 * prepare, and feeds lines through the in-memory Lines table. It then reads back the rows the
 * check leaves in Sys_UnStockAmount. ScriptedPrompt answers the prompts, and the showUnStockDetail
 * hook catches the detail shown after a Yes.
 */
#include "core/DataModule.h"
#include "core/LineTable.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

namespace {

// In-memory LineTable whose rows are maps keyed by field name; lineValue reads one field of one
// row, so the check reads these lines the way it reads a bill's grid.
struct Lines : LineTable {
    QList<QVariantMap> rows;
    int lineCount() const override { return rows.size(); }
    QVariant lineValue(int row, const QString& field) const override { return rows.at(row).value(field); }
    // Appends one line and returns the table so calls can chain. FStockID and FOutStockID both
    // take the given warehouse, while FInStockID is always s2, the in-side warehouse the transfer
    // test expects.
    Lines& add(const QString& bill, int list, const QString& goods, double amount, const QString& stock = "s1",
               const QString& colour = "")
    {
        rows.append({{"FBillID", bill}, {"FListID", list}, {"FGoodsID", goods}, {"FColourID", colour},
                     {"FStockID", stock}, {"FOutStockID", stock}, {"FInStockID", "s2"}, {"FAmount", amount}});
        return *this;
    }
};

// Bill window name passed by the sale tests; the other tests pass their own form names.
const QString kForm = "frmSellMain";
// Text the check must show on a shortage; ScriptedPrompt expects exactly this message.
const QString kShort = "操作中断，导致负库存，是否查看明细？";

} // namespace

// Goods "g1" is stock goods with 5 in warehouse s1; "svc" is a service; "g2" has no stock.
class TestStockCheck : public QObject {
    Q_OBJECT

    void prepare()
    {
        // Must run after the TestAccountSet is created. g1 and g2 are stock goods (FProperty 1),
        // and svc is a service (FProperty 0).
        DM->ExecSQL("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s1','主仓库')");
        DM->ExecSQL("INSERT INTO Bs_StockInfo(FStockID,FStockName) VALUES('s2','配件仓')");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty) VALUES('g1','0001','机滤','u1',1)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty) VALUES('g2','0002','刹车片','u1',1)");
        DM->ExecSQL("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FUnitID,FProperty) VALUES('svc','0003','洗车','u1',0)");
        // Only g1 has stock: 5 in s1, with an empty colour.
        DM->ExecSQL("INSERT INTO C_StockMain(FGoodsID,FColourID,FStockID,FAmount) VALUES('g1','','s1',5)");
    }

    // Counts rows left in Sys_UnStockAmount, either all of them or only those of one FType such as
    // "save" or "modif". The empty default picks the unfiltered query with no parameter.
    int rowCount(const QString& type = {})
    {
        return DM->QueryValue(type.isEmpty() ? "SELECT COUNT(*) FROM Sys_UnStockAmount"
                                             : "SELECT COUNT(*) FROM Sys_UnStockAmount WHERE FType=?",
                              type.isEmpty() ? Params{} : Params{type})
            .toInt();
    }

private slots:
    void allowNegativeStockWritesNothing()
    {
        TestAccountSet set;
        prepare();
        DM->AllowNegativeStock = true;
        Lines lines;
        // 100 against a stock of 5 would be a shortage, yet every mode passes and writes nothing
        // while AllowNegativeStock is set.
        lines.add("B1", 1, "g1", 100);
        for (const QString& mode : {"modif", "delete", "save"})
            QVERIFY(!DM->CheckUnStockAmount(lines, "FStockID", kForm, mode, "FAmount"));
        QCOMPARE(rowCount(), 0);
    }

    void serviceAndEmptyGoodsAreSkipped()
    {
        TestAccountSet set;
        prepare();
        Lines lines;
        // svc is skipped by its property, and the empty goods ID is skipped outright, so neither
        // refuses nor writes a row, although 100 exceeds any stock.
        lines.add("B1", 1, "svc", 100).add("B1", 2, "", 100);
        QVERIFY(!DM->CheckUnStockAmount(lines, "FStockID", kForm, "save", "FAmount"));
        QCOMPARE(rowCount(), 0);
    }

    void transferWritesTwoRows()
    {
        TestAccountSet set;
        prepare();
        Lines lines;
        lines.add("T1", 1, "g1", 3);
        // Two stock fields separated by ';' give one row per warehouse. The out warehouse s1 gets
        // +3 and the in warehouse s2 gets -3, so the transfer draws on s1 and adds to s2.
        QVERIFY(!DM->CheckUnStockAmount(lines, "FOutStockID;FInStockID", "frmStockMoveMain", "save", "FAmount"));
        const auto rows = DM->OpenSQL("SELECT FStockID,FAmount FROM Sys_UnStockAmount ORDER BY FStockID");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value(0).toString(), QString("s1"));
        QCOMPARE(rows[0].value(1).toDouble(), 3.0);
        QCOMPARE(rows[1].value(0).toString(), QString("s2"));
        QCOMPARE(rows[1].value(1).toDouble(), -3.0);
    }

    void saveRefusesAShortageAndShowsDetail()
    {
        TestAccountSet set;
        prepare();
        QList<QSqlRecord> detail;
        DM->showUnStockDetail = [&](const QList<QSqlRecord>& rows) { detail = rows; };
        Lines lines;
        // Lines of the same goods and warehouse are summed. g1 needs 4 + 3 = 7 against 5, a
        // shortage of 2; g2 needs 1 against no stock, a shortage of 1.
        lines.add("B1", 1, "g1", 4).add("B1", 2, "g1", 3).add("B1", 3, "g2", 1);
        ScriptedPrompt prompt;
        // Answering Yes makes the check pass its shortage rows to showUnStockDetail.
        prompt.expect(kShort, Prompt::Yes);
        QVERIFY(DM->CheckUnStockAmount(lines, "FStockID", kForm, "save", "FAmount"));
        QCOMPARE(prompt.shown.first().caption, QString("系统信息"));
        QCOMPARE(detail.size(), 2);
        QCOMPARE(detail[0].value("FGoodsCode").toString(), QString("0001"));
        QCOMPARE(detail[0].value("FAmount").toDouble(), 7.0);
        QCOMPARE(detail[0].value("FStockAmount").toDouble(), 5.0);
        QCOMPARE(detail[0].value("FUnAmount").toDouble(), 2.0);
        QCOMPARE(detail[0].value("FStockName").toString(), QString("主仓库"));
        QCOMPARE(detail[1].value("FUnAmount").toDouble(), 1.0);
        QCOMPARE(rowCount(), 0); // the refused save's rows are cleared

        // Within stock the save may go on; its rows stay until a later clean-up.
        Lines fits;
        fits.add("B1", 1, "g1", 5);
        // 5 against 5 is no shortage, so the check returns false and keeps one save row.
        QVERIFY(!DM->CheckUnStockAmount(fits, "FStockID", kForm, "save", "FAmount"));
        QCOMPARE(rowCount("save"), 1);
        // A second save replaces the earlier save rows.
        QVERIFY(!DM->CheckUnStockAmount(fits, "FStockID", kForm, "save", "FAmount"));
        QCOMPARE(rowCount("save"), 1);
    }

    void saveAfterModifNetsTheOldBill()
    {
        TestAccountSet set;
        prepare();
        // Bill B1 took all 5 of g1: the stock now reads 0.
        DM->ExecSQL("UPDATE C_StockMain SET FAmount=0");
        Lines old;
        old.add("B1", 1, "g1", 5);
        // The old bill is checked first in modif mode with the expression "-FAmount", which leaves
        // an undo row of -5 for B1. The save of 4 then nets to 4 - 5 = -1 against a stock of 0 and
        // passes.
        QVERIFY(!DM->CheckUnStockAmount(old, "FStockID", kForm, "modif", "-FAmount"));
        Lines edited;
        edited.add("B1", 1, "g1", 4);
        QVERIFY(!DM->CheckUnStockAmount(edited, "FStockID", kForm, "save", "FAmount"));
        // The modif row is still there after the save.
        QCOMPARE(rowCount("modif"), 1);
    }

    void staleModifRowsOfAnotherBillDoNotHideAShortage()
    {
        TestAccountSet set;
        prepare();
        DM->ExecSQL("UPDATE C_StockMain SET FAmount=0");
        // B1 was put into edit mode and the edit ended without a save: its undo rows stay.
        Lines b1;
        b1.add("B1", 1, "g1", 5);
        QVERIFY(!DM->CheckUnStockAmount(b1, "FStockID", kForm, "modif", "-FAmount"));
        // A new bill B2 in the same window must still be refused.
        Lines b2;
        b2.add("B2", 1, "g1", 3);
        ScriptedPrompt prompt;
        prompt.expect(kShort, Prompt::No);
        // B1's -5 undo row does not count for B2, so 3 against a stock of 0 is refused. Answering
        // No still returns true.
        QVERIFY(DM->CheckUnStockAmount(b2, "FStockID", kForm, "save", "FAmount"));
    }

    void deleteChecksTheUndo()
    {
        TestAccountSet set;
        prepare();
        // Deleting a purchase of 8 when only 5 are left would drive the stock to -3.
        Lines purchase;
        purchase.add("P1", 1, "g1", 8);
        ScriptedPrompt prompt;
        prompt.expect(kShort, Prompt::No);
        // In delete mode the line amount is checked as if it left the stock: 8 against 5 is
        // refused, while 2 against 5 passes below.
        QVERIFY(DM->CheckUnStockAmount(purchase, "FStockID", "frmBuyMain", "delete", "FAmount"));
        Lines small;
        small.add("P2", 1, "g1", 2);
        QVERIFY(!DM->CheckUnStockAmount(small, "FStockID", "frmBuyMain", "delete", "FAmount"));
    }

    void oldRowsAreCleanedUp()
    {
        TestAccountSet set;
        prepare();
        Database& db = DM->AdoConn();
        // Both dates are derived from the server date in yyyy-MM-dd form, 8 and 6 days back.
        const QString eightDaysAgo = QDate::fromString(DM->GetServerDate(), "yyyy-MM-dd").addDays(-8).toString("yyyy-MM-dd");
        const QString sixDaysAgo = QDate::fromString(DM->GetServerDate(), "yyyy-MM-dd").addDays(-6).toString("yyyy-MM-dd");
        // The rows belong to another user and FGuid, so only the date-based clean-up can remove
        // them.
        const QString insert = "INSERT INTO Sys_UnStockAmount(FUserID,FGuid,FType,FFormName,FBillID,FListID,FBillDate,"
                               "FGoodsID,FColourID,FStockID,FAmount) VALUES('9','OTHER','save','frmBuyMain','X',1,?,'g1','','s1',1)";
        db.exec(insert, {eightDaysAgo + " 10:00:00"});
        db.exec(insert, {sixDaysAgo + " 10:00:00"});
        Lines lines;
        lines.add("B1", 1, "svc", 1);
        // Any check runs the clean-up, even one whose only line is a skipped service. The
        // 8-day-old row goes and the 6-day-old one stays.
        QVERIFY(!DM->CheckUnStockAmount(lines, "FStockID", kForm, "modif", "-FAmount"));
        QCOMPARE(rowCount(), 1);
        QCOMPARE(DM->QueryValue("SELECT FBillDate FROM Sys_UnStockAmount"), sixDaysAgo + " 10:00:00");
    }
};

// Runs without a GUI application; prompts in these tests are answered by ScriptedPrompt.
QTEST_GUILESS_MAIN(TestStockCheck)
#include "tst_stockcheck.moc"
