#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class DataGrid;
class QMenu;

// Fills a list window's print menu before it pops up: one item per report template of the
// window (the window's default templates are installed the first time), printing the rows
// and columns the grid shows.
// `title` gives the values the templates' title names, read when the printout is made.
void FillPrintMenu(QMenu* menu, const QString& windowKey, DataGrid* grid, const QString& caption,
                   std::function<QList<QPair<QString, QString>>()> title = {});
