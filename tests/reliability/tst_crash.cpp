#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "tests/reliability/ShopOps.h"
#include "tests/support/TestAccountSet.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

// A workstation saving bills in a loop is killed (SIGKILL) at random moments: afterwards the
// account set opens, no bill is partial and every kept value equals a rebuild.
// QARVO_LONG_TESTS=1 kills it 50 times instead of a few.
class TestCrash : public QObject {
    Q_OBJECT

private slots:
    void killedSavesLeaveNothingPartial()
    {
        TestAccountSet set;
        DM->LoadCompany();
        {
            ShopOps::CountingPrompt prompt;
            ShopOps::createShop();
        }
        const QStringList target = TestAccountSet::onPostgres()
            ? QStringList{"--pg", set.settings().conninfo()}
            : QStringList{"--sqlite", set.settings().database};
        const int kills = qEnvironmentVariableIntValue("QARVO_LONG_TESTS") == 1 ? 50 : 4;
        QRandomGenerator rng(7);
        int saved = 0;
        for (int k = 0; k < kills; ++k) {
            QProcess worker;
            worker.start(QStringLiteral(RELIABILITY_WORKER),
                         target + QStringList{"--loop", "--seed", QString::number(100 + k)});
            QVERIFY2(worker.waitForStarted(), qPrintable(worker.errorString()));
            // Wait for a first stored bill, then kill somewhere in the following saves.
            QVERIFY2(worker.waitForReadyRead(30000), qPrintable(QString::fromLocal8Bit(worker.readAllStandardError())));
            QTest::qWait(20 + rng.bounded(400));
            ::kill(pid_t(worker.processId()), SIGKILL);
            QVERIFY(worker.waitForFinished(10000));
            saved += int(worker.readAllStandardOutput().count("saved"));

            auto fresh = set.connect(); // the account set opens
            const QStringList problems = AccountSet::check(*fresh) + ShopOps::structuralFaults();
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("kill %1: %2").arg(k).arg(problems.join("; "))));
        }
        qInfo("%d kills, %d bills stored before them", kills, saved);
        QVERIFY(saved > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
