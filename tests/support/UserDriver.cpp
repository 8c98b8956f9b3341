/*
 * Drives the program's windows as a person would, from a story thread. runStory runs the story
 * with a User on a worker thread while the window thread keeps its event loop going. Each User
 * action first checks on the window thread, through blocking calls, that its target is shown and
 * enabled; if not, it fails with a report of the screen and the recent steps. If the check passes,
 * act posts the click or keystroke as a queued call and waits a few round trips for it to settle.
 * Widgets are found by caption, by the label beside them or by grid column title, all compared
 * after norm. A timer sets a shared abort flag that makes the next action or wait fail.
 */
#include "tests/support/UserDriver.h"

#include "core/Prompt.h"
#include "frameworks/MessageBoxPrompt.h"
#include "frameworks/grid/GridModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

// Set by runStory's timer and checked before each action and in each wait, so a stuck story fails
// at its next step instead of hanging.
std::atomic<bool> g_abort{false};

// Runs `f` on the window thread and waits for it. Returns once any event loop there (a modal
// window's too) has run it.
void gui(const std::function<void()>& f) { QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection); }

template <class T>
T read(const std::function<T()>& f)
{
    // The result starts value-initialized and is filled on the window thread; capturing it by
    // reference works because gui blocks until the call has run.
    T out{};
    gui([&] { out = f(); });
    return out;
}

// Lets the windows take in what the last action started (queued calls, zero timers).
void settle()
{
    // Three empty round trips 10 ms apart; each returns only after the window thread has handled
    // everything queued before it, so work queued by the action's own handlers also gets a turn.
    for (int i = 0; i < 3; ++i) {
        gui([] {});
        QThread::msleep(10);
    }
}

// A caption as compared: without accelerators ("保存(&S)" -> "保存"), ellipsis kept, no
// trailing colon, trimmed.
QString norm(QString s)
{
    // Example: " Unit price: " trims to "Unit price:", loses the colon and then its space, and
    // ends as "Unitprice"; "保存(&S)" loses & and then the trailing "(S)".
    s.remove(QLatin1Char('&'));
    static const QRegularExpression accel(QStringLiteral("\\([A-Za-z0-9]\\)$"));
    s.remove(accel);
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(':')) || s.endsWith(QChar(0xFF1A))) s.chop(1);
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s.trimmed();
}

QWidget* topWindow()
{
    // Prefers the modal window, then the active window, and otherwise takes the single visible
    // ordinary top-level; with two or more such windows it returns nullptr, since it cannot tell
    // which one a person sees.
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) return m;
    if (QWidget* a = QApplication::activeWindow(); a && a->isVisible()) return a;
    // Offscreen, closing a window activates none: the one window left on screen is the one a
    // person sees (and would click into).
    QWidget* only = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip
            || w->windowType() == Qt::Desktop)
            continue;
        if (only) return nullptr;
        only = w;
    }
    // Activated so that later key clicks and activeWindow checks treat it as the active window.
    if (only) only->activateWindow();
    return only;
}

QString titleOf(QWidget* w) { return w ? w->windowTitle() : QString(); }

// The widget's rectangle in its window's coordinates, so widgets under different parents can be
// compared.
QRect inWindow(QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The widget a click at `windowPoint` of `window` lands on, and the point in its coordinates.
QWidget* widgetAt(QWidget* window, const QPoint& windowPoint, QPoint* local)
{
    // childAt gives the deepest child at that point; an empty spot falls back to the window
    // itself.
    QWidget* hit = window->childAt(windowPoint);
    if (!hit) hit = window;
    *local = hit->mapFrom(window, windowPoint);
    return hit;
}

QList<QAbstractButton*> buttonsIn(QWidget* root, const QString& caption)
{
    QList<QAbstractButton*> out;
    if (!root) return out;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        // Skips buttons that belong to other windows parented under root, such as a dialog whose
        // parent is this window.
        if (!b->isVisible() || b->window() != root->window()) continue;
        QString t = b->text();
        // Icon-only tool buttons are matched by their default action's text.
        if (t.isEmpty()) {
            if (auto* tb = qobject_cast<QToolButton*>(b); tb && tb->defaultAction()) t = tb->defaultAction()->text();
        }
        if (norm(t) == norm(caption)) out << b;
    }
    return out;
}

QLabel* labelIn(QWidget* root, const QString& caption)
{
    if (!root) return nullptr;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisible() && norm(l->text()) == norm(caption)) return l;
    return nullptr;
}

