/*
 * Sizes function windows and runs them modally. WindowSizes gives a window its designed size, or
 * the size last stored for it in the user's settings under "size/" plus its object name, and
 * writes the size back only when the user changed it. Unnamed or fixed-size windows are never
 * stored. run sizes a window, runs it (exec() for a dialog, otherwise a local event loop that
 * HideWatcher ends), then records its size. open creates a registered window, runs it and deletes
 * it.
 */
#include "frameworks/ModalWindow.h"

#include "frameworks/WindowRegistry.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QSettings>
#include <QWidget>

namespace {
// Ends the loop once the window is hidden for good (closed, not minimised) or destroyed.
class HideWatcher : public QObject {
public:
    // Quitting on destroyed stops the loop from waiting forever if the window is deleted while it
    // is shown.
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop)
    {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A Hide event while the widget still counts as visible, as when it is minimised, leaves
        // the loop running. Returning false lets the hide go ahead.
        if (e->type() == QEvent::Hide && !static_cast<QWidget*>(o)->isVisible()) m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};
} // namespace

// Windows open at their designed size or larger, and at the size the user last gave them.
QSize WindowSizes::opening(QWidget* w)
{
    // A window saved at 200x100 whose contents need 300x80 opens at 300x100.
    const QSize designed = w->size().expandedTo(w->minimumSizeHint());
    const QString key = w->objectName();
    // A window without an object name has no settings key, and one whose minimum equals its
    // maximum cannot be resized, so both always open as designed.
    if (key.isEmpty() || w->minimumSize() == w->maximumSize()) return designed;
    const QSize given = settings().value(QStringLiteral("size/") + key).toSize();
    // A missing entry reads as an invalid QSize and falls back to the designed size. A stored size
    // is still grown to what the contents need.
    return given.isValid() ? given.expandedTo(w->minimumSizeHint()) : designed;
}

void WindowSizes::remember(QWidget* w, const QSize& opened)
{
    const QString key = w->objectName();
    // Nothing is written when the size did not change since opening, so an untouched window keeps
    // following its designed size.
    if (key.isEmpty() || w->minimumSize() == w->maximumSize() || w->size() == opened) return;
    settings().setValue(QStringLiteral("size/") + key, w->size());
}

QSettings& WindowSizes::settings()
{
    static QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Qarvo"), QStringLiteral("windows"));
    return s;
}

void ModalWindow::run(QWidget* w)
{
    if (!w) return;
    const QSize opened = WindowSizes::opening(w);
    w->resize(opened);
    // A dialog may be deleted during exec(), so its size is recorded only if it still exists.
    QPointer<QWidget> sized(w);
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->exec();
        if (sized) WindowSizes::remember(sized, opened);
        return;
    }
    // A child widget gets the window flag so it is shown as its own top-level window.
    if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(w, &loop);
    QPointer<QWidget> guard(w);
    w->show();
    // The loop starts only if the window is still alive and visible after show(). A window that
    // hid or destroyed itself while showing would otherwise leave the loop with nothing to end it.
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) {
        // The watcher dies with this scope but the window outlives it, so the filter is removed
        // first.
        guard->removeEventFilter(&watcher);
        WindowSizes::remember(guard, opened);
    }
}

bool ModalWindow::open(const QString& className, QWidget* owner, const std::function<void(QWidget*)>& prepare)
{
    const WindowEntry* entry = WindowRegistry::find(className);
    if (!entry) return false;
    QPointer<QWidget> w = entry->create(owner);
    if (!w) return false;
    if (prepare) prepare(w);
    run(w);
    // If the window was destroyed while it ran, the guarded pointer is null and this delete does
    // nothing.
    delete w.data();
    return true;
}
