/*
 * Applies a user's saved column settings for a window to a grid, matching by trimmed title: each
 * setting sets the visibility and width of every column with that title. ShowColumnSetup runs the
 * shared column dialog modally and applies the settings again once it closes.
 */
#include "frameworks/grid/ColumnSettings.h"

#include "core/DataModule.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/TfrmColumn.h"

void LoadGridColumns(const QString& userID, const QString& windowName, DataGrid* grid)
{
    if (!grid || !DM) return;
    for (const TDM::ColumnSetting& s : DM->LoadColumnSettings(userID, windowName)) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->columns().at(c).caption.trimmed() != s.caption) continue;
            grid->setColumnVisible(c, s.visible);
            grid->setColumnWidth(c, s.width);
        }
    }
}

void ShowColumnSetup(const QString& userID, const QString& windowName, DataGrid* grid)
{
    if (!grid || !DM || windowName.isEmpty()) return;
    TfrmColumn* dlg = TfrmColumn::instance();
    dlg->prepare(userID, windowName, grid);
    dlg->exec();
    LoadGridColumns(userID, windowName, grid);
}
