#pragma once
#include "frameworks/grid/GridColumn.h"

#include <QSize>
#include <QStringList>
#include <functional>

class QWidget;
class RowSet;
class TListEditDialog;

// One field of an edit dialog, bound to a field of the list's current row.
struct EditField {
    enum Kind { Text, Memo, Number, Check, Lookup, Date, Choice };
    QString name;     // control name, "cxChUnitName"
    QString label;    // "中文单位"
    QString field;    // "FChUnitName"
    QString required; // message when left empty ("单位名称不能为空!"); empty: optional
    Kind kind = Text;
    QString lookupList;  // Lookup: the data module's list ("qryUnit"), keyed by its key field
    QString lookupShown; // Lookup: the list's field shown ("FChUnitName")
    QString lookupKey;   // Lookup: the list's field stored; empty = the list's key
    QStringList choices; // Choice: the texts offered
    bool readOnly = false;
    QString button;      // object name of a "…" button beside the control; the dialog connects it
};

// An edit dialog: caption, client size, fields in Enter order, button captions.
struct EditDialogDef {
    QString caption;
    QSize clientSize{385, 187};
    QList<EditField> fields;
    QString saveAddCaption = QStringLiteral("保存新增(&N)");
    QString saveExitCaption = QStringLiteral("保存退出(&S)");
    QString exitCaption = QStringLiteral("取消退出(&Q)");
};

// A list window: one table shown in a grid and edited through its edit dialog.
struct ListWindowDef {
    QString windowKey;  // "frmUnitInfo": column settings, report templates
    QString caption;    // "商品单位"
    QSize size{870, 480};
    QString table;      // "Bs_Unit"
    QString keyField;   // "FUnitID", from GetBillCode(table, key, 0)
    QString codeField;  // optional visible code, from GetBillCode(table, key, 1)
    QString moduleCode; // optional; toolbar rights of this module apply
    QString sql;        // the main query
    QList<GridColumn> columns;
    QString lookupToReopen; // the data module's lookup list of this table, reopened on close
    // Long lists: rows read per page (0 = all at once). Paged, the query is ordered by
    // `orderKey` (default: the code, then the key), sorted by a title click in the database,
    // and its footers are one aggregate over every row.
    int pageRows = 0;
    QStringList orderKey;
    // Toolbar actions shown besides "关闭".
    QStringList actions{"act_Add", "act_Edit", "act_Del", "act_Refresh", "act_Export", "act_Print"};
    std::function<TListEditDialog*(QWidget* owner)> createDialog;
    // Default values of a new row, after its key and code.
    std::function<void(RowSet& rows, int row)> defaults;
    // Values the printout's title names (e.g. 开始日期/结束日期 of the window's period).
    std::function<QList<QPair<QString, QString>>(QWidget* window)> printTitle;
};
