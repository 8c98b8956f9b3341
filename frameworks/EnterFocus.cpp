/*
 * Puts one key filter, owned by the window, on the window and on every child widget that exists at
 * install time; widgets added later are not covered. The filter handles only plain Return or Enter
 * sent to the focused widget itself. It clicks push buttons, leaves text editors alone, and
 * otherwise moves focus forward along the focus chain.
 */
#include "frameworks/EnterFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace {
class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        QWidget* w = QApplication::focusWidget();
        // Only the focused widget's own event is handled, not the same press reaching an ancestor
        // that also carries the filter.
        if (!w || !m_window->isAncestorOf(w) || w != watched) return false;
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return false;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->click();
            return true;
        }
        // Leaving the box first lets its editingFinished run before the next control.
        w->clearFocus();
        QWidget* next = w->nextInFocusChain();
        // Skips disabled, hidden and unfocusable widgets and those outside the window; if the
        // chain comes back round to w, focus returns to w.
        while (next && next != w && (!next->isEnabled() || !next->isVisible() || next->focusPolicy() == Qt::NoFocus
                                     || !m_window->isAncestorOf(next)))
            next = next->nextInFocusChain();
        if (next) next->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QWidget* m_window;
};

void installOn(QWidget* w, EnterFilter* f)
{
    w->installEventFilter(f);
    for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(f);
}
} // namespace

void EnterFocus::install(QWidget* window)
{
    installOn(window, new EnterFilter(window));
}
