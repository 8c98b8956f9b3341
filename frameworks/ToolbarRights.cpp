/*
 * Collects a window's visible, non-separator toolbar actions with their enabled state, lets DM
 * adjust those states for the role and module, then writes them back.
 */
#include "frameworks/ToolbarRights.h"

#include "core/DataModule.h"

#include <QAction>
#include <QWidget>

void ApplyToolbarRights(const QList<QAction*>& actions, const QString& roleID, const QString& moduleID)
{
    QList<ToolbarButtonState> states;
    QList<QAction*> buttons;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        states.append({a->text().remove('&'), a->isEnabled()});
        buttons << a;
    }
    // The window's rights module, for whoever asks which functions govern its buttons.
    if (!buttons.isEmpty())
        if (auto* w = qobject_cast<QWidget*>(buttons.first()->parent())) w->window()->setProperty("rightsModule", moduleID);
    DM->ApplyToolbarRights(states, roleID, moduleID);
    // states and buttons were filled in the same order, so each adjusted state returns to its own
    // action.
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(states[i].enabled);
}
