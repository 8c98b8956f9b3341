#pragma once
#include <QIcon>
#include <QList>
#include <QPair>
#include <QSize>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

// The toolbar image list of the list and bill windows, by index (0 增加, 1 保存, 3 撤消,
// 4 打印, 5 关闭, 7 扩展, 8 删除, 9 删明细, 11 上一条, 12 输出, 13 下一条, 16 审核, 17 刷新,
// 18 查询, 19 修改). Drawn, so they stay sharp at any scale.
QIcon ToolbarImage(int index);

// Fills the flat toolbar of a list or bill window: captions under the images, one button per
// action named as given and at least `buttonSize`; the "扩展" action gets its drop-down menu,
// which is returned (pm_Expand).
QMenu* FillWindowToolbar(QToolBar* bar, const QList<QPair<const char*, QAction*>>& buttons, const QSize& buttonSize,
                         QAction* expand, QWidget* owner);
