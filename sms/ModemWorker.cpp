/*
 * Runs every modem job on one dedicated thread. The constructor moves a plain QObject, and the
 * ModemSession it parents, onto that thread. post() queues each job there and sends its result
 * back to this object through a second queued call. The destructor deletes that QObject on its own
 * thread and then ends the thread. m_pending counts jobs from post() until their reply has run.
 * waitIdle() pumps events so those replies can arrive and bring the count to zero.
 */
#include "sms/ModemWorker.h"

#include "sms/ModemSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

ModemWorker::ModemWorker(QObject* parent) : QObject(parent)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Modem"));
    m_home = new QObject;
    m_session = new ModemSession(m_home);
    m_home->moveToThread(m_thread);
    m_thread->start();
}

ModemWorker::~ModemWorker()
{
    m_cancel = true;
    QObject* home = m_home;
    // The session's port is closed and freed on its own thread.
    QMetaObject::invokeMethod(home, [home] { delete home; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void ModemWorker::post(Job job, QObject* context, std::function<void(const QVariant&)> done)
{
    ++m_pending;
    QPointer<QObject> ctx = context;
    // hasContext tells two cases apart. With no context, done always runs. With a context that has
    // since been destroyed, the QPointer reads null and done is skipped; m_pending still drops
    // either way.
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(m_home, [this, job = std::move(job), ctx, hasContext, done = std::move(done)] {
        m_cancel = false;
        const QVariant result = job(*m_session, *this);
        QMetaObject::invokeMethod(this, [this, result, ctx, hasContext, done] {
            --m_pending;
            if (done && (!hasContext || ctx)) done(result);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void ModemWorker::report(const QString& text)
{
    QMetaObject::invokeMethod(this, [this, text] { emit progressed(text); }, Qt::QueuedConnection);
}

bool ModemWorker::waitIdle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (m_pending > 0 && (ms < 0 || t.elapsed() < ms)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return m_pending == 0;
}
