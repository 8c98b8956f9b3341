/*
 * Hands BuildPrintMenu a callback that builds the report data only when a printout is made. The
 * data comes from the grid's view under the dataset name "qryMain", with the caption and the title
 * values read at that moment.
 */
#include "frameworks/list/PrintMenuHook.h"

#include "core/DataModule.h"
#include "frameworks/grid/DataGrid.h"
#include "printing/DefaultTemplates.h"
#include "printing/PrintMenu.h"
#include "printing/ReportData.h"

#include <QMenu>
#include <QPointer>

void FillPrintMenu(QMenu* menu, const QString& windowKey, DataGrid* grid, const QString& caption,
                   std::function<QList<QPair<QString, QString>>()> title)
{
    // The guarded pointer lets the callback return empty report data if the grid is gone by then.
    QPointer<DataGrid> g(grid);
    BuildPrintMenu(windowKey, menu, [g, caption, title] {
        if (!g) return ReportData();
        ReportData d(ReportDataset::fromView(QStringLiteral("qryMain"), *g->view()), caption);
        if (title)
            for (const auto& [name, value] : title()) d.setTitleValue(name, value);
        return d;
    });
}
