/*
 * Builds a selection window around a CategoryTreeView: a 选择 action placed on the toolbar before
 * Close, the tree and a hint label. Choosing a node other than the root refreshes the matching
 * lookup of the data module, hands the key over through DM->SelID and accepts the window.
 */
#include "masterdata/TKindSelector.h"

#include "core/DataModule.h"
#include "frameworks/list/ToolbarImages.h"
#include "masterdata/CategoryTreeView.h"
#include "frameworks/ActionGuard.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

TKindSelector::TKindSelector(CategoryRules::Kind kind, const QString& caption, QWidget* owner)
    : TfrmAllFormParent(owner), m_kind(kind)
{
    setWindowTitle(caption);
    resize(300, 420);
    act_Select = new QAction(ToolbarImage(18), QStringLiteral("选择"), this);
    act_Select->setObjectName(QStringLiteral("act_Select"));
    // Inserting before act_Close places the new button ahead of the close button.
    ToolBar1->insertAction(act_Close, act_Select);
    ToolBar1->widgetForAction(act_Select)->setObjectName(QStringLiteral("tb_Select"));
    connect(act_Select, &QAction::triggered, this, ActionGuard::slot(this, &TKindSelector::act_SelectExecute));

    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    tv1 = new CategoryTreeView(kind, body);
    lay->addWidget(tv1, 1);
    auto* hint = new QLabel(QStringLiteral("单击右键,在弹出菜单中选择不同\n菜单项进行类别的添加,修改,删除!"), body);
    lay->addWidget(hint);
    setBody(body);
}

void TKindSelector::act_SelectExecute()
{
    if (tv1->isRootSelected()) return;
    // The lookup is reopened before the key is handed over: goods types reopen qryType, and any
    // other kind reopens qryClientTypeInfo.
    DM->reopenLookup(m_kind == CategoryRules::Kind::GoodsType ? QStringLiteral("qryType") : QStringLiteral("qryClientTypeInfo"));
    DM->SelID = tv1->selectedKey();
    accept();
}
