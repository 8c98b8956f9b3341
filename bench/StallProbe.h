#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// How long the window thread stopped answering while an operation ran: a timer ticks every
// couple of milliseconds on that thread, and the longest gap between two ticks (less the
// tick) is the longest time an input event would have waited.
class StallProbe : public QObject {
public:
    explicit StallProbe(int tickMs = 2);
    void start();
    void stop();
    double maxStallMs() const { return m_max; }

    struct Result {
        double totalMs = 0;   // start to done
        double firstMs = -1;  // start to `first` holding (when asked)
        double stallMs = 0;   // the longest stall
    };
    // Runs `begin`, then answers events until `done` holds (or `timeoutMs` passed), probing.
    static Result measure(const std::function<void()>& begin, const std::function<bool()>& done,
                          const std::function<bool()>& first = {}, int timeoutMs = 600000);

private:
    void tick();
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    int m_tick;
    double m_max = 0;
};
