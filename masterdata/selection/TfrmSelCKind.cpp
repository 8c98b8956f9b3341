#include "masterdata/selection/TfrmSelCKind.h"

#include "core/DataModule.h"
#include "frameworks/CategoryTree.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/list/ToolbarImages.h"
#include "masterdata/selection/SelectQuery.h"
#include "members/ClientKindCommands.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSelCKind, "frmSelCKind")

TfrmSelCKind::TfrmSelCKind(QWidget* owner) : TfrmAllFormParent(owner)
{
    setObjectName(QStringLiteral("frmSelCKind"));
    setWindowTitle(QStringLiteral("选择会员类别"));
    resize(300, 420);
    act_Select = new QAction(ToolbarImage(18), QStringLiteral("选择"), this);
    act_Select->setObjectName(QStringLiteral("act_Select"));
    ToolBar1->insertAction(act_Close, act_Select);
    ToolBar1->widgetForAction(act_Select)->setObjectName(QStringLiteral("tb_Select"));
    connect(act_Select, &QAction::triggered, this, &TfrmSelCKind::act_SelectExecute);

    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    tv1 = new QTreeWidget(body);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setHeaderHidden(true);
    lay->addWidget(tv1, 1);
    lay->addWidget(new QLabel(QStringLiteral("单击右键,在弹出菜单中选择不同\n菜单项进行类别的添加,修改,删除!"), body));
    setBody(body);
    QTreeWidgetItem* root = CategoryTree::reset(tv1, CategoryTree::Kind::ClientKind);
    tv1->setCurrentItem(root);
    root->setExpanded(true);
    ClientKindCommands::install(tv1, this);
}

void TfrmSelCKind::act_SelectExecute()
{
    QTreeWidgetItem* node = tv1->currentItem();
    if (!node || node->text(0) == CategoryTree::kRoot || node->text(0) == CategoryTree::kPlaceholder) return;
    DM->reopenLookup(QStringLiteral("qryClientTypeInfo"));
    DM->SelID = SelectQuery::categoryKey(SelectDialogDef::Tree::ClientKind, node->text(0));
    accept();
}
