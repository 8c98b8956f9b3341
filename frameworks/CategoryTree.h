#pragma once
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The lazily loaded category trees (goods categories, member kinds): a root "所有类别"
// with a placeholder child "temp"; expanding a node loads its children, each again with a
// placeholder, and removes the node's placeholder, so a node without children loses its
// expand mark.
namespace CategoryTree {
enum class Kind { GoodsType, ClientKind };

// Clears the tree and adds the root with its placeholder; wires lazy expansion once.
QTreeWidgetItem* reset(QTreeWidget* tree, Kind kind);
// Adds the children of `node` (LoadGoodsTypeTree / LoadClientKindTree).
void load(QTreeWidgetItem* node, Kind kind);
extern const QString kRoot;        // "所有类别"
extern const QString kPlaceholder; // "temp"
} // namespace CategoryTree

inline void LoadGoodsTypeTree(QTreeWidgetItem* node) { CategoryTree::load(node, CategoryTree::Kind::GoodsType); }
inline void LoadClientKindTree(QTreeWidgetItem* node) { CategoryTree::load(node, CategoryTree::Kind::ClientKind); }
