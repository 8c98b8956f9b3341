#pragma once
#include <functional>

class QTreeWidget;
class QWidget;

// The member kind tree's commands "新建类别", "重命名" and "删除类别" belong to the member kinds
// (kept with the master data). The program installs them once through setInstaller; the
// member list then hands its tree over when it builds it. Without an installer the tree
// only shows and filters.
namespace ClientKindCommands {
using Installer = std::function<void(QTreeWidget* tree, QWidget* owner)>;
void setInstaller(Installer installer);
// Gives `tree` the three commands, when an installer is set.
void install(QTreeWidget* tree, QWidget* owner);
} // namespace ClientKindCommands
