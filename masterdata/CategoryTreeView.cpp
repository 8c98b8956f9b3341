/*
 * Builds the tree widget for a category kind and the free-standing commands that add, rename and
 * delete categories on any QTreeWidget. The commands keep the tree's items in step with the table
 * through CategoryRules. CategoryTreeView wires its own popup menu to these commands. attachMenu
 * gives a plain tree the same menu. A static initializer registers attachMenu as the installer for
 * the member list's kind tree.
 */
#include "masterdata/CategoryTreeView.h"

#include "frameworks/ClientKindCommands.h"

#include "core/Prompt.h"
#include "masterdata/TfrmClientTypeInfoEdit.h"
#include "masterdata/TfrmTypeEdit.h"
#include "frameworks/ActionGuard.h"

#include <QMenu>

CategoryTreeView::CategoryTreeView(CategoryRules::Kind kind, QWidget* parent) : QTreeWidget(parent), m_kind(kind)
{
    // The object names of the tree, menu and actions are fixed so other code can find these
    // widgets by name.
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
    connect(nNew, &QAction::triggered, this, ActionGuard::slot(this, &CategoryTreeView::newCategory));
    connect(nRename, &QAction::triggered, this, ActionGuard::slot(this, &CategoryTreeView::renameCategory));
    connect(nDelete, &QAction::triggered, this, ActionGuard::slot(this, &CategoryTreeView::deleteCategory));
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right click on empty space keeps the current selection; on an item it selects that
        // item first, so the enabling below reflects the clicked node.
        if (QTreeWidgetItem* item = itemAt(pos)) setCurrentItem(item);
        updateMenu();
        pmTreeView->popup(viewport()->mapToGlobal(pos));
    });
    connect(this, &QTreeWidget::currentItemChanged, this, &CategoryTreeView::updateMenu);
    // Loading last means the actions already exist when updateMenu runs inside reload.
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

// Having no selection counts as the root, so rename and delete stay disabled and selectedKey is
// empty.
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
        // Each node is expanded before its children are searched, because children are loaded on
        // expansion. For {"A","B"} the root is expanded, child "A" is found and expanded, then "B"
        // is found and selected.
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

namespace {
TCategoryEdit* createDialog(CategoryRules::Kind kind, QWidget* parent)
{
    if (kind == CategoryRules::Kind::GoodsType) return new TfrmTypeEdit(parent);
    return new TfrmClientTypeInfoEdit(parent);
}

QTreeWidgetItem* selectedNonRoot(QTreeWidget* tree)
{
    QTreeWidgetItem* node = tree->currentItem();
    // Null both when nothing is selected and when the first top-level item (the root) is selected.
    return node && node != tree->topLevelItem(0) ? node : nullptr;
}
} // namespace

bool CategoryCommands::add(QTreeWidget* tree, CategoryRules::Kind kind)
{
    // With no selection the new category goes under the root.
    QTreeWidgetItem* node = tree->currentItem() ? tree->currentItem() : tree->topLevelItem(0);
    if (!node || !CategoryRules::prepareAdd(kind)) return false;
    // The unique_ptr deletes the dialog on every return path. Slots are filled before the dialog
    // opens, so it starts with the new ID and code.
    std::unique_ptr<TCategoryEdit> dlg(createDialog(kind, tree));
    dlg->setWindowTitle(dlg->windowTitle() + QStringLiteral("--增加"));
    dlg->Mode = QStringLiteral("Add");
    if (dlg->exec() != mrOk) return false;
    if (!CategoryRules::insert(kind, node->text(0))) return false;
    const QString name = CategoryRules::slotValues(kind)[CategoryRules::Name];
    // An unloaded node gets no item added here; its expansion below reads the new row from the
    // table, and adding one too would duplicate it.
    if (!CategoryTree::isUnloaded(node)) {
        // Loaded already: the new node joins, itself with a placeholder to be filled later.
        CategoryTree::addPlaceholder(new QTreeWidgetItem(node, QStringList{name}));
    }
    node->setExpanded(true); // an unloaded node loads its children, the new one with them
    return true;
}

