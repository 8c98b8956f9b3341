#pragma once
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the modal dialogs a test opens, in order: each step gets the next modal widget
// shown after the previous step's one. A modal dialog nobody scripted is closed after a
// while and counted in `unexpected`, so the test fails instead of hanging.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start();
    }
    ModalScript& then(Step step)
    {
        m_steps.append(std::move(step));
        return *this;
    }
    bool done() const { return m_steps.isEmpty(); }
    int unexpected = 0;

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == m_last) {
            m_idle = 0;
            return;
        }
        if (m_steps.isEmpty()) {
            if (++m_idle > 400) {
                ++unexpected;
                qWarning("unscripted modal dialog %s", qPrintable(w->objectName()));
                w->close();
            }
            return;
        }
        m_last = w;
        m_steps.takeFirst()(w);
    }

    QTimer m_timer;
    QList<Step> m_steps;
    QPointer<QWidget> m_last;
    int m_idle = 0;
};
