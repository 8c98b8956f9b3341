/*
 * Describes the provider edit dialog as data and hands it to TMasterEditDialog, which builds the
 * form from it. The definition is built once in a function-local static, so every dialog shares
 * it. Its rules work on the RowSet row being edited: a check that can refuse a duplicate code, a
 * lock on the opening payable, and the field that takes focus first.
 */
#include "masterdata/TfrmProviderEdit.h"

#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"

QARVO_REGISTER_WINDOW(TfrmProviderEdit, "frmProviderEdit")

const MasterDialogDef& TfrmProviderEdit::definition()
{
    static const MasterDialogDef def = [] {
        MasterDialogDef d;
        d.caption = QStringLiteral("供货商信息");
        d.clientSize = {560, 420};
        d.formColumns = 2;
        d.fields = {{"cxProviderCode", "厂家编号", "FProviderCode", "厂家编号不能为空!"},
                    {"cxProviderName", "厂家名称", "FProviderName", "厂家名称不能为空!"},
                    {"cxEnglishName", "英文名称", "FEnglishName", {}},
                    {"cxCountry", "国    家", "FCountry", {}},
                    {"cxCity", "城    市", "FCity", {}},
                    {"cxLinkMain", "联 系 人", "FLinkMain", {}},
                    {"cxAddress", "地    址", "FAddress", {}},
                    {"cxSecTionNO", "区    号", "FSecTionNO", {}},
                    {"cxPhone", "联系电话", "FPhone", {}},
                    {"cxFax", "传    真", "FFax", {}},
                    {"cxMobile", "手    机", "FMobile", {}},
                    {"cxNet", "网    址", "FNet", {}},
                    {"cxEMail", "E-Mail", "FEMail", {}},
                    {"cxBank", "开户银行", "FBank", {}},
                    {"cxAccount", "银行帐号", "FAccount", {}},
                    {"cxRemark", "备    注", "FRemark", {}, MasterField::Memo},
                    {"cxPay", "期初应付", "FFirstMoney", {}, MasterField::Number},
                    {"cxDBCheckBox1", "禁用否", "FEnable", {}, MasterField::Check}};
        // Only the last field, the FEnable check box, is left out of the Enter order.
        d.fields.last().inEnterOrder = false;
        d.notes = {QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.)")};
        d.rules.check = [](RowSet& rows, int row) -> std::optional<Refusal> {
            // The code is compared after trimming, so a code that differs only by surrounding
            // spaces counts as the same. The row's own FProviderID is passed along with it, so the
            // lookup can tell this provider apart from another one.
            if (MasterRules::takenByOther("Bs_ProviderInfo", "FProviderID", rows.value(row, "FProviderID"), "FProviderCode",
                                          MasterRules::trimmed(rows, row, "FProviderCode")))
                return Refusal{QStringLiteral("厂家编号已存在!")};
            return std::nullopt;
        };
        // Once paid against, the opening payable stays as it is.
        d.rules.locked = [](RowSet& rows, int row) {
            // When FPayMoney is above zero, cxPay (bound to FFirstMoney) is locked. When it is
            // zero or negative, for example 0 or -5, an empty list is returned and nothing is
            // locked.
            return rows.value(row, "FPayMoney").toDouble() > 0 ? QStringList{"cxPay"} : QStringList{};
        };
        // Focus goes to the code field, whatever the row.
        d.rules.focus = [](RowSet&, int) { return QStringLiteral("cxProviderCode"); };
        return d;
    }();
    return def;
}

TfrmProviderEdit::TfrmProviderEdit(QWidget* owner) : TMasterEditDialog(definition(), owner)
{
    setObjectName(QStringLiteral("frmProviderEdit"));
}
