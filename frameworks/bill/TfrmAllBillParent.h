#pragma once
#include "core/BillSession.h"
#include "frameworks/BillOpener.h"
#include "frameworks/bill/BillWindowDef.h"
#include "frameworks/bill/LineGrid.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class BillHeaderPanel;
class QAction;
class QTabWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

// The bill window, written once and driven by a BillWindowDef: the toolbar and its states,
// the red bill number, the header fields, one line grid per line set (tabs when several)
// with code entry and the selectors, the header pickers, "引单" through the take-over
// picker, print, export, column setup and the question on closing during an edit. The
// life cycle itself is the BillSession's. Every action runs under the ActionGuard: a
// database error is shown and the bill stays as it was.
class TfrmAllBillParent : public QDialog, public OpensBill {
    Q_OBJECT
public:
    explicit TfrmAllBillParent(const BillWindowDef& def, QWidget* owner = nullptr);
    ~TfrmAllBillParent() override;

    const BillWindowDef& def() const { return m_def; }
    BillSession& session() { return *m_session; }

    // The bill shown first; set by OpenBill before the window is shown.
    QString ShowBillID;
    void setOpenBill(const QString& billID) override { ShowBillID = billID; }


    QToolBar* ToolBar1;
    QAction *act_query, *act_Add, *act_Edit, *act_Del, *act_DelList, *act_Prior, *act_Next, *act_Cancel, *act_Save,
        *act_Refresh, *act_Quote, *act_Audit, *act_Export, *act_Expand, *act_Print, *act_Close;
    QMenu* pm_Expand;
    QMenu* pm_printview;
    QWidget* Panel1;
    QWidget* Panel2;
    QLabel* lblTitle;
    QLineEdit* cxBillCode;
    QLineEdit* TxtDiscount = nullptr; // "默认折扣：", for kinds with a default discount
    LineGrid* DBGridEh1;               // the first line set's grid
    QTabWidget* pcLines = nullptr;     // the line sets' tabs when there are several
    const QList<LineGrid*>& grids() const { return m_grids; }
    // The grid the user works in (the current tab).
    LineGrid* currentGrid() const;

    QAction* action(const QString& name) const { return m_actions.value(name); }
    QList<QAction*> toolbarActions() const;
    QToolButton* toolButton(QAction* action) const;
    // The control of a header field ("FBillCode" is cxBillCode); null when none.
    QWidget* headerControl(const QString& field) const;

    void act_AddExecute();
    void act_EditExecute();
    void act_DelExecute();
    void act_DelListExecute();
    void act_PriorExecute();
    void act_NextExecute();
    void act_CancelExecute();
    void act_SaveExecute();
    void act_RefreshExecute();
    void act_ExportExecute();
    void act_PrintExecute();

    // F7: the selector of the current grid on its current line.
    void pickGoods();
    // Double click on a header field with a picker, in edit state.
    void pickHeader(const QString& field);
    // Shows the header's values again (after a hook changed them).
    void showHeader();
    // Runs a window action under the guard.
    void guarded(const std::function<void()>& action);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    // "引单" in edit state: the take-over picker of the declared line set; heirs with
    // another source override it.
    virtual void act_QuoteExecute();
    // After every change of state or current bill, with the toolbar rights applied.
    virtual void stateUpdated() {}

private:
    QAction* makeAction(const QString& name, const QString& caption, int image);
    void updateState();
    void commitOpenEditors();

    BillWindowDef m_def;
    std::unique_ptr<BillSession> m_session;
    BillHeaderPanel* m_header = nullptr;
    QList<LineGrid*> m_grids;
    QHash<QString, QAction*> m_actions;
    bool m_shown = false;
};
