#pragma once
#include "frameworks/list/TListEditDialog.h"
#include "masterdata/MasterRules.h"

class TListWindow;
class QGridLayout;

// The edit dialog of a master list, described by its MasterDialogDef: its controls edit
// the list window's row in place; on open the rules lock controls and place the focus;
// "保存新增" and "保存退出" close only when MasterRules::save has written the row.
// The list window that owns the dialog supplies the row.
class TMasterEditDialog : public TListEditDialog {
    Q_OBJECT
public:
    TMasterEditDialog(const MasterDialogDef& def, QWidget* owner = nullptr);

    const MasterDialogDef& masterDef() const { return m_def; }
    // A control by its name ("cxStockName"), also those heirs add.
    QWidget* field(const QString& name) const;
    // The row being edited; -1 without a list window.
    int row() const;
    RowSet* rows() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;
    // Shows the row's values in the controls (again, after heirs changed the row).
    void loadValues();
    // Where heirs add controls: the grid of labels and fields, and its next free row.
    QGridLayout* grid() const { return m_grid; }
    int nextGridRow() const;
    void focusField(const QString& name);

private:
    void buildControls();
    void store(int i);

    MasterDialogDef m_def;
    TListWindow* m_list = nullptr;
    // The table bound by the opener (a list window or a selection dialog).
    ListTable* listTable() const;
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_controls;
    bool m_loading = false;
};
