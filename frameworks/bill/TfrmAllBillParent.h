#pragma once
#include "core/BillSession.h"
#include "frameworks/BillOpener.h"
#include "frameworks/bill/BillLineTargets.h"
#include "frameworks/bill/BillWindowDef.h"

#include <QDialog>
#include <QHash>
#include <memory>

class BillCellDelegate;
class DataGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

// The bill window, written once and driven by a BillWindowDef: the toolbar and its states,
// the red bill number, the header fields, the line grid with code entry and the goods
// selector, the header pickers, print, export, column setup and the question on closing
// during an edit. The life cycle itself is the BillSession's.
class TfrmAllBillParent : public QDialog, public OpensBill, public TakesLines {
    Q_OBJECT
public:
    explicit TfrmAllBillParent(const BillWindowDef& def, QWidget* owner = nullptr);
    ~TfrmAllBillParent() override;

    const BillWindowDef& def() const { return m_def; }
    BillSession& session() { return *m_session; }

    // The bill shown first; set by OpenBill before the window is shown.
    QString ShowBillID;
    void setOpenBill(const QString& billID) override { ShowBillID = billID; }

    // --- TakesLines (the goods selector writes through here)
    QString callerKey() const override { return m_def.kind.windowKey; }
    BillSession& billSession() override { return *m_session; }
    bool takeGoods(const QSqlRecord& goods, const QVariant& dialogDiscount = {}) override;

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
    DataGrid* DBGridEh1;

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

    // F7 and the goods name button: the goods selector on the current line.
    void pickGoods();
    // Double click on a header field with a picker, in edit state.
    void pickHeader(const QString& field);
    // Enter in the line grid: code entry in the code columns, otherwise the next column.
    void enterPressed();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    // "引单" in edit state; heirs that take lines over from other bills implement it.
    virtual void act_QuoteExecute() {}
    // After every change of state or current bill, with the toolbar rights applied.
    virtual void stateUpdated() {}

private:
    friend class BillCellDelegate;
    QAction* makeAction(const QString& name, const QString& caption, int image);
    void buildHeader();
    void showHeader();
    void updateState();
    void moveToNextColumn();
    void writeHeader(const BillHeaderField& f, const QVariant& value);

    BillWindowDef m_def;
    std::unique_ptr<BillSession> m_session;
    BillCellDelegate* m_delegate = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QWidget*> m_controls; // by header field
    bool m_shown = false;
    bool m_syncing = false;
};
