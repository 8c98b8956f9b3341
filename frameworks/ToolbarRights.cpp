#include "frameworks/ToolbarRights.h"

#include "core/DataModule.h"

#include <QAction>

void ApplyToolbarRights(const QList<QAction*>& actions, const QString& roleID, const QString& moduleID)
{
    QList<ToolbarButtonState> states;
    QList<QAction*> buttons;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        states.append({a->text().remove('&'), a->isEnabled()});
        buttons << a;
    }
    DM->ApplyToolbarRights(states, roleID, moduleID);
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(states[i].enabled);
}
