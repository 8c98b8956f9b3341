#pragma once
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The lazily loaded category trees (goods categories, member kinds): a root "所有类别"
// with a placeholder child; expanding a node loads its children, each again with a
// placeholder, and removes the node's placeholder, so a node without children loses its
// expand mark. The placeholder is marked as such and has no text, so no category (names are
// never empty) is ever taken for it.
namespace CategoryTree {
enum class Kind { GoodsType, ClientKind };

// Clears the tree and adds the root with its placeholder; wires lazy expansion once.
QTreeWidgetItem* reset(QTreeWidget* tree, Kind kind);
// Adds the children of `node` (LoadGoodsTypeTree / LoadClientKindTree).
void load(QTreeWidgetItem* node, Kind kind);
// Adds a placeholder child under `node`.
void addPlaceholder(QTreeWidgetItem* node);
bool isPlaceholder(const QTreeWidgetItem* item);
// True while `node` still holds its placeholder (its children are not loaded yet).
bool isUnloaded(const QTreeWidgetItem* node);
extern const QString kRoot;        // "所有类别"
extern const QString kPlaceholder; // the placeholder's text: empty
} // namespace CategoryTree

inline void LoadGoodsTypeTree(QTreeWidgetItem* node) { CategoryTree::load(node, CategoryTree::Kind::GoodsType); }
inline void LoadClientKindTree(QTreeWidgetItem* node) { CategoryTree::load(node, CategoryTree::Kind::ClientKind); }