bool isInput(QWidget* w)
{
    // Labels count as inputs too, so a value shown as a label can be read beside its caption.
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
        || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QLabel*>(w);
}

// The input or value label right of the label (on its line), else the nearest one below it.
QWidget* besideLabel(QWidget* root, const QString& caption)
{
    QLabel* label = labelIn(root, caption);
    if (!label) return nullptr;
    // A visible buddy set with setBuddy wins over any geometry.
    if (label->buddy() && label->buddy()->isVisible()) return label->buddy();
    const QRect l = inWindow(label);
    QWidget* best = nullptr;
    int bestDist = INT_MAX;
    QWidget* below = nullptr;
    int belowDist = INT_MAX;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w == label || !w->isVisible() || !isInput(w)) continue;
        // The line edit inside a combo box or a spin box is that box.
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        // Editors open inside an item view (in its viewport, or one level deeper) belong to a grid
        // and not to the form.
        if (qobject_cast<QAbstractItemView*>(w->parentWidget()) || (w->parentWidget() && qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget())))
            continue;
        const QRect r = inWindow(w);
        // Right of the label means starting no more than 2 px before the label's right edge and
        // spanning its vertical centre; the smallest horizontal gap wins. Example: with the
        // label's right edge at 80 and its centre at y 12, an edit at x 90 spanning y 4 to 20 has
        // a gap of 10.
        if (r.left() >= l.right() - 2 && r.top() <= l.center().y() && r.bottom() >= l.center().y()) {
            if (r.left() - l.right() < bestDist) {
                bestDist = r.left() - l.right();
                best = w;
            }
        } else if (r.top() >= l.bottom() - 2 && r.left() <= l.right() && r.right() >= l.left()) {
            if (r.top() - l.bottom() < belowDist) {
                belowDist = r.top() - l.bottom();
                below = w;
            }
        }
    }
    // A widget on the label's line always beats one below, however close the lower one is.
    return best ? best : below;
}

QString shownText(QWidget* w)
{
    // Returns the text as the user sees it for each kind of widget; any other widget gives an
    // empty string.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

int columnIn(QTableView* v, const QString& title)
{
    QAbstractItemModel* m = v->model();
    if (!m) return -1;
    // Hidden columns are skipped; the first visible header whose normalized text matches wins, and
    // -1 means no match.
    for (int c = 0; c < m->columnCount(); ++c)
        if (!v->isColumnHidden(c) && norm(m->headerData(c, Qt::Horizontal).toString()) == norm(title)) return c;
    return -1;
}

bool insideNamed(QWidget* w, const QString& name)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* g = qobject_cast<QGroupBox*>(p); g && norm(g->title()) == norm(name)) return true;
        // A page of a QTabWidget sits in the tab widget's internal stack, so the tab widget is the
        // page's grandparent and indexOf finds the page's tab.
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr)) {
            const int i = tabs->indexOf(p);
            if (i >= 0 && norm(tabs->tabText(i)) == norm(name)) return true;
        }
    }
    return false;
}

// The widest visible grid of the active window with a column titled `column` (a frozen
// columns' overlay is narrower than its grid).
QTableView* gridWith(const QString& column, const QString& name)
{
    QWidget* root = topWindow();
    if (!root) return nullptr;
    QTableView* best = nullptr;
    for (QTableView* v : root->findChildren<QTableView*>()) {
        if (!v->isVisible() || columnIn(v, column) < 0) continue;
        // An empty name accepts any grid; otherwise the grid must sit inside a group box or tab
        // with that title.
        if (!name.isEmpty() && !insideNamed(v, name)) continue;
        // When two grids are equally wide, the first one found is kept.
        if (!best || v->width() > best->width()) best = v;
    }
    return best;
}

QString describeCell(const QString& column, int line, const QString& grid)
{
    return QStringLiteral("%1 of line %2%3").arg(column).arg(line).arg(grid.isEmpty() ? QString() : QStringLiteral(" in %1").arg(grid));
}

void clickAt(QWidget* w, const QPoint& p, bool dbl = false, Qt::MouseButton button = Qt::LeftButton)
{
    if (dbl)
        QTest::mouseDClick(w, button, Qt::NoModifier, p);
    else
        QTest::mouseClick(w, button, Qt::NoModifier, p);
}

