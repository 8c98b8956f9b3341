#include "frameworks/list/PrintMenuHook.h"

#include <QMenu>

void FillPrintMenu(QMenu* menu, const QString& windowKey, RowSet* rows)
{
    Q_UNUSED(windowKey)
    Q_UNUSED(rows)
    menu->clear();
}
