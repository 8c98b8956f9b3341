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
};

QTEST_MAIN(TestCodeNumbers)
#include "tst_codenumbers.moc"