QWidget* focusedEditorInGrid()
{
    QWidget* f = QApplication::focusWidget();
    for (QWidget* p = f; p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return f != p ? f : nullptr;
    return nullptr;
}

// Counts only a QMessageBox that is the active modal widget; a message box behind another modal
// window is not seen.
QMessageBox* openMessageBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

QString messageBoxText(QMessageBox* box)
{
    // Reads the label that QMessageBox names qt_msgbox_label; without that label the text is
    // empty.
    if (auto* l = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return l->text();
    return {};
}

// After a story: closes what it left open. Message boxes take their escape button; other
// windows are hidden, which ends their modal loop without the questions closing would ask.
// Posted, never waited for.
void closeEverything()
{
    // At most 200 rounds 20 ms apart, each dealing with the top popup or modal window; it stops as
    // soon as none is left.
    for (int i = 0; i < 200; ++i) {
        bool any = false;
        gui([&] {
            QWidget* w = QApplication::activePopupWidget();
            if (!w) w = QApplication::activeModalWidget();
            if (!w) return;
            any = true;
            // Queued instead of run here, so a handler that opens another modal window cannot keep
            // the blocking gui call from returning.
            QMetaObject::invokeMethod(
                w,
                [w] {
                    if (auto* box = qobject_cast<QMessageBox*>(w)) {
                        // Clicks the box's escape button if it has one, and rejects the box
                        // otherwise.
                        if (QAbstractButton* esc = box->escapeButton()) esc->click();
                        else box->reject();
                    } else {
                        w->hide();
                    }
                },
                Qt::QueuedConnection);
        });
        if (!any) return;
        QThread::msleep(20);
    }
}

} // namespace

User::User(QString who) : m_who(std::move(who)) {}

void User::note(const QString& step)
{
    m_steps << step;
    // Keeps only the last eight steps for the failure report.
    if (m_steps.size() > 8) m_steps.removeFirst();
}

void User::fail(const QString& what)
{
    // The report names the user and the active window's title, listing every visible top-level
    // window when no title is found. It adds any open message box text, the focused widget with
    // its text, and the last steps. StoryFailure then unwinds the story back to runStory.
    QString account = QStringLiteral("%1: %2").arg(m_who, what);
    const QString window = read<QString>([] { return titleOf(topWindow()); });
    account += QStringLiteral("\n  active window: \"%1\"").arg(window);
    if (window.isEmpty())
        account += QStringLiteral("\n  windows on screen: ") + read<QString>([] {
            QStringList shown;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) shown << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
            return shown.join(QStringLiteral(", "));
        });
    const QString msg = read<QString>([] {
        QMessageBox* b = openMessageBox();
        return b ? messageBoxText(b) : QString();
    });
    if (!msg.isEmpty()) account += QStringLiteral("\n  message box: \"%1\"").arg(msg);
    const QString focused = read<QString>([] {
        QWidget* f = QApplication::focusWidget();
        return f ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(f->metaObject()->className()), shownText(f)) : QString();
    });
    if (!focused.isEmpty()) account += QStringLiteral("\n  focus: ") + focused;
    if (!m_steps.isEmpty()) account += QStringLiteral("\n  steps before: ") + m_steps.join(QStringLiteral(" → "));
    throw StoryFailure(account.toStdString());
}

void User::check(bool ok, const QString& what)
{
    if (!ok) fail(what);
}

void User::onWindowThread(const std::function<void()>& f) { gui(f); }

void User::act(const QString& step, const std::function<void()>& f)
{
    // Checked before noting the step, so the failure names the step that could not start.
    if (g_abort) fail(QStringLiteral("story timed out before: ") + step);
    note(step);
    // Queued and not blocking: an action that opens a modal window would not return until that
    // window closed, and the story thread must keep going to answer it.
    QMetaObject::invokeMethod(qApp, f, Qt::QueuedConnection);
    // Lets what the action queued run before the next step looks at the screen.
    settle();
}

void User::type(const QString& text)
{
    // Each key goes where the focus is when it is pressed: the first key into a closed cell
    // opens its editor, and the rest go into that editor.
    act(QStringLiteral("typed \"%1\"").arg(text), [text] {
        for (const QChar c : text) {
            QWidget* w = QApplication::focusWidget();
            // With no focus widget, keys go to the top window; with neither, the rest of the text
            // is dropped.
            if (!w) w = topWindow();
            if (!w) return;
            QTest::keyClicks(w, QString(c));
        }
    });
}

void User::key(Qt::Key k, Qt::KeyboardModifiers mods)
{
    // Records the key in readable form, for example "pressed Ctrl+A".
    act(QStringLiteral("pressed %1").arg(QKeySequence(k | mods).toString()), [k, mods] {
        QWidget* w = QApplication::focusWidget();
        if (!w) w = topWindow();
        if (w) QTest::keyClick(w, k, mods);
    });
}

