/*
 * Builds the common frame of the list windows: a resizable dialog whose vertical layout holds the
 * toolbar on top and, through setBody, a stretching body below it. Every action is made through
 * makeAction, which registers it under its object name so action() can find it, and then all of
 * them are hidden except "关闭". FillWindowToolbar puts nine of the actions on the toolbar and
 * returns the "扩展" menu kept in pm_Expand; 删明细, 上一条, 下一条, 撤消, 保存 and 审核 exist only as actions.
 * qryMain is created empty here for heirs to fill.
 */
#include "frameworks/list/TfrmAllFormParent.h"

#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ToolbarImages.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmAllFormParent::TfrmAllFormParent(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(870, 480);
    setFont(QFont(QStringLiteral("宋体"), 9));

    act_query = makeAction(QStringLiteral("act_query"), QStringLiteral("查询"), 18);
    act_Add = makeAction(QStringLiteral("act_Add"), QStringLiteral("增加"), 0);
    act_Edit = makeAction(QStringLiteral("act_Edit"), QStringLiteral("修改"), 19);
    act_Del = makeAction(QStringLiteral("act_Del"), QStringLiteral("删除"), 8);
    act_DelList = makeAction(QStringLiteral("act_DelList"), QStringLiteral("删明细"), 9);
    act_Prior = makeAction(QStringLiteral("act_Prior"), QStringLiteral("上一条"), 11);
    act_Next = makeAction(QStringLiteral("act_Next"), QStringLiteral("下一条"), 13);
    act_Cancel = makeAction(QStringLiteral("act_Cancel"), QStringLiteral("撤消"), 3);
    act_Save = makeAction(QStringLiteral("act_Save"), QStringLiteral("保存"), 1);
    act_Audit = makeAction(QStringLiteral("act_Audit"), QStringLiteral("审核"), 16);
    act_Refresh = makeAction(QStringLiteral("act_Refresh"), QStringLiteral("刷新"), 17);
    act_Export = makeAction(QStringLiteral("act_Export"), QStringLiteral("输出"), 12);
    act_Expand = makeAction(QStringLiteral("act_Expand"), QStringLiteral("扩展"), 7);
    act_Print = makeAction(QStringLiteral("act_Print"), QStringLiteral("打印"), 4);
    act_Close = makeAction(QStringLiteral("act_Close"), QStringLiteral("关闭"), 5);
    // A hidden action also hides its toolbar button, so heirs call setVisible(true) only on the
    // actions they use.
    for (QAction* a : std::as_const(m_actions)) a->setVisible(false);
    act_Close->setVisible(true);
    // Wired here so every heir closes without a handler of its own.
    connect(act_Close, &QAction::triggered, this, &QWidget::close);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(47);
    const QList<QPair<const char*, QAction*>> buttons = {
        {"tb_query", act_query}, {"tb_Add", act_Add},       {"tb_Edit", act_Edit},     {"tb_Del", act_Del},     {"tb_Refresh", act_Refresh},
        {"tb_Export", act_Export}, {"tb_Expand", act_Expand}, {"tb_Print", act_Print}, {"tb_Close", act_Close}};
    // The order of the pairs is the buttons' order from left to right.
    pm_Expand = FillWindowToolbar(ToolBar1, buttons, QSize(31, 35), act_Expand, this);

    qryMain = new RowSet(this);
    qryMain->setObjectName(QStringLiteral("qryMain"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ToolBar1);
}

QAction* TfrmAllFormParent::makeAction(const QString& name, const QString& caption, int image)
{
    auto* a = new QAction(ToolbarImage(image), caption, this);
    a->setObjectName(name);
    // A second action under the same name would replace the first in the hash; the names made in
    // the constructor are all distinct.
    m_actions.insert(name, a);
    return a;
}

QList<QAction*> TfrmAllFormParent::toolbarActions() const { return ToolBar1->actions(); }

QToolButton* TfrmAllFormParent::toolButton(QAction* action) const
{
    // Null when the action is not on the toolbar or its widget is not a tool button.
    return qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action));
}

// The cast relies on the constructor having set a QVBoxLayout; stretch 1 gives the body all the
// height the toolbar leaves, and each further call appends another body below.
void TfrmAllFormParent::setBody(QWidget* body) { static_cast<QVBoxLayout*>(layout())->addWidget(body, 1); }
