#pragma once
#include <QString>

class QMenu;
class RowSet;

// Fills a list window's print menu before it pops up: one item per report template of the
// window. The printing layer's BuildPrintMenu belongs here; until it exists the menu stays
// empty and the print button shows nothing.
void FillPrintMenu(QMenu* menu, const QString& windowKey, RowSet* rows);