void User::click(const QString& caption)
{
    QString problem;
    // The check runs synchronously, so a missing or greyed button fails here with a clear reason;
    // act then posts the click itself.
    gui([&] {
        const QList<QAbstractButton*> found = buttonsIn(topWindow(), caption);
        if (found.isEmpty()) problem = QStringLiteral("no button \"%1\" is shown").arg(caption);
        else if (std::none_of(found.begin(), found.end(), [](QAbstractButton* b) { return b->isEnabled(); }))
            problem = QStringLiteral("\"%1\" is greyed").arg(caption);
    });
    if (!problem.isEmpty()) fail(QStringLiteral("clicked %1: %2").arg(caption, problem));
    act(QStringLiteral("clicked %1").arg(caption), [caption] {
        for (QAbstractButton* b : buttonsIn(topWindow(), caption))
            if (b->isEnabled()) {
                clickAt(b, b->rect().center());
                return;
            }
    });
}

bool User::canClick(const QString& caption)
{
    return read<bool>([&] {
        const QList<QAbstractButton*> found = buttonsIn(topWindow(), caption);
        return std::any_of(found.begin(), found.end(), [](QAbstractButton* b) { return b->isEnabled(); });
    });
}

bool User::isShown(const QString& caption)
{
    // Either a button or a label with that caption counts as shown.
    return read<bool>([&] { return !buttonsIn(topWindow(), caption).isEmpty() || labelIn(topWindow(), caption); });
}

void User::clickTab(const QString& caption)
{
    bool found = false;
    gui([&] {
        if (QWidget* root = topWindow())
            for (QTabBar* bar : root->findChildren<QTabBar*>())
                for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                    if (norm(bar->tabText(i)) == norm(caption)) found = true;
    });
    if (!found) fail(QStringLiteral("clicked the tab %1: no such tab is shown").arg(caption));
    act(QStringLiteral("clicked the tab %1").arg(caption), [caption] {
        for (QTabBar* bar : topWindow()->findChildren<QTabBar*>())
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (norm(bar->tabText(i)) == norm(caption)) {
                    // A real mouse click at the tab's centre, so the tab bar's own click handling
                    // runs.
                    clickAt(bar, bar->tabRect(i).center());
                    return;
                }
    });
}

void User::menu(const QStringList& path)
{
    // An empty path does nothing.
    if (path.isEmpty()) return;
    QString problem;
    gui([&] {
        QWidget* root = topWindow();
        QMenuBar* bar = root ? root->findChild<QMenuBar*>() : nullptr;
        if (!bar) {
            problem = QStringLiteral("the window has no menu bar");
            return;
        }
        // Only the first level is checked in advance; each deeper item is checked by clickMenuItem
        // once its menu has opened.
        for (QAction* a : bar->actions())
            if (a->isVisible() && norm(a->text()) == norm(path.first())) return;
        problem = QStringLiteral("no menu \"%1\"").arg(path.first());
    });
    if (!problem.isEmpty()) fail(QStringLiteral("opened the menu %1: %2").arg(path.join(QStringLiteral(" > ")), problem));
    const QString first = path.first();
    act(QStringLiteral("opened the menu %1").arg(first), [first] {
        QMenuBar* bar = topWindow()->findChild<QMenuBar*>();
        for (QAction* a : bar->actions())
            if (a->isVisible() && norm(a->text()) == norm(first)) {
                // Clicking the bar entry opens its menu as a popup, which clickMenuItem waits for.
                clickAt(bar, bar->actionGeometry(a).center());
                return;
            }
    });
    // Items after the first are clicked one at a time, each in the popup the previous click
    // opened.
    for (int i = 1; i < path.size(); ++i) clickMenuItem(path.at(i));
}

void User::clickMenuItem(const QString& item)
{
    QString problem;
    // Waits up to 3 seconds for a QMenu popup to be active.
    waitUntil(QStringLiteral("a menu to open"), [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 3000);
    gui([&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* a : m->actions())
            if (a->isVisible() && norm(a->text()) == norm(item)) {
                // A visible but greyed item fails the step.
                if (!a->isEnabled()) problem = QStringLiteral("\"%1\" is greyed").arg(item);
                return;
            }
        problem = QStringLiteral("the menu has no item \"%1\"").arg(item);
    });
    if (!problem.isEmpty()) fail(QStringLiteral("clicked the menu item %1: %2").arg(item, problem));
    act(QStringLiteral("clicked the menu item %1").arg(item), [item] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        for (QAction* a : m->actions())
            if (a->isVisible() && norm(a->text()) == norm(item)) {
                clickAt(m, m->actionGeometry(a).center());
                return;
            }
    });
}

