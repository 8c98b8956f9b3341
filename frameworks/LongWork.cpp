/*
 * Runs jobs on pooled worker threads that keep a database connection open between jobs, and passes
 * their progress, batches and outcome back to the LongWork object's thread. start() builds a
 * shared State, takes an idle Worker from the process-wide Pool and queues the job on that
 * worker's home object; the job's Context opens its connection lazily through the worker. Each
 * posted callback carries a generation number and is dropped once a later start() raises it or
 * cancel() sets the flag. stopThread() waits on a semaphore until the job has left its worker.
 * run() uses the same Context on the caller's thread with a connection of its own.
 */
#include "frameworks/LongWork.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/StatementCancel.h"
#include "frameworks/ActionGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaMethod>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {
// A single static shared by every LongWork, so setTestHook affects every job in the process.
std::function<void(LongWork::Context&, int)>& testHook()
{
    static std::function<void(LongWork::Context&, int)> hook;
    return hook;
}
constexpr qint64 kReportEveryMs = 50;

// Identifies the kept connection by backend number plus describe() text; a job whose settings give
// a different key gets a fresh connection.
QString keyOf(const ConnectionSettings& s) { return QString::number(int(s.backend)) + QLatin1Char('|') + s.describe(); }

// A worker thread that keeps its connection open between jobs: a new PostgreSQL session
// reads its catalog and maps the server's buffers afresh, a kept one is warm, and SQLite's
// page cache stays filled.
class Worker {
public:
    Worker()
    {
        // Created on this thread and then moved, so lambdas invoked on home run on the worker
        // thread.
        home = new QObject;
        home->moveToThread(&thread);
        thread.setObjectName(QStringLiteral("LongWork"));
        thread.start();
    }
    ~Worker()
    {
        QObject* h = home;
        // The blocking call makes the destructor wait until the worker thread has closed its
        // connection and deleted home, so the Database is destroyed on the thread that used it;
        // the destructor must therefore not run on the worker thread itself.
        QMetaObject::invokeMethod(h, [this, h] {
            dropConnection();
            delete h;
        }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    // On the worker's thread: the connection to `settings`, opened when there is none.
    Database& connection(const ConnectionSettings& settings, std::shared_ptr<StatementCancel>* canceller)
    {
        const QString key = keyOf(settings);
        // Reopens when there is no connection, the key changed or the connection closed. A failed
        // open throws DbError and leaves the worker without a connection, because the old one was
        // already dropped.
        if (!m_db || m_key != key || !m_db->isOpen()) {
            dropConnection();
            auto db = std::make_unique<Database>(settings);
            QString error;
            if (!db->open(&error)) throw DbError(error);
            m_canceller = std::make_shared<StatementCancel>(*db);
            m_db = std::move(db);
            m_key = key;
        }
        *canceller = m_canceller;
        return *m_db;
    }
    // On the worker's thread: after a job that failed or was stopped the connection is not
    // kept (a cancel request may still be on its way to it).
    void dropConnection()
    {
        m_canceller.reset();
        m_db.reset();
    }
    bool holdsTransaction() const { return m_db && m_db->inTransaction(); }

    QThread thread;
    QObject* home;
    bool busy = false; // guarded by the pool's mutex

private:
    std::unique_ptr<Database> m_db;
    std::shared_ptr<StatementCancel> m_canceller;
    QString m_key;
};

// The workers of the process, made as jobs need them and ended with the application.
class Pool : public QObject {
public:
    static Pool& instance()
    {
        // Parented to the application so it is deleted with it; the QPointer makes a later call
        // build a new pool rather than use a deleted one.
        static QPointer<Pool> pool;
        if (!pool) pool = new Pool(QCoreApplication::instance());
        return *pool;
    }
    explicit Pool(QObject* parent) : QObject(parent) {}
    ~Pool() override { qDeleteAll(m_workers); }

    // Reuses the first idle worker and adds a new one only when all are busy, so the pool grows to
    // the largest number of jobs run at once and never shrinks while it lives.
    Worker* acquire()
    {
        QMutexLocker lock(&m_mutex);
        for (Worker* w : std::as_const(m_workers))
            if (!w->busy) {
                w->busy = true;
                return w;
            }
        auto* w = new Worker;
        w->busy = true;
        m_workers << w;
        return w;
    }
    void release(Worker* w)
    {
        QMutexLocker lock(&m_mutex);
        w->busy = false;
    }

private:
    QMutex m_mutex;
    QList<Worker*> m_workers;
};
} // namespace

// Shared by the LongWork object, its Context and the queued lambdas; the shared_ptr keeps it alive
// until the last of them lets go.
struct LongWork::Context::State {
    ConnectionSettings settings;
    Worker* worker = nullptr;          // the pooled worker running the job; none for run()
    std::unique_ptr<Database> ownDb;   // run()'s connection
    Database* db = nullptr;
    std::atomic<bool> cancel{false};
    QMutex mutex; // guards the canceller, which another thread uses
    std::shared_ptr<StatementCancel> canceller;
    std::function<void(qint64, qint64, const QString&)> report;
    std::function<void(QVariant)> deliver;
    QElapsedTimer sinceReport;
    int step = 0;
    QSemaphore ended; // released once the job has left its worker

