/*
 * Builds lazily loaded category trees. reset puts a root with one marked placeholder in the tree.
 * Expanding a node that still holds its placeholder loads the node's children from the data
 * module, each with its own placeholder, and then deletes the node's placeholder.
 */
#include "frameworks/CategoryTree.h"

#include "core/DataModule.h"

#include <QTreeWidget>

const QString CategoryTree::kRoot = QStringLiteral("所有类别");
// Default-constructed, so the placeholder's text is empty.
const QString CategoryTree::kPlaceholder;

namespace {
constexpr int kPlaceholderRole = Qt::UserRole + 1;
} // namespace

void CategoryTree::addPlaceholder(QTreeWidgetItem* node)
{
    auto* item = new QTreeWidgetItem(node, QStringList{kPlaceholder});
    // Placeholders are recognised by this role flag, not by their text.
    item->setData(0, kPlaceholderRole, true);
}

bool CategoryTree::isPlaceholder(const QTreeWidgetItem* item) { return item && item->data(0, kPlaceholderRole).toBool(); }

bool CategoryTree::isUnloaded(const QTreeWidgetItem* node) { return node && node->childCount() > 0 && isPlaceholder(node->child(0)); }

void CategoryTree::load(QTreeWidgetItem* node, Kind kind)
{
    const QStringList names = kind == Kind::GoodsType ? DM->GoodsTypeChildren(node->text(0))
                                                      : DM->ClientKindChildren(node->text(0));
    for (const QString& name : names) addPlaceholder(new QTreeWidgetItem(node, QStringList{name}));
}

QTreeWidgetItem* CategoryTree::reset(QTreeWidget* tree, Kind kind)
{
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList{kRoot});
    addPlaceholder(root);
    // The tree property makes the expansion handler connect only once per tree. Later resets reuse
    // the kind captured by the first reset.
    if (!tree->property("qarvoCategoryTree").toBool()) {
        tree->setProperty("qarvoCategoryTree", true);
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [kind](QTreeWidgetItem* item) {
            if (!isUnloaded(item)) return;
            load(item, kind);
            // load appends after the placeholder, so child 0 is still the placeholder when it is
            // deleted.
            delete item->takeChild(0);
        });
    }
    return root;
}
