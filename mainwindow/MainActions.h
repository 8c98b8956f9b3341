#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// One function of the back office: the action, its category and caption, the module whose
// entry right it needs (empty: none), the window it opens and the icon it shows.
struct ActionDef {
    QString name;      // "act_Base001"
    QString category;  // "基础资料"
    QString caption;   // "供货商资料"
    QString moduleID;  // "Base001"
    QString className; // "TfrmProviderInfo"
    QString icon;      // file under :/mainwindow/icons/, without ".svg"
};

// A menu of the menu bar. Items are action names, "-" for a separator, or one of the main
// window's own commands ("cmd:exit", "cmd:help", "cmd:about"). Items from `hiddenFrom` on are
// present but hidden.
struct MenuDef {
    QString title;
    QStringList items;
    int hiddenFrom = -1;
};

// A picture button on a function page: the action and, when it differs, the caption shown.
struct PageButtonDef {
    QString action;
    QString caption;
};

struct PageLinkDef {
    QString caption; // "·营业分析"
    QString action;
};

// A function page and the left-band button that turns to it.
struct PageDef {
    QString button;  // "btnService"
    QString title;   // "维修管理"
    QString icon;
    QString header;  // "功能选项>>维修管理"
    QList<PageButtonDef> buttons;
    QList<PageLinkDef> links;
};

namespace MainActions {
const QList<ActionDef>& all();
const ActionDef* find(const QString& name);
const QList<MenuDef>& menus();
const QList<PageDef>& pages();
// The quick buttons of the top band, left to right.
const QStringList& quickButtons();

// Whether the action's window is registered (an action without one is shown disabled).
bool available(const ActionDef& action);
// Runs an action: the entry right of its module with message, then its window, modal over
// `owner`, freed when closed. Returns true when the window was shown.
bool run(const ActionDef& action, QWidget* owner);
} // namespace MainActions