    // The job is over: the canceller no longer points at its statements.
    void closeDb(bool keep)
    {
        {
            QMutexLocker lock(&mutex);
            canceller.reset();
        }
        // Only a successful job keeps its connection, and even then one still inside a transaction
        // is dropped, so the next job never inherits an open transaction.
        if (worker && (!keep || worker->holdsTransaction())) worker->dropConnection();
        db = nullptr;
        ownDb.reset();
    }
};

Database& LongWork::Context::db()
{
    State& s = *m_state;
    // Opened on the first call; later calls return the same connection. The canceller is published
    // under the mutex only after the open, so cancel() on another thread sees either none or a
    // complete one.
    if (!s.db) {
        std::shared_ptr<StatementCancel> canceller;
        if (s.worker) {
            s.db = &s.worker->connection(s.settings, &canceller);
        } else {
            auto db = std::make_unique<Database>(s.settings);
            QString error;
            if (!db->open(&error)) throw DbError(error);
            canceller = std::make_shared<StatementCancel>(*db);
            s.ownDb = std::move(db);
            s.db = s.ownDb.get();
        }
        QMutexLocker lock(&s.mutex);
        s.canceller = std::move(canceller);
    }
    return *s.db;
}

bool LongWork::Context::cancelled() const { return m_state->cancel.load(); }

void LongWork::Context::checkCancel() const
{
    if (cancelled()) throw Cancelled{};
}

void LongWork::Context::progress(qint64 done, qint64 total, const QString& text)
{
    State& s = *m_state;
    // The test hook and checkCancel run before the throttle, so every call counts as a step and
    // can throw Cancelled.
    if (testHook()) testHook()(*this, ++s.step);
    checkCancel();
    if (!s.report) return;
    // Example: the first call always reports because the timer has not started yet; a call 20 ms
    // later with 60 of 100 done is skipped, but one with 100 of 100 is not.
    if (s.sinceReport.isValid() && s.sinceReport.elapsed() < kReportEveryMs && !(total > 0 && done >= total)) return;
    s.sinceReport.start();
    s.report(done, total, text);
}

void LongWork::Context::deliver(QVariant batch)
{
    checkCancel();
    if (m_state->deliver) m_state->deliver(std::move(batch));
}

LongWork::LongWork(QObject* parent) : QObject(parent) {}

LongWork::~LongWork() { stopThread(); }

void LongWork::setConnection(const ConnectionSettings& settings)
{
    m_settings = settings;
    m_haveSettings = true;
}

void LongWork::setTestHook(std::function<void(Context&, int)> hook) { testHook() = std::move(hook); }

bool LongWork::isRunning() const { return m_running; }

void LongWork::cancel()
{
    if (!m_state) return;
    // The flag is set before taking the lock, so a job between statements stops at its next
    // checkCancel even when no statement is running.
    m_state->cancel = true;
    QMutexLocker lock(&m_state->mutex);
    if (m_state->canceller) m_state->canceller->cancel();
}

void LongWork::stopThread()
{
    cancel();
    // ended is released once per job, so this acquire returns at once if the job has already left
    // its worker.
    if (m_state && m_jobOut) {
        m_state->ended.acquire();
        m_jobOut = false;
    }
}

void LongWork::start(Job job, Done done, Batch batch)
{
    stopThread();
    // Raising the generation makes every post and finish still queued from earlier jobs return
    // without effect.
    const quint64 gen = ++m_generation;
    auto state = std::make_shared<Context::State>();
    // The settings are copied now, so a later setConnection affects only the next job.
    state->settings = m_haveSettings ? m_settings : DM->AdoConn().settings();
    // Everything the worker hands over is queued to this object's thread and dropped when a
    // later start() or cancel() made it stale.
    auto post = [this, gen](auto fn) {
        QMetaObject::invokeMethod(this, [this, gen, fn = std::move(fn)] {
            if (gen == m_generation && m_state && !m_state->cancel) fn();
        }, Qt::QueuedConnection);
    };
    m_state = state;
    m_running = true;
    state->report = [this, post](qint64 d, qint64 t, const QString& text) {
        post([this, d, t, text] { emit progressed(d, t, text); });
    };
    state->deliver = [post, batch](QVariant rows) {
        post([batch, rows = std::move(rows)] {
            if (batch) batch(rows);
        });
    };
    // finish checks only the generation, not the cancel flag, so after cancel() the window still
    // gets cancelled() and then ended().
    auto finish = [this, gen, state, done](int outcome, QVariant result, QString error) {
        QMetaObject::invokeMethod(this, [=, this] {
            if (gen != m_generation) return;
            m_running = false;
            // Outcome codes: 0 success, 1 failure with a message, 2 cancelled. A job that
            // completed while cancel was requested is reported as cancelled.
            if (outcome == 0 && !state->cancel) {
                if (done) done(result);
                emit finished(result);
            } else if (outcome == 1 && !state->cancel) {
                // When nothing is connected to failed(), the error goes to the "错误框" prompt.
                if (isSignalConnected(QMetaMethod::fromSignal(&LongWork::failed))) emit failed(error);
                else Prompt::current().show(QStringLiteral("错误框"), ActionGuard::errorText(error), Prompt::Critical, Prompt::OkButton);
            } else {
                emit cancelled();
            }
            emit ended();
        }, Qt::QueuedConnection);
    };
    Worker* worker = Pool::instance().acquire();
    state->worker = worker;
    m_jobOut = true;
    emit started();
    // State, job and finish are captured by value, so the queued call on the worker thread does
    // not depend on this object staying alive.
    QMetaObject::invokeMethod(worker->home, [state, job = std::move(job), finish, worker] {
        Context ctx(state);
        int outcome = 0;
        QVariant result;
        QString error;
        try {
            if (testHook()) testHook()(ctx, 0);
            ctx.checkCancel();
            result = job(ctx);
        } catch (const Cancelled&) {
            outcome = 2;
        } catch (const DbError& e) {
            outcome = 1;
            error = e.message();
        } catch (const std::exception& e) {
            outcome = 1;
            error = QString::fromLocal8Bit(e.what());
        }
        // A cancel that arrives after the job returned still turns the outcome into cancelled, and
        // the connection is not kept.
        if (state->cancel) outcome = 2;
        state->closeDb(outcome == 0);
        state->worker = nullptr;
        // The worker is released before finish is posted and before the semaphore, so a start()
        // woken from stopThread can reuse it.
        Pool::instance().release(worker);
        finish(outcome, result, error);
        state->ended.release();
    }, Qt::QueuedConnection);
}

bool LongWork::wait(int ms)
{
    // Returns at once when no job is running.
    if (!m_running) return true;
    QEventLoop loop;
    connect(this, &LongWork::ended, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (ms >= 0) timeout.start(ms);
    // The local loop processes the queued finish, which emits ended and quits it. On a timeout
    // m_running stays true and false is returned; a negative ms starts no timer and waits without
    // limit.
    loop.exec();
    return !m_running;
}

QVariant LongWork::run(const ConnectionSettings& settings, const Job& job,
                       const std::function<void(qint64, qint64, const QString&)>& progress)
{
    auto state = std::make_shared<Context::State>();
    state->settings = settings;
    state->report = progress;
    Context ctx(state);
    // Closes the connection whether the job returns or throws, so the job's exception reaches the
    // caller after the connection is gone.
    struct Close {
        Context::State& s;
        ~Close() { s.closeDb(false); }
    } close{*state};
    return job(ctx);
}

QList<QVariantList> LongWork::readRows(Context& c, const QString& sql, const Params& params)
{
    QSqlQuery q = c.db().exec(sql, params);
    const int n = q.record().count();
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << q.value(i);
        rows << std::move(row);
        // Reports every 1000 rows with total 0, so the bar counts rows read; each report can also
        // throw Cancelled.
        if (rows.size() % 1000 == 0) c.progress(rows.size());
    }
    return rows;
}

// The worker is released once the open is done and keeps the connection for the next job with the
// same settings key.
void LongWork::warmUp(const ConnectionSettings& settings)
{
    Worker* worker = Pool::instance().acquire();
    QMetaObject::invokeMethod(worker->home, [worker, settings] {
        try {
            std::shared_ptr<StatementCancel> canceller;
            worker->connection(settings, &canceller);
        } catch (const DbError&) {
            worker->dropConnection(); // the first job reports it
        }
        Pool::instance().release(worker);
    }, Qt::QueuedConnection);
}
