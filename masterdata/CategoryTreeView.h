#pragma once
#include "masterdata/CategoryRules.h"

#include <QTreeWidget>

class QMenu;
class TCategoryEdit;

// A category tree (goods categories or member kinds) with its popup menu `pmTreeView`:
// "新建类别" under the selected node, "重命名" and "删除类别" (not on the root). The root
// "所有类别" is loaded with a placeholder child and filled one level per expansion.
// Nodes show category names; a right click selects the node under the mouse first.
// Windows react to the selection through QTreeWidget::currentItemChanged and read
// selectedKey(); the commands keep the tree in step with the table.
class CategoryTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CategoryTreeView(CategoryRules::Kind kind, QWidget* parent = nullptr);

    CategoryRules::Kind kind() const { return m_kind; }
    // Clears the tree to the root with its placeholder, selected and expanded one level.
    void reload();
    QTreeWidgetItem* root() const { return topLevelItem(0); }
    // The root or nothing selected.
    bool isRootSelected() const;
    // Trimmed text of the selected node.
    QString selectedName() const;
    // Key of the selected category; empty on the root.
    QString selectedKey() const;
    // Selects the node of `path` (names from the top), expanding on the way; null when missing.
    QTreeWidgetItem* selectPath(const QStringList& path);

    QMenu* pmTreeView;
    QAction *nNew, *nRename, *nDelete;

    // The three commands on the selected node; true when the tree changed.
    bool newCategory();
    bool renameCategory();
    bool deleteCategory();

private:
    TCategoryEdit* createDialog();
    void updateMenu();

    CategoryRules::Kind m_kind;
};
