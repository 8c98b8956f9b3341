#pragma once
#include "frameworks/grid/GridColumn.h"

#include <QSize>
#include <QStringList>
#include <functional>

class ListTable;
struct ListWindowDef;
class TListEditDialog;

// The master list whose rows a selection dialog maintains through "增加", "修改", "删除":
// the list's definition (keys, defaults, edit dialog), its delete and its rights.
struct SelectMaintenance {
    const ListWindowDef* list = nullptr; // null: the three buttons stay hidden
    // The edit dialog on the dialog's table; default: the list's createDialog.
    std::function<TListEditDialog*(ListTable& table, QWidget* owner)> dialog;
    // The delete of a row (reference checks, question); default: ListTable::remove.
    std::function<bool(ListTable& table, int row)> remove;
};

// One selection dialog as data: caption, window key, main query, search, tree and grid.
struct SelectDialogDef {
    enum class Tree { None, GoodsType, ClientKind };

    QString caption;       // "选择商品"
    QString windowKey;     // "frmSelGoods": column settings
    QSize size{720, 460};
    QString listLabel;     // "商品信息": the search label reads "商品信息(F6)："
    QString queryHint;     // hint in the empty search line
    QString baseSql;       // the main query, ending in a where clause
    QString orderBy;       // appended after every filter
    QStringList searchColumns;
    QString enableColumn;  // "A.FEnable": the "显示禁用…" box filters on it; empty: no box
    QString disabledCaption;
    Tree tree = Tree::None;
    QString treeColumn;    // "A.FTypeID"
    QString rightsModule;  // toolbar rights; empty: none
    bool queryIsDefault = false; // Enter in the dialog runs the search
    // > 0: the list reads this many rows at a time and the next ones as the grid is scrolled
    // to its end (lists of tens of thousands of rows); 0: all at once.
    int pageRows = 0;
    QList<GridColumn> columns;
};
