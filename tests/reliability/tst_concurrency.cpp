#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "tests/reliability/ShopOps.h"
#include "tests/support/TestAccountSet.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

// Several workstations (processes with their own connection and data module) save purchases,
// sales, returns, receipts, payments, stock bills, front-counter sales by card, top-ups and
// count-card uses on the same goods and members at once, most of them selling the last units
// of one goods or spending the last of one member's card.
// Afterwards: no bill partial, no bill number twice, no stock, card balance or count card
// below zero, every kept value equal to a rebuild, and no save failed for another reason
// than a rule of the shop. PostgreSQL runs 8 workstations,
// SQLite 2. QARVO_LONG_TESTS=1 runs them for a minute instead of a few seconds.
class TestConcurrency : public QObject {
    Q_OBJECT

private slots:
    void workstationsAtOnce()
    {
        TestAccountSet set;
        DM->LoadCompany();
        {
            ShopOps::CountingPrompt prompt;
            ShopOps::createShop(4, 3); // few goods and members: the stations meet on them
        }
        const QStringList target = TestAccountSet::onPostgres()
            ? QStringList{"--pg", set.settings().conninfo()}
            : QStringList{"--sqlite", set.settings().database};
        const int stations = TestAccountSet::onPostgres() ? 8 : 2;
        const int seconds = qEnvironmentVariableIntValue("QARVO_LONG_TESTS") == 1 ? 60 : 4;

        QList<QProcess*> workers;
        QElapsedTimer t;
        t.start();
        for (int s = 0; s < stations; ++s) {
            auto* w = new QProcess(this);
            w->start(QStringLiteral(RELIABILITY_WORKER),
                     target + QStringList{"--scarce", "--seconds", QString::number(seconds), "--seed", QString::number(500 + s)});
            workers << w;
        }
        int attempts = 0, saves = 0;
        QStringList failures;
        QHash<QString, int> shown;
        for (QProcess* w : workers) {
            QVERIFY(w->waitForFinished(seconds * 1000 + 120000));
            QCOMPARE(w->exitCode(), 0);
            const QStringList out = QString::fromUtf8(w->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            const QString err = QString::fromUtf8(w->readAllStandardError());
            QVERIFY2(!out.isEmpty(), qPrintable(err));
            const QStringList figures = out.first().split(' ');
            attempts += figures.value(0).toInt();
            saves += figures.value(1).toInt();
            failures += out.mid(1);
            for (const QString& line : err.split('\n', Qt::SkipEmptyParts)) {
                const QStringList f = line.split('\t');
                if (f.size() == 3 && f.first() == "shown") shown[f.at(2)] += f.at(1).toInt();
            }
        }
        const double elapsed = t.elapsed() / 1000.0;
        qInfo("%s: %d workstations, %d attempts, %d bills stored, %.1f saves per second", qPrintable(TestAccountSet::backendName()),
              stations, attempts, saves, saves / elapsed);
        for (auto it = shown.begin(); it != shown.end(); ++it) qInfo("  shown %5d× %s", it.value(), qPrintable(it.key()));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        QVERIFY(saves > 0);
        const QStringList problems = AccountSet::check(set.db()) + ShopOps::structuralFaults();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }
};

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