bool CategoryCommands::rename(QTreeWidget* tree, CategoryRules::Kind kind)
{
    QTreeWidgetItem* node = selectedNonRoot(tree);
    if (!node || !CategoryRules::prepareEdit(kind, node->text(0))) return false;
    std::unique_ptr<TCategoryEdit> dlg(createDialog(kind, tree));
    dlg->setWindowTitle(dlg->windowTitle() + QStringLiteral("--修改"));
    dlg->Mode = QStringLiteral("Edit");
    if (dlg->exec() != mrOk) return false;
    if (!CategoryRules::update(kind)) return false;
    // Only the text changes. Children stay attached because they refer to their parent by ID, not
    // by name.
    node->setText(0, CategoryRules::slotValues(kind)[CategoryRules::Name]);
    return true;
}

bool CategoryCommands::remove(QTreeWidget* tree, CategoryRules::Kind kind)
{
    QTreeWidgetItem* node = selectedNonRoot(tree);
    if (!node) return false;
    const QString name = node->text(0);
    const QString refusal = CategoryRules::deleteRefusal(kind, name);
    if (!refusal.isEmpty()) {
        // A refusal is shown and ends the command before the confirmation question is asked.
        Prompt::hint(refusal);
        return false;
    }
    if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除该类别?"))) return false;
    if (!CategoryRules::remove(kind, name)) return false;
    // The selection moves to the parent before the item is deleted, so the current item never
    // points at a destroyed node.
    tree->setCurrentItem(node->parent());
    delete node;
    return true;
}

void CategoryCommands::attachMenu(QTreeWidget* tree, CategoryRules::Kind kind)
{
    // The dynamic property stops a second call from adding another menu and a second set of
    // connections to the same tree.
    if (tree->property("qarvoCategoryCommands").toBool()) return;
    tree->setProperty("qarvoCategoryCommands", true);
    auto* menu = new QMenu(tree);
    menu->setObjectName(QStringLiteral("pmTreeView"));
    QAction* add = menu->addAction(QStringLiteral("新建类别"));
    QAction* rename = menu->addAction(QStringLiteral("重命名"));
    QAction* remove = menu->addAction(QStringLiteral("删除类别"));
    QObject::connect(add, &QAction::triggered, tree, ActionGuard::slot([tree, kind] { CategoryCommands::add(tree, kind); }));
    QObject::connect(rename, &QAction::triggered, tree, ActionGuard::slot([tree, kind] { CategoryCommands::rename(tree, kind); }));
    QObject::connect(remove, &QAction::triggered, tree, ActionGuard::slot([tree, kind] { CategoryCommands::remove(tree, kind); }));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambdas use the tree as their context object, so they are disconnected when the tree is
    // destroyed. The menu is parented to the tree and dies with it.
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [tree, menu, rename, remove](const QPoint& pos) {
        if (QTreeWidgetItem* item = tree->itemAt(pos)) tree->setCurrentItem(item);
        const bool onNode = selectedNonRoot(tree) != nullptr;
        rename->setEnabled(onNode);
        remove->setEnabled(onNode);
        menu->popup(tree->viewport()->mapToGlobal(pos));
    });
}

bool CategoryTreeView::newCategory() { return CategoryCommands::add(this, m_kind); }
bool CategoryTreeView::renameCategory() { return CategoryCommands::rename(this, m_kind); }
bool CategoryTreeView::deleteCategory() { return CategoryCommands::remove(this, m_kind); }

// The member list's kind tree gets the same commands.
namespace {
// The comma expression runs setInstaller during static initialization of this translation unit and
// stores true. The installer ignores its second argument.
const bool clientKindCommands = (ClientKindCommands::setInstaller([](QTreeWidget* tree, QWidget*) {
                                     CategoryCommands::attachMenu(tree, CategoryRules::Kind::ClientKind);
                                 }),
                                 true);
} // namespace
