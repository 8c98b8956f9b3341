#pragma once
#include <QString>

class DataGrid;
class QMenu;

// Fills a list window's print menu before it pops up: one item per report template of the
// window (the window's default templates are installed the first time), printing the rows
// and columns the grid shows.
void FillPrintMenu(QMenu* menu, const QString& windowKey, DataGrid* grid, const QString& caption);
