#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The modules the rights apply to (one per window a main-window action opens) and the
// named functions of each: "进入", the toolbar captions of its window, and the commands
// the code checks by name. This is the one place a window declares its functions; the
// initial rows of Sys_Module and Sys_ModuleList are written from it.
struct ModuleDef {
    QString moduleID; // action name without "act_"
    QString caption;  // Sys_Module.FModule
    QString group;    // Sys_Module.FGroup
    QStringList functions; // FListID = position in this list
};

namespace ModuleCatalog {
extern const QString kEnter; // "进入"
const QList<ModuleDef>& modules();
const ModuleDef* find(const QString& moduleID);
} // namespace ModuleCatalog
