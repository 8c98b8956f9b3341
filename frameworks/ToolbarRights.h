#pragma once
#include <QList>
#include <QString>

class QAction;

// Applies the role's rights to a window's toolbar actions, after the window has enabled
// them for its state (see TDM::ApplyToolbarRights).
void ApplyToolbarRights(const QList<QAction*>& actions, const QString& roleID, const QString& moduleID);
