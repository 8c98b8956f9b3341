#include "core/DataModule.h"
#include "database/Effects.h"
#include "tests/reliability/ShopOps.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Seeded random sequences of bills — purchases, sales, returns, receipts, payments, transfers,
// losses, edits and deletes — through the bill routines; the kept values must equal a rebuild
// every few steps. QARVO_LONG_TESTS=1 runs thousands of steps; QARVO_SEED replays one seed.
class TestRandomOps : public QObject {
    Q_OBJECT

private slots:
    void keptValuesFollowEverySequence()
    {
        const bool longRun = qEnvironmentVariableIntValue("QARVO_LONG_TESTS") == 1;
        QList<quint32> seeds = {11, 29};
        if (qEnvironmentVariableIsSet("QARVO_SEED")) seeds = {quint32(qEnvironmentVariableIntValue("QARVO_SEED"))};
        const int steps = longRun ? 3000 : 120;
        const int every = longRun ? 100 : 20;
        for (const quint32 seed : seeds) {
            TestAccountSet set;
            DM->LoadCompany();
            ShopOps::CountingPrompt prompt;
            ShopOps::createShop();
            QRandomGenerator rng(seed);
            int saved = 0;
            for (int step = 1; step <= steps; ++step) {
                const ShopOps::Op op = ShopOps::randomOp(rng);
                if (ShopOps::run(op, rng)) ++saved;
                if (step % every && step != steps) continue;
                const QStringList diff = Effects::differences(set.db()) + ShopOps::structuralFaults();
                QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("seed %1, step %2 (%3): %4")
                                                        .arg(seed).arg(step).arg(ShopOps::opName(op), diff.join("; "))));
                QVERIFY2(prompt.failures() == 0,
                         qPrintable(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(prompt.failureTexts().join("; "))));
            }
            QVERIFY2(saved > steps / 4, qPrintable(QStringLiteral("seed %1: only %2 of %3 steps stored").arg(seed).arg(saved).arg(steps)));
        }
    }
};

QTEST_GUILESS_MAIN(TestRandomOps)
#include "tst_randomops.moc"
