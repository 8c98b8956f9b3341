/*
 * Measures how long the calling thread's event loop stopped answering. A precise QTimer calls
 * tick(), which keeps the largest gap between two ticks minus the nominal interval. start() resets
 * the maximum and the reference time; stop() takes one last reading so that a stall just before
 * the end is counted. measure() spins the event loop itself so the timer can fire while it waits.
 */
#include "bench/StallProbe.h"

#include <QCoreApplication>
#include <QThread>

StallProbe::StallProbe(int tickMs) : m_tick(tickMs)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void StallProbe::start()
{
    m_max = 0;
    m_clock.start();
    m_last = m_clock.nsecsElapsed();
    m_timer.start();
}

void StallProbe::stop()
{
    tick();
    m_timer.stop();
}

void StallProbe::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    // For example, a 2 ms tick that arrives 15 ms after the last one records 13 ms. Gaps shorter
    // than the tick come out negative.
    m_max = std::max(m_max, (now - m_last) / 1e6 - m_tick);
    m_last = now;
}

StallProbe::Result StallProbe::measure(const std::function<void()>& begin, const std::function<bool()>& done,
                                       const std::function<bool()>& first, int timeoutMs)
{
    StallProbe probe;
    Result r;
    QElapsedTimer t;
    probe.start();
    t.start();
    begin();
    while (!done() && t.elapsed() < timeoutMs) {
        // Checked both before and after processEvents so that firstMs is taken soon after the
        // condition first holds.
        if (first && r.firstMs < 0 && first()) r.firstMs = t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (first && r.firstMs < 0 && first()) r.firstMs = t.nsecsElapsed() / 1e6;
        QThread::usleep(200);
    }
    r.totalMs = t.nsecsElapsed() / 1e6;
    // If `first` only holds once `done` does, it is reported as the total time.
    if (first && r.firstMs < 0 && first()) r.firstMs = r.totalMs;
    probe.stop();
    r.stallMs = std::max(0.0, probe.maxStallMs());
    return r;
}
