#pragma once
#include "frameworks/grid/GridColumn.h"

#include <QList>
#include <QString>
#include <functional>

class LineGrid;

// The grid of one line set, declared as data: columns (code columns flagged with .code(),
// editable ones with .editable()), frozen columns, and the selector that F7 and the button
// of the picker column open with the set's caller key.
struct LineGridDef {
    QList<GridColumn> columns;
    int frozenColumns = 2;
    QString pickerField = QStringLiteral("FGoodsName"); // empty = no selector
    QString selector = QStringLiteral("TfrmSelGoods");
    QString hint = QStringLiteral("请按F7选择分录");
    // After a code is entered: the filled line's next column instead of the new blank line.
    bool codeStaysOnLine = false;
    // Enter on a line before the usual handling; true when it handled the key.
    std::function<bool(LineGrid&, int row, const QString& field)> onEnter;
};
