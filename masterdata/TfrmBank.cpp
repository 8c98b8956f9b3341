/*
 * Registers the cash and bank account list under "frmBank" and gives it a list definition on
 * Bs_BankInfo keyed by FBankID, opening TfrmBankEdit for a row, and delete rules that refuse the
 * built-in account with their own message.
 */
#include "masterdata/TfrmBank.h"

#include "frameworks/WindowRegistry.h"
#include "masterdata/TfrmBankEdit.h"

QARVO_REGISTER_WINDOW(TfrmBank, "frmBank")

// Account "001" ("现金") is built in. The code is typed by the user.
const ListWindowDef& TfrmBank::definition()
{
    // Built once on the first call and kept for the program's life; every later call returns the
    // same definition.
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmBank");
        d.caption = QStringLiteral("现金银行");
        d.size = {600, 420};
        d.table = QStringLiteral("Bs_BankInfo");
        d.keyField = QStringLiteral("FBankID");
        d.sql = QStringLiteral("Select * From Bs_BankInfo where 1=1");
        d.columns = {GridColumn("FBankCode", "编号", 80), GridColumn("FBankName", "名称", 150),
                     GridColumn("FFirstMoney", "期初金额", 100).right().fmt(fmt::money), GridColumn("FRemark", "备注", 180)};
        d.lookupToReopen = QStringLiteral("qryBank");
        d.createDialog = [](QWidget* owner) { return new TfrmBankEdit(owner); };
        return d;
    }();
    return def;
}

const DeleteRules& TfrmBank::deleteRules()
{
    static const DeleteRules rules = [] {
        DeleteRules r;
        // The same "001" that TfrmBankEdit compares with FBankID to lock the account's code and
        // name.
        r.builtInKey = QStringLiteral("001");
        r.builtInMessage = QStringLiteral("系统默认帐户，不允许删除！");
        return r;
    }();
    return rules;
}

TfrmBank::TfrmBank(QWidget* owner) : TMasterListWindow(definition(), deleteRules(), owner) {}