void User::focus(const QString& label)
{
    QString problem;
    gui([&] {
        QWidget* w = besideLabel(topWindow(), label);
        if (!w || qobject_cast<QLabel*>(w)) problem = QStringLiteral("no input beside \"%1\"").arg(label);
        else if (!w->isEnabled()) problem = QStringLiteral("the input beside \"%1\" is greyed").arg(label);
    });
    if (!problem.isEmpty()) fail(QStringLiteral("clicked into %1: %2").arg(label, problem));
    act(QStringLiteral("clicked into %1").arg(label), [label] {
        QWidget* w = besideLabel(topWindow(), label);
        QWidget* target = w;
        // An editable combo box and a spin box are clicked in their inner line edit, at most 10 px
        // in from the left, so the caret lands near the start of the text.
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) target = c->lineEdit();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) target = s->findChild<QLineEdit*>();
        clickAt(target, QPoint(std::min(10, target->width() / 2), target->height() / 2));
    });
}

void User::fill(const QString& label, const QString& text)
{
    focus(label);
    // Ctrl+A selects the whole content; empty text then deletes the selection, and any other text
    // is typed over it.
    key(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) key(Qt::Key_Delete);
    else type(text);
}

namespace {
// Clicks `item` in the open list of a combo box (opened by a click on its arrow).
QString pickFromCombo(QComboBox* c, const QString& item)
{
    // findText with default flags needs an exact, case-sensitive match; when it fails, the report
    // lists at most the first 12 items.
    const int i = c->findText(item);
    if (i < 0) {
        QStringList have;
        for (int k = 0; k < c->count() && k < 12; ++k) have << c->itemText(k);
        return QStringLiteral("its list has no \"%1\" (it has %2)").arg(item, have.join(QStringLiteral(", ")));
    }
    return {};
}
// Clicks `item` in the list of the open drop-down.
void clickPopupItem(const QString& item)
{
    QWidget* popup = QApplication::activePopupWidget();
    auto* view = popup ? popup->findChild<QListView*>() : nullptr;
    if (!view) return;
    // Matches item text exactly, scrolls the match into view and clicks its centre in the
    // viewport; with no match the popup stays open.
    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
        const QModelIndex i = view->model()->index(r, view->modelColumn(), view->rootIndex());
        if (i.data().toString() == item) {
            view->scrollTo(i);
            clickAt(view->viewport(), view->visualRect(i).center());
            return;
        }
    }
}
} // namespace

void User::choose(const QString& label, const QString& item)
{
    QString problem;
    gui([&] {
        auto* c = qobject_cast<QComboBox*>(besideLabel(topWindow(), label));
        if (!c) problem = QStringLiteral("no drop-down beside \"%1\"").arg(label);
        else if (!c->isEnabled()) problem = QStringLiteral("the drop-down beside \"%1\" is greyed").arg(label);
        else problem = pickFromCombo(c, item);
    });
    if (!problem.isEmpty()) fail(QStringLiteral("chose %1 in %2: %3").arg(item, label, problem));
    act(QStringLiteral("opened %1").arg(label), [label] {
        auto* c = qobject_cast<QComboBox*>(besideLabel(topWindow(), label));
        // Clicks 8 px from the right edge, where the arrow is, so the list opens as a popup.
        clickAt(c, QPoint(c->width() - 8, c->height() / 2));
    });
    // Waits up to 3 seconds for the list before the item is picked.
    waitUntil(QStringLiteral("the list of %1 to open").arg(label), [] { return QApplication::activePopupWidget() != nullptr; }, 3000);
    act(QStringLiteral("chose %1").arg(item), [item] {
        clickPopupItem(item);
    });
}

QString User::valueBeside(const QString& label)
{
    bool found = false;
    const QString v = read<QString>([&] {
        QWidget* w = besideLabel(topWindow(), label);
        // found records whether any widget sat beside the label, so an empty value and a missing
        // widget are told apart.
        found = w;
        return w ? shownText(w) : QString();
    });
    if (!found) fail(QStringLiteral("read %1: nothing is shown beside it").arg(label));
    return v;
}

bool User::isEnabledBeside(const QString& label)
{
    bool found = false;
    const bool on = read<bool>([&] {
        QWidget* w = besideLabel(topWindow(), label);
        found = w;
        return w && w->isEnabled();
    });
    if (!found) fail(QStringLiteral("looked at %1: nothing is shown beside it").arg(label));
    return on;
}

