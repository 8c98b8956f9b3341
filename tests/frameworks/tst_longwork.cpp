// The long-work runner without windows: a job runs on its own connection, hands over its
// batches in order, and "取消" stops it — a running statement is interrupted, a write rolls
// back whole, nothing more arrives.
#include "core/DataModule.h"
#include "frameworks/LongWork.h"
#include "tests/support/TestAccountSet.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

class TestLongWork : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { LongWork::setTestHook({}); }

    void batchesArriveInOrderThenTheResult()
    {
        TestAccountSet set;
        LongWork work;
        QList<int> got;
        QVariant result;
        const Qt::HANDLE window = QThread::currentThreadId();
        Qt::HANDLE jobThread = nullptr;
        work.start(
            [&jobThread](LongWork::Context& c) {
                jobThread = QThread::currentThreadId();
                // The job reads on a connection of its own.
                const int units = c.db().scalar("SELECT COUNT(*) FROM Bs_Unit").toInt();
                for (int i = 0; i < 50; ++i) {
                    c.deliver(QVariant::fromValue(QList<int>{i * 2, i * 2 + 1}));
                    c.progress(i + 1, 50);
                }
                return QVariant(units);
            },
            [&](const QVariant& r) { result = r; }, [&](const QVariant& b) { got << b.value<QList<int>>(); });
        QVERIFY(work.isRunning());
        QVERIFY(work.wait(10000));
        QVERIFY(jobThread && jobThread != window);
        QCOMPARE(got.size(), 100);
        for (int i = 0; i < got.size(); ++i) QCOMPARE(got.at(i), i);
        QCOMPARE(result.toInt(), DM->QueryValue("SELECT COUNT(*) FROM Bs_Unit").toInt());
    }

    // A statement that would run for minutes stops at once: SQLite's interrupt, PostgreSQL's
    // cancel request. Neither the result nor an error arrives, only "cancelled".
    void cancelInterruptsARunningStatement()
    {
        TestAccountSet set;
        LongWork work;
        QSignalSpy finished(&work, &LongWork::finished), failed(&work, &LongWork::failed), cancelled(&work, &LongWork::cancelled);
        std::atomic<bool> inStatement{false};
        const bool pg = !set.db().dialect().isSQLite();
        work.start([&inStatement, pg](LongWork::Context& c) {
            Database& db = c.db();
            inStatement = true;
            if (pg) db.exec("SELECT pg_sleep(120)");
            else db.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 4000000000) SELECT COUNT(*) FROM n");
            return QVariant(1);
        });
        QTRY_VERIFY(inStatement.load());
        QTest::qWait(200);
        QElapsedTimer t;
        t.start();
        work.cancel();
        QVERIFY(work.wait(10000));
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(failed.size(), 0);

        // The worker serves the next job normally.
        QVariant result;
        work.start([](LongWork::Context& c) { return c.db().scalar("SELECT 7"); }, [&](const QVariant& r) { result = r; });
        QVERIFY(work.wait(10000));
        QCOMPARE(result.toInt(), 7);
    }

    // A job that writes in one transaction and is cancelled half-way leaves nothing written;
    // the batches it had handed over before the cancel that were not yet shown are dropped.
    void cancelledWriteLeavesNothing()
    {
        TestAccountSet set;
        const int before = set.db().scalar("SELECT COUNT(*) FROM Bs_Unit").toInt();
        std::atomic<bool> held{false};
        LongWork::setTestHook([&held](LongWork::Context& c, int step) {
            if (step != 3) return;
            held = true;
            while (!c.cancelled()) QThread::msleep(2);
        });
        LongWork work;
        int batches = 0;
        work.start(
            [](LongWork::Context& c) {
                Database& db = c.db();
                Database::Transaction tx(db);
                for (int i = 0; i < 10; ++i) {
                    db.exec("INSERT INTO Bs_Unit(FUnitID, FChUnitName) VALUES(?, ?)", {QString("lw%1").arg(i), QString("单位%1").arg(i)});
                    c.deliver(i);
                    c.progress(i + 1, 10);
                }
                tx.commit();
                return QVariant(true);
            },
            {}, [&batches](const QVariant&) { ++batches; });
        QTRY_VERIFY(held.load());
        work.cancel();
        QVERIFY(work.wait(10000));
        QCOMPARE(set.db().scalar("SELECT COUNT(*) FROM Bs_Unit").toInt(), before);
        QVERIFY(batches <= 3);
    }

    void failureReachesTheWindowWithTheDatabasesReason()
    {
        TestAccountSet set;
        LongWork work;
        QString reason;
        connect(&work, &LongWork::failed, this, [&reason](const QString& r) { reason = r; });
        work.start([](LongWork::Context& c) { return c.db().scalar("SELECT FNoSuchColumn FROM Bs_Unit"); });
        QVERIFY(work.wait(10000));
        QVERIFY2(reason.contains("FNoSuchColumn", Qt::CaseInsensitive), qPrintable(reason));
    }

    // Starting again while a job runs stops the first one: only the second's result arrives.
    void aNewStartReplacesTheRunningJob()
    {
        TestAccountSet set;
        LongWork work;
        QList<int> results;
        std::atomic<bool> running{false};
        work.start([&running](LongWork::Context& c) {
            running = true;
            while (!c.cancelled()) QThread::msleep(2);
            return QVariant(1);
        }, [&](const QVariant& r) { results << r.toInt(); });
        QTRY_VERIFY(running.load());
        work.start([](LongWork::Context&) { return QVariant(2); }, [&](const QVariant& r) { results << r.toInt(); });
        QVERIFY(work.wait(10000));
        QTest::qWait(50);
        QCOMPARE(results, QList<int>{2});
    }
};

QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"
