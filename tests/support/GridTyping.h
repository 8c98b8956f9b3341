#pragma once
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/GridModel.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

// Types `text` into the cell (row, caption) of `grid` through its editor and presses Enter.
inline void typeIntoCell(DataGrid* grid, int row, const QString& caption, const QString& text)
{
    QTableView* v = grid->view();
    const QModelIndex i = grid->gridModel()->index(row, grid->columnOf(caption));
    v->setCurrentIndex(i);
    v->edit(i);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    QVERIFY2(editor, qPrintable(caption));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}
