#include "database/CodeNumbers.h"
#include "database/Procedures.h"
#include "database/Schema.h"
#include "tests/support/TestAccountSet.h"

#include <QSet>
#include <QTest>

// Bill numbers: every bill table of the schema (a table with FBillID and FBillCode) numbers
// its bills as its own prefix + the day + a sequence of the day, so that a bill ID names one
// bill across all bill tables. A bill table declared later is covered without a change here.
class TestCodeNumbers : public QObject {
    Q_OBJECT
private slots:
    void everyBillTableHasItsPrefix()
    {
        TestAccountSet set(false);
        const QString day = set.db().serverToday().remove('-');
        QStringList billTables;
        for (const TableDef& t : Schema::instance().tables()) {
            if (!t.column("FBillID") || !t.column("FBillCode")) continue;
            billTables << t.name;
            const QString prefix = CodeNumbers::billPrefix(t.name);
            QVERIFY2(!prefix.isEmpty(), qPrintable(t.name + " has no bill number prefix"));
            const QString first = Sp_GetCode(set.db(), t.name, "FBillID", 1);
            QCOMPARE(first, prefix + day + "0001");
            QCOMPARE(Sp_GetCode(set.db(), t.name, "FBillID", 1), prefix + day + "0002");
        }
        QVERIFY2(billTables.size() >= 4, qPrintable(billTables.join(',')));

        // Prefixes are distinct, also those of bill tables still to come.
        QSet<QString> seen;
        for (const QString& t : CodeNumbers::billTables()) {
            const QString p = CodeNumbers::billPrefix(t);
            QVERIFY2(!seen.contains(p), qPrintable(t + " shares the prefix " + p));
            seen.insert(p);
        }
    }

    // A master code is the next number nobody has, in any width, as wide as the code of the
    // number before it (or the greatest code); four digits when there is none.
    void masterCodesFollowTheCodesThere_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << QStringList{} << "0001";
        QTest::newRow("three digits") << QStringList{"001", "002", "003", "004"} << "005";
        QTest::newRow("unpadded") << QStringList{"1", "2"} << "3";
        QTest::newRow("numbered from the end") << QStringList{"98", "99"} << "01";
        QTest::newRow("taken in another width") << QStringList{"01", "1", "2"} << "3";
        QTest::newRow("a gap in between") << QStringList{"0001", "0003"} << "0002";
        QTest::newRow("other text") << QStringList{"A01", "B-2"} << "0001";
    }
    void masterCodesFollowTheCodesThere()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        TestAccountSet set(false);
        for (int i = 0; i < codes.size(); ++i)
            set.db().exec("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES(?,?,?)",
                          {QString::number(i + 100), codes.at(i), "供货商" + codes.at(i)});
        QCOMPARE(Sp_GetCode(set.db(), "Bs_ProviderInfo", "FProviderID", 1), next);
    }
};

QTEST_MAIN(TestCodeNumbers)
#include "tst_codenumbers.moc"
