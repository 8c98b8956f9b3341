/*
 * Describes the provider list window as data for TMasterListWindow: its table, key and code
 * fields, module code, query and grid columns. The definition is built once in a static. New rows
 * start with zero flags and zero money, edits open TfrmProviderEdit, and the window keeps an empty
 * set of delete rules.
 */
#include "masterdata/TfrmProviderInfo.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/TfrmProviderEdit.h"

QARVO_REGISTER_WINDOW(TfrmProviderInfo, "frmProviderInfo")

const ListWindowDef& TfrmProviderInfo::definition()
{
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmProviderInfo");
        d.caption = QStringLiteral("供货商信息");
        d.table = QStringLiteral("Bs_ProviderInfo");
        d.keyField = QStringLiteral("FProviderID");
        d.codeField = QStringLiteral("FProviderCode");
        d.moduleCode = QStringLiteral("Base001");
        d.sql = QStringLiteral("Select * From Bs_ProviderInfo");
        // Only the first two columns carry footers: a caption under the code and the row count
        // under the name.
        d.columns = {GridColumn("FProviderCode", "供货商编号", 80).footer("当前记录数:"),
                     GridColumn("FProviderName", "供货商名称", 180).countFooter(),
                     GridColumn("FEnglishName", "英文名称", 100),
                     GridColumn("FCountry", "国家", 50),
                     GridColumn("FCity", "城市", 50),
                     GridColumn("FLinkMain", "联系人", 60),
                     GridColumn("FAddress", "地址", 150),
                     GridColumn("FSecTionNO", "区号", 45),
                     GridColumn("FPhone", "电话", 100),
                     GridColumn("FFax", "传真", 90),
                     GridColumn("FMobile", "手机", 90),
                     GridColumn("FNet", "网址", 100),
                     GridColumn("FEMail", "E-Mail", 100),
                     GridColumn("FBank", "开户银行", 100),
                     GridColumn("FAccount", "银行帐号", 120),
                     GridColumn("FEnable", "禁用", 40).check(),
                     GridColumn("FRemark", "备注", 150)};
        d.lookupToReopen = QStringLiteral("qryProvider");
        d.createDialog = [](QWidget* owner) { return new TfrmProviderEdit(owner); };
        // A new provider starts with FPayMoney 0, so the dialog leaves cxPay editable. The dialog
        // locks cxPay only when FPayMoney is above zero. FEnable and FFirstMoney also start at 0.
        d.defaults = [](RowSet& rows, int row) {
            rows.setValue(row, "FEnable", 0);
            rows.setValue(row, "FFirstMoney", 0);
            rows.setValue(row, "FPayMoney", 0);
        };
        return d;
    }();
    return def;
}

const DeleteRules& TfrmProviderInfo::deleteRules()
{
    // These rules are default-constructed, and no delete question or check is set here.
    static const DeleteRules rules;
    return rules;
}

TfrmProviderInfo::TfrmProviderInfo(QWidget* owner) : TMasterListWindow(definition(), deleteRules(), owner) {}
