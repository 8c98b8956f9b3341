#include "frameworks/list/PrintMenuHook.h"

#include "core/DataModule.h"
#include "frameworks/grid/DataGrid.h"
#include "printing/DefaultTemplates.h"
#include "printing/PrintMenu.h"
#include "printing/ReportData.h"

#include <QMenu>
#include <QPointer>

void FillPrintMenu(QMenu* menu, const QString& windowKey, DataGrid* grid, const QString& caption)
{
    QPointer<DataGrid> g(grid);
    BuildPrintMenu(windowKey, menu, [g, caption] {
        return g ? ReportData(ReportDataset::fromView(QStringLiteral("qryMain"), *g->view()), caption) : ReportData();
    });
}