QString User::labelStarting(const QString& start)
{
    const QString v = read<QString>([&] {
        if (QWidget* root = topWindow())
            for (QLabel* l : root->findChildren<QLabel*>())
                if (l->isVisible() && l->text().startsWith(start)) return l->text();
        return QString();
    });
    if (v.isEmpty()) fail(QStringLiteral("read the label %1…: none is shown").arg(start));
    return v;
}

namespace {
// Where a click on a cell lands: target and local are set together, or problem says why the cell
// cannot be clicked.
struct CellSpot {
    QWidget* target = nullptr;
    QPoint local;
    QString problem;
};

// Scrolls the cell into view as a person would and finds where a click on it lands.
CellSpot spotCell(const QString& column, int line, const QString& grid)
{
    CellSpot s;
    QTableView* v = gridWith(column, grid);
    if (!v) {
        s.problem = QStringLiteral("no grid with a column %1 is shown").arg(column);
        return s;
    }
    const int c = columnIn(v, column);
    if (line < 1 || line > v->model()->rowCount()) {
        s.problem = QStringLiteral("the grid has %1 lines").arg(v->model()->rowCount());
        return s;
    }
    const QModelIndex i = v->model()->index(line - 1, c);
    // Scrolls before measuring; the visual rect is clipped to the viewport, and a clip under 4 px
    // in either direction counts as not visible.
    v->scrollTo(i);
    QRect r = v->visualRect(i).intersected(v->viewport()->rect());
    if (r.width() < 4 || r.height() < 4) {
        s.problem = QStringLiteral("the cell is not visible");
        return s;
    }
    QWidget* window = v->window();
    // The point goes through the window's hit test, so a frozen-column overlay lying over the cell
    // gets the click, as it would for a person.
    const QPoint inWin = v->viewport()->mapTo(window, r.center());
    s.target = widgetAt(window, inWin, &s.local);
    return s;
}
} // namespace

void User::clickCell(const QString& column, int line, const QString& grid)
{
    const QString what = describeCell(column, line, grid);
    QString problem;
    // spotCell already scrolls the grid during this check.
    gui([&] { problem = spotCell(column, line, grid).problem; });
    if (!problem.isEmpty()) fail(QStringLiteral("clicked %1: %2").arg(what, problem));
    // spotCell runs again in the posted call, because scrolling or layout may have moved the cell
    // since the check.
    act(QStringLiteral("clicked %1").arg(what), [=] {
        const CellSpot s = spotCell(column, line, grid);
        if (s.target) clickAt(s.target, s.local);
    });
}

void User::rightClickCell(const QString& column, int line, const QString& grid)
{
    const QString what = describeCell(column, line, grid);
    // The left click first makes the cell current.
    clickCell(column, line, grid);
    act(QStringLiteral("right-clicked %1").arg(what), [=] {
        const CellSpot s = spotCell(column, line, grid);
        if (!s.target) return;
        // The mouse click alone does not deliver a context menu event through QTest, so one is
        // sent directly at the same point.
        QTest::mouseClick(s.target, Qt::RightButton, Qt::NoModifier, s.local);
        QContextMenuEvent e(QContextMenuEvent::Mouse, s.local, s.target->mapToGlobal(s.local));
        QApplication::sendEvent(s.target, &e);
    });
}

void User::doubleClickCell(const QString& column, int line, const QString& grid)
{
    const QString what = describeCell(column, line, grid);
    QString problem;
    gui([&] { problem = spotCell(column, line, grid).problem; });
    if (!problem.isEmpty()) fail(QStringLiteral("double-clicked %1: %2").arg(what, problem));
    act(QStringLiteral("double-clicked %1").arg(what), [=] {
        const CellSpot s = spotCell(column, line, grid);
        if (!s.target) return;
        // A single click comes before the double click, as a real double click first delivers a
        // press and release.
        clickAt(s.target, s.local);
        clickAt(s.target, s.local, true);
    });
}

bool User::cellHasEditor()
{
    // True only while focus sits in a widget inside a grid, which is an open cell editor.
    return read<bool>([] { return focusedEditorInGrid() != nullptr; });
}

void User::editCell(const QString& column, int line, const QString& text, const QString& grid)
{
    doubleClickCell(column, line, grid);
    if (!cellHasEditor()) fail(QStringLiteral("double-clicked %1: no editor opened").arg(describeCell(column, line, grid)));
    // Ctrl+A selects what the opened editor holds, so the typed text replaces it.
    key(Qt::Key_A, Qt::ControlModifier);
    type(text);
    enter();
}

