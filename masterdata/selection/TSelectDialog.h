#pragma once
#include "frameworks/list/ListTable.h"
#include "frameworks/list/TfrmAllFormParent.h"
#include "masterdata/selection/SelectDialogDef.h"

#include <QSqlRecord>
#include <memory>

class DataGrid;
struct SearchFilter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CategoryTreeView;
class QTreeWidgetItem;

// A selection dialog: the search line (F6), optionally the "显示禁用…" box and the category
// tree, the grid with column settings, and the toolbar that maintains the listed master
// rows with the master list's own dialog and checks. A double click on a row chooses it
// (nothing on an empty list); heirs decide what choosing does.
class TSelectDialog : public TfrmAllFormParent {
    Q_OBJECT
public:
    TSelectDialog(const SelectDialogDef& def, const SelectMaintenance& maintenance, QWidget* owner = nullptr);
    ~TSelectDialog() override;

    const SelectDialogDef& def() const { return m_def; }
    // The base text as saved on show, with the caller's conditions.
    QString baseText() const;

    QLabel* lblQuery;
    QLineEdit* cxQuery;
    QPushButton* btnQuery;
    QCheckBox* cxDisplay = nullptr; // only with an enable column
    CategoryTreeView* tv1 = nullptr; // only with a tree
    DataGrid* DBGridEh1;

    void btnQueryClick();
    // The tree filter for `node` (the root: all).
    void showNode(QTreeWidgetItem* node);
    // A double click on the grid's source row.
    void chooseRow(int sourceRow);

    void act_AddExecute();
    void act_EditExecute();
    void act_DelExecute();

    // The listed row as a record (the columns of the main query).
    QSqlRecord record(int sourceRow) const;
    // Rows read so far (a paged list reads more as it is scrolled).
    int rowCount() const;
    // Paged lists: reads the next page; every remaining row with fetchAll().
    bool fetchMore();
    void fetchAll();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    // Narrows the base text for the caller (goods offered, warehouse).
    virtual SearchFilter callerConditions() const;
    // The main query before any condition; the definition's base text by default.
    virtual SearchFilter baseFilter() const;
    // Loads the list on show; the search with the current text by default.
    virtual void openList() { btnQueryClick(); }
    virtual void choose(int sourceRow) = 0;
    // The row under the cursor changed (the goods dialog shows its stock).
    virtual void currentRowChanged(int /*sourceRow*/) {}
    // Layout slot above the grid for heirs' extra controls.
    QWidget* searchBar() const { return m_searchBar; }

private:
    bool runDialog(int row, const QString& suffix);
    void open(const SearchFilter& filter);

    SelectDialogDef m_def;
    SelectMaintenance m_maintenance;
    std::unique_ptr<ListTable> m_table;
    QWidget* m_searchBar;
    std::unique_ptr<SearchFilter> m_base;
    std::unique_ptr<SearchFilter> m_listed; // the filter of the listed rows
    bool m_shown = false;
};
