#pragma once
#include "frameworks/grid/GridColumn.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

// A text filter of a bill query: its label and the column it matches (bound "%text%").
struct BillQueryFilter {
    QString name;   // "edtBillCode"
    QString label;  // "单号"
    QString column; // "A.FBillCode"
};

// A grid under the bills: the rows of one line table of the current bill. A window that
// lists several bill kinds gives one statement per kind; each takes the bill ID as its one
// bound value.
struct BillQueryLines {
    QString caption;                          // page caption: "明细信息", "维修项目"
    QString keySuffix;                        // "1", "2", "3": the grid's window key after the window's
    QList<QPair<QString, QString>> statements; // bill kind ("" = every kind) -> statement
    QList<GridColumn> columns;
};

// A bill query window as data: the header statement and its filters, the period, the
// grids, where a double click opens the bill.
struct BillQueryDef {
    QString className;  // "TfrmBuyBillSearch"
    QString windowKey;  // "frmBuyBillSearch"
    QString caption;    // "采购单据查询"
    QString moduleCode; // "Buy004"
    bool toolbarRights = true;
    QSize size{900, 600};
    // Ends in a where clause; filters, the period and the order are appended.
    QString headerSql;
    QString dateColumn = QStringLiteral("A.FBillDate");
    // Ends in the bill's key: the rows are read a page at a time, so their order is total.
    QString orderBy = QStringLiteral(" Order By A.FBillDate desc,A.FMakeTime desc,A.FBillID desc ");
    QList<BillQueryFilter> filters;
    QList<GridColumn> columns;
    QList<BillQueryLines> lines; // up to three
    // The kind OpenBill gets: fixed, or (empty) the row's FBillType.
    QString openKind;
    QStringList actions{QStringLiteral("act_Export"), QStringLiteral("act_Print")};
};
