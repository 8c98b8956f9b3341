#include "frameworks/CategoryTree.h"

#include "core/DataModule.h"

#include <QTreeWidget>

const QString CategoryTree::kRoot = QStringLiteral("所有类别");
const QString CategoryTree::kPlaceholder = QStringLiteral("temp");

namespace {
void addPlaceholder(QTreeWidgetItem* node) { new QTreeWidgetItem(node, QStringList{CategoryTree::kPlaceholder}); }
} // namespace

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
    if (!tree->property("qarvoCategoryTree").toBool()) {
        tree->setProperty("qarvoCategoryTree", true);
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [kind](QTreeWidgetItem* item) {
            if (item->childCount() == 0 || item->child(0)->text(0) != kPlaceholder) return;
            load(item, kind);
            delete item->takeChild(0);
        });
    }
    return root;
}
