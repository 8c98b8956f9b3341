#pragma once
#include "frameworks/list/ListWindowDef.h"
#include "frameworks/list/TfrmAllForm_Edit.h"

class ListTable;

// An edit dialog described by its EditDialogDef. Its controls edit the list window's row in
// place; Enter moves through them; "保存新增" and "保存退出" close only when the required
// fields are filled and the row is written.
class TListEditDialog : public TfrmAllForm_Edit {
    Q_OBJECT
public:
    TListEditDialog(const EditDialogDef& def, QWidget* owner = nullptr);

    const EditDialogDef& def() const { return m_def; }
    // The row this dialog edits; without one (a dialog opened alone) it only closes.
    void bind(ListTable* table, int row);
    ListTable* boundTable() const { return m_table; }
    // The control of a field, by its control name ("cxChUnitName").
    QWidget* control(const QString& name) const;
    QList<QWidget*> controls() const { return m_controls; }
    // Shows the row's values again (after code changed them).
    void reload() { load(); }
    int boundRow() const { return m_row; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void load();
    void store(int i);
    void focusControl(int i);

    EditDialogDef m_def;
    QList<QWidget*> m_controls;
    ListTable* m_table = nullptr;
    int m_row = -1;
    bool m_loading = false;
};