void User::typeIntoCell(const QString& column, int line, const QString& text, const QString& grid)
{
    clickCell(column, line, grid);
    type(text);
    // The first typed key is what opens a closed cell's editor, so the editor check comes after
    // typing.
    if (!cellHasEditor()) fail(QStringLiteral("typed into %1: no editor opened").arg(describeCell(column, line, grid)));
    enter();
}

void User::chooseInCell(const QString& column, int line, const QString& item, const QString& grid)
{
    const QString what = describeCell(column, line, grid);
    doubleClickCell(column, line, grid);
    QString problem;
    gui([&] {
        auto* c = qobject_cast<QComboBox*>(focusedEditorInGrid());
        if (!c) {
            // Focus may be on a child of the combo box, such as its line edit, so the parents are
            // searched for the QComboBox.
            for (QWidget* p = QApplication::focusWidget(); p && !c; p = p->parentWidget()) c = qobject_cast<QComboBox*>(p);
        }
        problem = c ? pickFromCombo(c, item) : QStringLiteral("no drop-down opened");
    });
    if (!problem.isEmpty()) fail(QStringLiteral("chose %1 in %2: %3").arg(item, what, problem));
    // The combo box is found again from the focus inside the posted call.
    act(QStringLiteral("opened the drop-down of %1").arg(what), [] {
        QWidget* f = QApplication::focusWidget();
        QComboBox* c = nullptr;
        for (QWidget* p = f; p && !c; p = p->parentWidget()) c = qobject_cast<QComboBox*>(p);
        if (c) clickAt(c, QPoint(c->width() - 8, c->height() / 2));
    });
    waitUntil(QStringLiteral("the drop-down of %1 to open").arg(what), [] { return QApplication::activePopupWidget() != nullptr; }, 3000);
    act(QStringLiteral("chose %1").arg(item), [item] {
        clickPopupItem(item);
    });
    enter();
}

QString User::cell(const QString& column, int line, const QString& grid)
{
    QString problem;
    const QString v = read<QString>([&] {
        QTableView* t = gridWith(column, grid);
        if (!t) {
            problem = QStringLiteral("no grid with a column %1 is shown").arg(column);
            return QString();
        }
        if (line < 1 || line > t->model()->rowCount()) {
            problem = QStringLiteral("the grid has %1 lines").arg(t->model()->rowCount());
            return QString();
        }
        // Reads the model's display data, not the painted text.
        return t->model()->index(line - 1, columnIn(t, column)).data().toString();
    });
    if (!problem.isEmpty()) fail(QStringLiteral("read %1: %2").arg(describeCell(column, line, grid), problem));
    return v;
}

int User::lineCount(const QString& column, const QString& grid)
{
    const int n = read<int>([&] {
        QTableView* t = gridWith(column, grid);
        return t ? t->model()->rowCount() : -1;
    });
    // The message names the grid when one was given, and the column otherwise.
    if (n < 0) fail(QStringLiteral("counted the lines of %1: no such grid is shown").arg(grid.isEmpty() ? column : grid));
    return n;
}

int User::findLine(const QString& column, const QString& text, const QString& grid)
{
    // Counts the lines first, which fails when no grid is shown, then returns the 1-based line of
    // the first exact match, or 0 when none matches.
    const int n = lineCount(column, grid);
    return read<int>([&] {
        QTableView* t = gridWith(column, grid);
        const int c = columnIn(t, column);
        for (int r = 0; r < n; ++r)
            if (t->model()->index(r, c).data().toString() == text) return r + 1;
        return 0;
    });
}

QString User::footer(const QString& column, const QString& grid)
{
    // The footer row paints the model's footer text under its column.
    bool found = false;
    const QString v = read<QString>([&] {
        QTableView* t = gridWith(column, grid);
        if (!t) return QString();
        found = true;
        // Only a GridModel supplies footer text; any other model gives an empty footer.
        auto* m = dynamic_cast<GridModel*>(t->model());
        return m ? m->footerText(columnIn(t, column)) : QString();
    });
    if (!found) fail(QStringLiteral("read the footer of %1: no such grid is shown").arg(column));
    return v;
}

QStringList User::columnTitles(const QString& anyColumn, const QString& grid)
{
    return read<QStringList>([&] {
        QStringList out;
        QTableView* t = gridWith(anyColumn, grid);
        if (!t) return out;
        const QHeaderView* h = t->horizontalHeader();
        // Walks the visual positions, so titles come in on-screen order after any column moves.
        for (int vi = 0; vi < h->count(); ++vi) {
            const int c = h->logicalIndex(vi);
            if (!t->isColumnHidden(c)) out << t->model()->headerData(c, Qt::Horizontal).toString();
        }
        return out;
    });
}

