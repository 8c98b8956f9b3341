#include "masterdata/CategoryTreeView.h"

#include "core/Prompt.h"
#include "masterdata/TfrmClientTypeInfoEdit.h"
#include "masterdata/TfrmTypeEdit.h"

#include <QMenu>

CategoryTreeView::CategoryTreeView(CategoryRules::Kind kind, QWidget* parent) : QTreeWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("tv1"));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);

    pmTreeView = new QMenu(this);
    pmTreeView->setObjectName(QStringLiteral("pmTreeView"));
    nNew = pmTreeView->addAction(QStringLiteral("新建类别"));
    nRename = pmTreeView->addAction(QStringLiteral("重命名"));
    nDelete = pmTreeView->addAction(QStringLiteral("删除类别"));
    nNew->setObjectName(QStringLiteral("nNew"));
    nRename->setObjectName(QStringLiteral("nRename"));
    nDelete->setObjectName(QStringLiteral("nDelete"));
    connect(nNew, &QAction::triggered, this, &CategoryTreeView::newCategory);
    connect(nRename, &QAction::triggered, this, &CategoryTreeView::renameCategory);
    connect(nDelete, &QAction::triggered, this, &CategoryTreeView::deleteCategory);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QTreeWidgetItem* item = itemAt(pos)) setCurrentItem(item);
        updateMenu();
        pmTreeView->popup(viewport()->mapToGlobal(pos));
    });
    connect(this, &QTreeWidget::currentItemChanged, this, &CategoryTreeView::updateMenu);
    reload();
}

void CategoryTreeView::reload()
{
    QTreeWidgetItem* top = CategoryTree::reset(this, m_kind == CategoryRules::Kind::GoodsType ? CategoryTree::Kind::GoodsType
                                                                                                : CategoryTree::Kind::ClientKind);
    setCurrentItem(top);
    top->setExpanded(true);
    updateMenu();
}

bool CategoryTreeView::isRootSelected() const { return !currentItem() || currentItem() == root(); }

QString CategoryTreeView::selectedName() const { return currentItem() ? currentItem()->text(0).trimmed() : QString(); }

QString CategoryTreeView::selectedKey() const
{
    return isRootSelected() ? QString() : CategoryRules::keyOf(m_kind, selectedName());
}

QTreeWidgetItem* CategoryTreeView::selectPath(const QStringList& path)
{
    QTreeWidgetItem* node = root();
    for (const QString& name : path) {
        node->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (node->child(i)->text(0) == name) next = node->child(i);
        if (!next) return nullptr;
        node = next;
    }
    setCurrentItem(node);
    return node;
}

void CategoryTreeView::updateMenu()
{
    const bool category = !isRootSelected();
    nRename->setEnabled(category);
    nDelete->setEnabled(category);
}

TCategoryEdit* CategoryTreeView::createDialog()
{
    if (m_kind == CategoryRules::Kind::GoodsType) return new TfrmTypeEdit(this);
    return new TfrmClientTypeInfoEdit(this);
}

bool CategoryTreeView::newCategory()
{
    QTreeWidgetItem* node = currentItem() ? currentItem() : root();
    if (!CategoryRules::prepareAdd(m_kind)) return false;
    std::unique_ptr<TCategoryEdit> dlg(createDialog());
    dlg->setWindowTitle(dlg->windowTitle() + QStringLiteral("--增加"));
    dlg->Mode = QStringLiteral("Add");
    if (dlg->exec() != mrOk) return false;
    if (!CategoryRules::insert(m_kind, node->text(0))) return false;
    const QString name = CategoryRules::slotValues(m_kind)[CategoryRules::Name];
    const bool unloaded = node->childCount() > 0 && node->child(0)->text(0) == CategoryTree::kPlaceholder;
    if (!unloaded) {
        // Loaded already: the new node joins, itself with a placeholder to be filled later.
        auto* child = new QTreeWidgetItem(node, QStringList{name});
        new QTreeWidgetItem(child, QStringList{CategoryTree::kPlaceholder});
    }
    node->setExpanded(true); // an unloaded node loads its children, the new one with them
    return true;
}

bool CategoryTreeView::renameCategory()
{
    if (isRootSelected()) return false;
    QTreeWidgetItem* node = currentItem();
    if (!CategoryRules::prepareEdit(m_kind, node->text(0))) return false;
    std::unique_ptr<TCategoryEdit> dlg(createDialog());
    dlg->setWindowTitle(dlg->windowTitle() + QStringLiteral("--修改"));
    dlg->Mode = QStringLiteral("Edit");
    if (dlg->exec() != mrOk) return false;
    if (!CategoryRules::update(m_kind)) return false;
    node->setText(0, CategoryRules::slotValues(m_kind)[CategoryRules::Name]);
    return true;
}

bool CategoryTreeView::deleteCategory()
{
    if (isRootSelected()) return false;
    QTreeWidgetItem* node = currentItem();
    const QString name = node->text(0);
    const QString refusal = CategoryRules::deleteRefusal(m_kind, name);
    if (!refusal.isEmpty()) {
        Prompt::hint(refusal);
        return false;
    }
    if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除该类别?"))) return false;
    if (!CategoryRules::remove(m_kind, name)) return false;
    QTreeWidgetItem* parent = node->parent();
    setCurrentItem(parent);
    delete node;
    return true;
}
