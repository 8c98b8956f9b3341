#pragma once
#include <QDialog>
#include <QHash>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class RowSet;

// Base of the list windows: the toolbar with its actions (all hidden but "关闭"; heirs show
// the ones they use), the "扩展" popup and the main query.
class TfrmAllFormParent : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAllFormParent(QWidget* owner = nullptr);

    QToolBar* ToolBar1;
    QAction *act_query, *act_Add, *act_Edit, *act_Del, *act_DelList, *act_Prior, *act_Next, *act_Cancel, *act_Save,
        *act_Audit, *act_Refresh, *act_Export, *act_Expand, *act_Print, *act_Close;
    QMenu* pm_Expand;
    RowSet* qryMain;

    // By name: "act_Add", ...
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QList<QAction*> toolbarActions() const;
    QToolButton* toolButton(QAction* action) const;

protected:
    // The body under the toolbar.
    void setBody(QWidget* body);

private:
    QAction* makeAction(const QString& name, const QString& caption, int image);
    QHash<QString, QAction*> m_actions;
};