QString User::activeWindow() { return read<QString>([] { return titleOf(topWindow()); }); }

void User::waitUntil(const QString& what, const std::function<bool()>& check, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Runs the check on the window thread every 20 ms until it holds, the timeout passes or
        // the abort flag is set.
        if (read<bool>(check)) return;
        if (g_abort || t.elapsed() > timeoutMs) fail(QStringLiteral("waited for %1: it did not happen").arg(what));
        QThread::msleep(20);
    }
}

void User::waitForWindow(const QString& title, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Succeeds only when the title matches and no message box is open; a message box over
        // another window fails at once instead of waiting out the timeout.
        if (activeWindow() == title && !messageOpen()) return;
        if (messageOpen() && activeWindow() != title)
            fail(QStringLiteral("waited for the window \"%1\": a message box came instead").arg(title));
        if (g_abort || t.elapsed() > timeoutMs) fail(QStringLiteral("waited for the window \"%1\": it did not open").arg(title));
        QThread::msleep(20);
    }
}

bool User::messageOpen()
{
    return read<bool>([] { return openMessageBox() != nullptr; });
}

QString User::messageText(int timeoutMs)
{
    // Waits for a message box, then reads its label text.
    waitUntil(QStringLiteral("a message box"), [] { return openMessageBox() != nullptr; }, timeoutMs);
    return read<QString>([] { return messageBoxText(openMessageBox()); });
}

void User::answer(const QString& button)
{
    QString problem;
    gui([&] {
        QMessageBox* b = openMessageBox();
        if (!b) problem = QStringLiteral("no message box is open");
        else if (buttonsIn(b, button).isEmpty()) problem = QStringLiteral("the message box has no button \"%1\"").arg(button);
    });
    if (!problem.isEmpty()) fail(QStringLiteral("answered %1: %2").arg(button, problem));
    act(QStringLiteral("answered %1").arg(button), [button] {
        QMessageBox* b = openMessageBox();
        if (!b) return;
        const QList<QAbstractButton*> found = buttonsIn(b, button);
        // Clicks the first button whose caption matches.
        if (!found.isEmpty()) clickAt(found.first(), found.first()->rect().center());
    });
}

void User::expectMessage(const QString& text, const QString& button)
{
    const QString shown = messageText();
    // Compares the raw label text exactly before answering.
    if (shown != text) fail(QStringLiteral("expected the message \"%1\", the box says \"%2\"").arg(text, shown));
    answer(button);
}

void User::expectMessageStarting(const QString& start, const QString& button)
{
    const QString shown = messageText();
    if (!shown.startsWith(start)) fail(QStringLiteral("expected a message starting \"%1\", the box says \"%2\"").arg(start, shown));
    answer(button);
}

void User::closeWindow() { key(Qt::Key_Escape); }

QString runStory(const std::function<void(User&)>& story, int timeoutMs)
{
    // Real message boxes serve as the prompt for the story's duration, so prompts appear on screen
    // where the User can answer them; they are removed at the end.
    MessageBoxPrompt boxes;
    Prompt::install(&boxes);
    // Reset so a timeout in an earlier story does not fail this one at once.
    g_abort = false;
    QString failure;
    // The story runs on its own thread so the window thread stays free to run its event loop,
    // including any modal loops the story opens.
    QThread* thread = QThread::create([&] {
        User u;
        try {
            story(u);
        } catch (const StoryFailure& f) {
            failure = QString::fromStdString(f.what());
        } catch (const std::exception& e) {
            failure = QStringLiteral("story stopped: %1").arg(QString::fromUtf8(e.what()));
        }
        // A failure is also printed, and windows the story left open are closed before the thread
        // ends.
        if (!failure.isEmpty()) qWarning("%s", qPrintable(failure));
        closeEverything();
    });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    // The timer only sets the flag; the story fails at its next action or wait, so a step already
    // under way is not cut short.
    QObject::connect(&guard, &QTimer::timeout, &guard, [] { g_abort = true; });
    guard.start(timeoutMs);
    thread->start();
    // The window thread runs its loop until the story thread finishes; wait then makes sure the
    // thread has fully returned before it is deleted.
    loop.exec();
    thread->wait();
    delete thread;
    Prompt::install(nullptr);
    // Empty when the story passed.
    return failure;
}
