#include "frameworks/ModalWindow.h"

#include "frameworks/WindowRegistry.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {
// Ends the loop once the window is hidden for good (closed, not minimised) or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop)
    {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !static_cast<QWidget*>(o)->isVisible()) m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};
} // namespace

void ModalWindow::run(QWidget* w)
{
    if (!w) return;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->exec();
        return;
    }
    if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(w, &loop);
    QPointer<QWidget> guard(w);
    w->show();
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) guard->removeEventFilter(&watcher);
}

bool ModalWindow::open(const QString& className, QWidget* owner, const std::function<void(QWidget*)>& prepare)
{
    const WindowEntry* entry = WindowRegistry::find(className);
    if (!entry) return false;
    QPointer<QWidget> w = entry->create(owner);
    if (!w) return false;
    if (prepare) prepare(w);
    run(w);
    delete w.data();
    return true;
}
