#pragma once
#include "core/BillKind.h"
#include "frameworks/grid/GridColumn.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// One field of a bill header (Panel2), declared as data.
struct BillHeaderField {
    enum Kind {
        Lookup, // drop-down over one of the data module's lookup lists
        Date,   // 'yyyy-mm-dd'
        Text,
        Number,
    };
    QString name;        // control: "cxProviderName"
    QString label;       // "供 货 商："
    QString field;       // header column: "FProviderID"
    Kind kind = Text;
    QString list;        // Lookup: "qryProvider"
    QString listValue;   // the list's field stored in the header: "FProviderID" (handlers: "FName")
    QString listShown;   // the list's field shown: "FProviderName"
    QString listCaption; // title of the drop-down's column: "供货商资料"
    QString picker;      // selector opened by a double click while editing: "TfrmSelProvider"
    int span = 1;        // cells of the header grid it takes (three to a row)
};

// A bill window: its kind (tables, checks, stock signs) and its layout.
struct BillWindowDef {
    BillKind kind;
    QSize size{762, 500};
    QList<BillHeaderField> header;
    // Line grid. Editable columns on a display field of the lines (FStockName) edit its key
    // through a drop-down of the lookup list.
    QList<GridColumn> columns;
    int frozenColumns = 2;
    // Visible toolbar actions besides "关闭": "act_Add", "act_Quote", ...
    QStringList actions;
    // F7 and the button of this column open the goods selector; empty = none.
    QString goodsPickerField = QStringLiteral("FGoodsName");
    QString goodsSelector = QStringLiteral("TfrmSelGoods");
    QString gridHint = QStringLiteral("请按F7选择分录");
};
