#pragma once
#include <QObject>
#include <QVariant>
#include <atomic>
#include <functional>

class ModemSession;
class QThread;

// The modem's own thread: one ModemSession lives there and every step with the modem runs
// there, one job after another, so a port that does not answer holds that thread for its
// timeout and never a window. A job's result comes back on the thread that posted it.
class ModemWorker : public QObject {
    Q_OBJECT
public:
    explicit ModemWorker(QObject* parent = nullptr);
    // Asks a running job to stop, closes the session on its thread and ends the thread.
    ~ModemWorker() override;

    using Job = std::function<QVariant(ModemSession& session, ModemWorker& worker)>;
    // Queues `job`; `done` gets its result on this object's thread, unless `context` is gone
    // by then.
    void post(Job job, QObject* context = nullptr, std::function<void(const QVariant&)> done = {});
    // Jobs queued or running.
    bool isBusy() const { return m_pending > 0; }
    // Waits, answering events, until no job is queued or running (tests); false on timeout.
    bool waitIdle(int ms = 30000);

    // From a job: what it is doing ("正在发送 3/10"), shown by whoever listens to progressed().
    void report(const QString& text);
    // Asks the running job to stop at its next step (cancelled() turns true); the next job
    // posted starts afresh.
    void cancel() { m_cancel = true; }
    bool cancelled() const { return m_cancel; }

signals:
    void progressed(const QString& text);

private:
    QThread* m_thread;
    QObject* m_home;          // lives on the modem's thread
    ModemSession* m_session;  // lives on the modem's thread
    int m_pending = 0;
    std::atomic<bool> m_cancel{false};
};
