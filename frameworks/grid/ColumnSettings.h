#pragma once
#include <QString>

class DataGrid;

// The user's column settings of a window's grid (Sys_Column), matched by trimmed title.
// Columns without a saved row keep their designed state.
void LoadGridColumns(const QString& userID, const QString& windowName, DataGrid* grid);
// The column dialog for this user, window and grid; the settings are applied after it closes.
void ShowColumnSetup(const QString& userID, const QString& windowName, DataGrid* grid);
