#pragma once
#include "database/Database.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

// Long work off the window's thread: a read or job that may take more than half a second
// runs on a worker thread with a connection of its own to the same account set (a
// connection serves one thread; the workers keep theirs open between jobs). The job reports progress and hands over rows in batches;
// the window gets them, and the result, on its own thread in order and stays answering
// input meanwhile. cancel() stops the job: its running statement is interrupted, its
// transaction rolls back, and nothing it would still have delivered arrives.
//
// Without windows (QarvoSetup's commands) the same job runs through run(), on the caller's
// thread, its progress going to a callback (a terminal's line).
class LongWork : public QObject {
    Q_OBJECT
public:
    // Thrown inside a job by Context::checkCancel(); the runner ends the job as cancelled.
    struct Cancelled {};

    // What a job sees on its worker thread.
    class Context {
    public:
        // The worker's own connection, opened on first use.
        Database& db();
        bool cancelled() const;
        // Throws Cancelled once cancel() was asked.
        void checkCancel() const;
        // `done` of `total` (total 0: rows or steps counted, the end unknown), with a text
        // for the bar ("正在读取会员…"); reported at most every 50 ms.
        void progress(qint64 done, qint64 total = 0, const QString& text = {});
        // Hands a batch of rows to the window's batch handler, in the order given.
        void deliver(QVariant batch);

    private:
        friend class LongWork;
        struct State;
        explicit Context(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    using Job = std::function<QVariant(Context&)>;
    using Done = std::function<void(const QVariant& result)>;
    using Batch = std::function<void(const QVariant& batch)>;

    explicit LongWork(QObject* parent = nullptr);
    // Cancels a running job and waits for its thread.
    ~LongWork() override;

    // The account set the job's connection opens; the data module's when not set.
    void setConnection(const ConnectionSettings& settings);

    // Starts `job`; a job still running is cancelled first. `done` gets the job's result,
    // `batch` each delivered batch (both on this object's thread). A failure is shown in the
    // "错误框" unless failed() is connected.
    void start(Job job, Done done = {}, Batch batch = {});
    void cancel();
    bool isRunning() const;
    // Waits until the job has ended and its signals were handled (tests, programs without
    // an event loop of their own); false on timeout.
    bool wait(int ms = -1);

    // Runs `job` on this thread with a connection of its own, passing its progress to
    // `progress`. The job's error reaches the caller as DbError.
    static QVariant run(const ConnectionSettings& settings, const Job& job,
                        const std::function<void(qint64, qint64, const QString&)>& progress = {});

    // Opens a worker's connection in the background (at start, while the login dialog is up),
    // so that the first long work does not wait for a new session.
    static void warmUp(const ConnectionSettings& settings);

    // On the worker: every row of `sql`, reporting the rows read as it goes.
    static QList<QVariantList> readRows(Context& c, const QString& sql, const Params& params);

    // Tests: called on the worker at the start of every job (step 0) and at every progress
    // report (step 1, 2, …), so a test can hold a job in the middle of its work.
    static void setTestHook(std::function<void(Context&, int step)> hook);

signals:
    void started();
    void progressed(qint64 done, qint64 total, const QString& text);
    void finished(const QVariant& result);
    void failed(const QString& message);
    void cancelled();
    // After finished, failed or cancelled.
    void ended();

private:
    // Cancels the running job and waits until it has left its worker.
    void stopThread();

    ConnectionSettings m_settings;
    bool m_haveSettings = false;
    std::shared_ptr<Context::State> m_state;
    quint64 m_generation = 0;
    bool m_running = false;
    bool m_jobOut = false; // a job handed to a worker has not yet left it
};
