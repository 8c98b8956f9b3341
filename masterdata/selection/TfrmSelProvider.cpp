/*
 * Builds the provider selection dialog: a static SelectDialogDef over Bs_ProviderInfo, ordered by
 * FProviderCode and searched by code or name, with the provider list's definition and delete rules
 * behind the toolbar. It takes no caller key, so every choice writes the provider's key and name
 * to the data module and closes the dialog.
 */
#include "masterdata/selection/TfrmSelProvider.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "masterdata/MasterRules.h"
#include "masterdata/TfrmProviderInfo.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmSelProvider, "frmSelProvider")

const SelectDialogDef& TfrmSelProvider::definition()
{
    // Built once, on the first call, and shared by every instance of the dialog.
    static const SelectDialogDef def = [] {
        SelectDialogDef d;
        d.caption = QStringLiteral("选择供货商");
        d.windowKey = QStringLiteral("frmSelProvider");
        d.size = {520, 420};
        d.listLabel = QStringLiteral("供货商信息");
        d.queryHint = QStringLiteral("输入供货商编号或名称");
        d.baseSql = QStringLiteral("Select * From Bs_ProviderInfo Where 1=1");
        d.orderBy = QStringLiteral(" Order By FProviderCode");
        d.searchColumns = {QStringLiteral("FProviderCode"), QStringLiteral("FProviderName")};
        d.rightsModule = QStringLiteral("Base001");
        d.queryIsDefault = true;
        d.columns = {GridColumn("FProviderCode", "供货商编号", 100), GridColumn("FProviderName", "供货商名称", 240)};
        return d;
    }();
    return def;
}

TfrmSelProvider::TfrmSelProvider(QWidget* owner) : TSelectDialog(definition(), providerMaintenance(), owner) {}

void TfrmSelProvider::choose(int sourceRow)
{
    // Both values are read from the chosen source row: FProviderID goes to SelID and FProviderName
    // to SelName.
    DM->SelID = qryMain->value(sourceRow, QStringLiteral("FProviderID")).toString();
    DM->SelName = qryMain->value(sourceRow, QStringLiteral("FProviderName")).toString();
    close();
}

SelectMaintenance TfrmSelProvider::providerMaintenance()
{
    SelectMaintenance m;
    m.list = &TfrmProviderInfo::definition();
    // Deleting applies the provider list's own delete rules.
    m.remove = [](ListTable& table, int row) { return MasterRules::remove(TfrmProviderInfo::deleteRules(), table, row); };
    return m;
}
