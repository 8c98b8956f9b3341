// The small master lists: providers, employees, warehouses, charge items, member levels and
// accounts. Their rules are reached through the definitions, without windows, except where
// the window's own behaviour (locks, focus, a refusal keeping the dialog open) is the point.
#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"
#include "masterdata/TfrmBank.h"
#include "masterdata/TfrmBankEdit.h"
#include "masterdata/TfrmChargeEdit.h"
#include "masterdata/TfrmChargeInfo.h"
#include "masterdata/TfrmClientType.h"
#include "masterdata/TfrmClientTypeEdit.h"
#include "masterdata/TfrmEmployeeEdit.h"
#include "masterdata/TfrmEmployeeInfo.h"
#include "masterdata/TfrmProviderEdit.h"
#include "masterdata/TfrmProviderInfo.h"
#include "masterdata/TfrmStockEdit.h"
#include "masterdata/TfrmStockInfo.h"
#include "frameworks/list/DateBox.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Bundles a list's name with its window definition, dialog definition and delete rules, held by
// reference to the static definitions.
struct MasterList {
    QString name;
    const ListWindowDef& list;
    const MasterDialogDef& dialog;
    const DeleteRules& del;
};

// The table is a function-local static built on the first call and searched linearly by name; an
// unknown name ends the run through qFatal.
const MasterList& master(const QString& name)
{
    static const QList<MasterList> all = {
        {"provider", TfrmProviderInfo::definition(), TfrmProviderEdit::definition(), TfrmProviderInfo::deleteRules()},
        {"employee", TfrmEmployeeInfo::definition(), TfrmEmployeeEdit::definition(), TfrmEmployeeInfo::deleteRules()},
        {"warehouse", TfrmStockInfo::definition(), TfrmStockEdit::definition(), TfrmStockInfo::deleteRules()},
        {"charge", TfrmChargeInfo::definition(), TfrmChargeEdit::definition(), TfrmChargeInfo::deleteRules()},
        {"level", TfrmClientType::definition(), TfrmClientTypeEdit::definition(), TfrmClientType::deleteRules()},
        {"account", TfrmBank::definition(), TfrmBankEdit::definition(), TfrmBank::deleteRules()},
    };
    for (const MasterList& m : all)
        if (m.name == name) return m;
    qFatal("no master list %s", qPrintable(name));
}

// The rows of a list as its window holds them.
struct Rows {
    RowSet rows;
    ListTable table;
    explicit Rows(const ListWindowDef& def) : table(def, rows) { table.load(); }
    // Returns the first row whose field, as a string, equals value, or -1 if none does.
    int find(const QString& field, const QString& value)
    {
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, field).toString() == value) return r;
        return -1;
    }
};

// Gives only the refusal message, or an empty string when the row passes.
QString refusalText(const MasterDialogDef& d, RowSet& rows, int row)
{
    const auto r = MasterRules::closeCheck(d, rows, row);
    return r ? r->message : QString();
}

} // namespace

class TestMasterLists : public QObject {
    Q_OBJECT
private slots:
    // Caption, window key, table and key, code, rights module, lookup list, registration.
    void definitions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("windowKey");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("lookup");
        // Each row lists caption, window key, table, load SQL, code field, rights module and the
        // lookup list to reopen for one master list.
        QTest::newRow("provider") << "provider" << "TfrmProviderInfo" << "供货商信息" << "frmProviderInfo" << "Bs_ProviderInfo"
                                  << "Select * From Bs_ProviderInfo" << "FProviderCode" << "Base001" << "qryProvider";
        QTest::newRow("employee") << "employee" << "TfrmEmployeeInfo" << "员工资料" << "frmEmployeeInfo" << "Bs_Employee"
                                  << "Select * From Bs_Employee" << "FEmployeeCode" << "Base007" << "qryEmployee";
        // The warehouse list has no code field.
        QTest::newRow("warehouse") << "warehouse" << "TfrmStockInfo" << "仓库设置" << "frmStockInfo" << "Bs_StockInfo"
                                   << "Select * From Bs_StockInfo" << "" << "Base004" << "qryStock";
        QTest::newRow("charge") << "charge" << "TfrmChargeInfo" << "费用设置" << "frmChargeInfo" << "Bs_ChargeInfo"
                                << "Select * From Bs_ChargeInfo" << "FChargeCode" << "Base006" << "qryCharge";
        // Opened from other dialogs as well; no toolbar rights in the window.
        QTest::newRow("level") << "level" << "TfrmClientType" << "会员等级设置" << "frmClientType" << "Bs_ClientType"
                               << "Select * From Bs_ClientType where 1=1" << "" << "" << "qryClientType";
        QTest::newRow("account") << "account" << "TfrmBank" << "现金银行" << "frmBank" << "Bs_BankInfo"
                                 << "Select * From Bs_BankInfo where 1=1" << "" << "" << "qryBank";
    }
    // The list window and its dialog must share one caption.
    void definitions()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        const MasterList& m = master(name);
        QCOMPARE(m.list.caption, caption);
        QCOMPARE(m.dialog.caption, caption);
        // QTEST compares the value with the current data row's column of that name.
        QTEST(m.list.windowKey, "windowKey");
        QTEST(m.list.table, "table");
        QTEST(m.list.sql, "sql");
        QTEST(m.list.codeField, "codeField");
        QTEST(m.list.moduleCode, "module");
        QTEST(m.list.lookupToReopen, "lookup");
        // The registry is searched by class name and must map to the same window key as the
        // definition.
        const WindowEntry* entry = WindowRegistry::find(className);
        QVERIFY(entry);
        QCOMPARE(entry->windowKey, m.list.windowKey);
    }

    // Defaults of a new row: keys and codes from the numbering, then the list's own values.
    void defaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("expected");
        // Today's date as an ISO string, compared with the string form of the employee's
        // FEnterTime.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("provider") << "provider" << QVariantMap{{"FEnable", 0}, {"FFirstMoney", 0}, {"FPayMoney", 0}};
        QTest::newRow("employee") << "employee" << QVariantMap{{"FEnterTime", today}, {"FEnable", 1}, {"FOperation", 0}};
        QTest::newRow("warehouse") << "warehouse" << QVariantMap{{"FDefault", 0}};
        QTest::newRow("charge") << "charge" << QVariantMap{};
        QTest::newRow("level") << "level" << QVariantMap{{"FIsPF", 1}};
        // A null expected value accepts a field that is null or empty.
        QTest::newRow("account") << "account" << QVariantMap{{"FBankCode", QVariant()}};
    }
    void defaults()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, expected);
        TestAccountSet set;
        const MasterList& m = master(name);
        Rows r(m.list);
        const int row = r.table.beginAdd();
        QVERIFY(row >= 0);
        // Each new row gets a non-empty key from the numbering.
        const QString key = r.rows.value(row, m.list.keyField).toString();
        QVERIFY(!key.isEmpty());
        // The built-in level "1" and account "001" are never handed out again.
        if (!m.del.builtInKey.isEmpty()) QVERIFY(key != m.del.builtInKey);
        // A code is checked only for lists whose definition names a code field.
        if (!m.list.codeField.isEmpty()) QVERIFY(!r.rows.value(row, m.list.codeField).toString().isEmpty());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant v = r.rows.value(row, it.key());
            // Other expected values are compared as strings, so 0 and "0" are equal.
            if (it.value().isNull()) QVERIFY2(v.isNull() || v.toString().isEmpty(), qPrintable(it.key()));
            else QCOMPARE(v.toString(), it.value().toString());
        }
    }

    // Required fields are told one at a time, in the dialog's order, with the list's caption;
    // once they are filled the row is written.
    void requiredInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("caption");
        QTest::newRow("provider") << "provider" << QStringList{"厂家编号不能为空!", "厂家名称不能为空!"} << "系统提示";
        QTest::newRow("employee") << "employee" << QStringList{"员工编号不能为空!", "姓名不能为空!", "入职日期不能为空!"}
                                  << "系统提示";
        QTest::newRow("warehouse") << "warehouse" << QStringList{"仓库名称不能为空!"} << "系统信息";
        QTest::newRow("charge") << "charge" << QStringList{"费用名称不能为空!"} << "系统提示";
        QTest::newRow("level") << "level" << QStringList{"会员卡级别不能为空!"} << "系统提示";
        QTest::newRow("account") << "account" << QStringList{"编号不能为空!", "名称不能为空!"} << "系统提示";
    }
    void requiredInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(QString, caption);
        TestAccountSet set;
        ScriptedPrompt prompt;
        const MasterList& m = master(name);
        Rows r(m.list);
        const int row = r.table.beginAdd();
        // Each required field gets two spaces, so a check passes only if it trims.
        for (const MasterField& f : m.dialog.fields)
            if (!f.required.isEmpty()) r.rows.setValue(row, f.field, "  ");
        QStringList told;
        // guard caps the loop at 10 rounds, so a check that never stops refusing cannot spin
        // forever.
        for (int guard = 0; guard < 10; ++guard) {
            const auto refusal = MasterRules::closeCheck(m.dialog, r.rows, row);
            if (!refusal) break;
            QCOMPARE(refusal->caption, caption);
            told << refusal->message;
            // The refusal's focus names a dialog control, which the dialog definition maps back to
            // its field.
            const MasterField* f = m.dialog.field(refusal->focus);
            QVERIFY2(f, qPrintable(refusal->focus)); // the field in error gets the focus
            // Date fields get a date and all others "A1". For the employee list this gives three
            // refusals, in the listed order, before the row passes.
            r.rows.setValue(row, f->field, f->kind == MasterField::Date ? QStringLiteral("2024-05-01") : QStringLiteral("A1"));
        }
        QCOMPARE(told, messages);
        // save writes the row once closeCheck passes.
        QCOMPARE(MasterRules::save(m.dialog, r.table), MasterRules::SaveResult::Saved);
        QCOMPARE(DM->QueryValue(QStringLiteral("Select Count(*) From %1 Where %2=?").arg(m.list.table, m.list.keyField),
                                {r.rows.value(row, m.list.keyField)}),
                 QStringLiteral("1"));
        // Neither closeCheck nor save showed a prompt on this path.
        QVERIFY(prompt.shown.isEmpty());
    }

    // Duplicate numbers are refused after trimming; the row itself, saved unchanged, passes.
    void duplicateCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("codeField");
        QTest::addColumn<QString>("message");
        QTest::newRow("provider") << "provider" << "FProviderCode" << "厂家编号已存在!";
        QTest::newRow("employee") << "employee" << "FEmployeeCode" << "员工编号已存在!";
    }
    void duplicateCodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, codeField);
        QFETCH(QString, message);
        TestAccountSet set;
        ScriptedPrompt prompt;
        const MasterList& m = master(name);
        Rows r(m.list);
        // Sets the code and fills every other required field that is still empty, so the code is
        // the only thing that can be refused.
        auto fill = [&](int row, const QString& code) {
            r.rows.setValue(row, codeField, code);
            for (const MasterField& f : m.dialog.fields)
                if (!f.required.isEmpty() && f.field != codeField && r.rows.value(row, f.field).toString().isEmpty())
                    r.rows.setValue(row, f.field, QStringLiteral("某某"));
        };
        int row = r.table.beginAdd();
        fill(row, "P01");
        QCOMPARE(MasterRules::save(m.dialog, r.table), MasterRules::SaveResult::Saved);

        row = r.table.beginAdd();
        // " P01 " trims to the number already saved.
        fill(row, " P01 ");
        // Unlike closeCheck, save shows the refusal as a prompt, so one is expected.
        prompt.expect(message);
        Refusal refusal;
        QCOMPARE(MasterRules::save(m.dialog, r.table, &refusal), MasterRules::SaveResult::Refused);
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统提示"));
        QCOMPARE(prompt.shown.last().icon, Prompt::Information);
        // The duplicate refusal names no control, so focus stays where it is.
        QVERIFY(refusal.focus.isEmpty()); // the focus stays
        r.rows.setValue(row, codeField, "P02");
        QCOMPARE(MasterRules::save(m.dialog, r.table), MasterRules::SaveResult::Saved);

        // The first row, reopened and checked unchanged, does not collide with its own number.
        const int first = r.find(codeField, "P01");
        QVERIFY(r.table.beginEdit(first));
        QCOMPARE(refusalText(m.dialog, r.rows, first), QString());
        r.table.cancel();
        QVERIFY(prompt.allAnswered());
    }

    // Deleting: the built-in rows first, then the references, then the question.
    void deleteRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("gone");
        // %1 is filled with the area that refers to the row.
        const QString used = QStringLiteral("此资料已被引用：%1 不允许删除！");
        // One goods row refers to both provider p1 and warehouse s1, so two cases share it.
        const QString goods = QStringLiteral("Insert Into Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProviderID,FStockID) "
                                             "Values('g1','G1','机油','p1','s1')");
        QTest::newRow("provider used by goods")
            << "provider" << QStringList{"Insert Into Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) Values('p1','P1','嘉力')", goods}
            << "FProviderID" << "p1" << used.arg("商品资料") << false;
        QTest::newRow("warehouse used by goods")
            << "warehouse" << QStringList{"Insert Into Bs_StockInfo(FStockID,FStockName,FDefault) Values('s1','主仓库',0)", goods}
            << "FStockID" << "s1" << used.arg("商品资料") << false;
        // An unused warehouse gets the warehouse's own question rather than the generic one.
        QTest::newRow("warehouse asks its own question")
            << "warehouse" << QStringList{"Insert Into Bs_StockInfo(FStockID,FStockName,FDefault) Values('s1','主仓库',0)"}
            << "FStockID" << "s1" << "是否删除该仓库信息?" << true;
        // The bill refers to the employee by name in FUserName, not by FEmployeeID.
        QTest::newRow("employee named by a bill")
            << "employee"
            << QStringList{"Insert Into Bs_Employee(FEmployeeID,FEmployeeCode,FName,FEnable) Values('e1','E1','王建国',1)",
                           "Insert Into B_BuyMain(FBillID,FBillCode,FUserName) Values('b1','CG1','王建国')"}
            << "FEmployeeID" << "e1" << used.arg("采购单") << false;
        QTest::newRow("employee unused")
            << "employee" << QStringList{"Insert Into Bs_Employee(FEmployeeID,FEmployeeCode,FName,FEnable) Values('e1','E1','王建国',1)"}
            << "FEmployeeID" << "e1" << "是否删除当前记录?" << true;
        QTest::newRow("account paid from")
            << "account"
            << QStringList{"Insert Into Bs_BankInfo(FBankID,FBankCode,FBankName) Values('7','002','工商银行')",
                           "Insert Into B_AccountPay(FBillID,FBillCode,FBankID) Values('b1','FK1','7')"}
            << "FBankID" << "7" << used.arg("付款单") << false;
        // The account set provides account 001 without any setup.
        QTest::newRow("built-in cash account") << "account" << QStringList{} << "FBankID" << "001" << "系统默认帐户，不允许删除！" << false;
        // Members of the walk-in level refer to it too: the built-in refusal comes first.
        QTest::newRow("built-in level") << "level" << QStringList{} << "FTypeID" << "1" << "系统内置会员等级,不能删除！" << false;
        QTest::newRow("level of members")
            << "level"
            << QStringList{"Insert Into Bs_ClientType(FTypeID,FTypeName) Values('5','金卡')",
                           "Insert Into Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID) Values('c1','8001','李明','5')"}
            << "FTypeID" << "5" << used.arg("会员资料") << false;
        QTest::newRow("charge") << "charge" << QStringList{"Insert Into Bs_ChargeInfo(FChargeID,FChargeCode,FChargeName) Values('c1','0001','拖车费')"}
                                << "FChargeID" << "c1" << "是否删除当前记录?" << true;
    }
    void deleteRules()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, setup);
        QFETCH(QString, keyField);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(bool, gone);
        TestAccountSet set;
        ScriptedPrompt prompt;
        // Each setup statement must succeed before the rules are exercised.
        for (const QString& sql : setup) QVERIFY(DM->ExecSQL(sql));
        const MasterList& m = master(name);
        Rows r(m.list);
        const int row = r.find(keyField, key);
        QVERIFY(row >= 0);
        // Each case expects exactly one prompt; answering Yes decides the outcome only where the
        // prompt is a question.
        prompt.expect(message, Prompt::Yes);
        // remove returns true only when the row was deleted.
        QCOMPARE(MasterRules::remove(m.del, r.table, row), gone);
        QVERIFY(prompt.allAnswered());
        // The database is checked directly: count 0 when deleted, 1 when kept.
        QCOMPARE(DM->QueryValue(QStringLiteral("Select Count(*) From %1 Where %2=?").arg(m.list.table, keyField), {key}),
                 gone ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // Controls locked and focused when a dialog opens on a row.
    void locksAndFocus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("locked");
        QTest::addColumn<QString>("focus");
        // The built-in level locks its name and sets no focus.
        QTest::newRow("built-in level keeps its name") << "level" << QStringList{} << "FTypeID" << "1" << QStringList{"TxtTypeName"} << "";
        QTest::newRow("other level") << "level" << QStringList{"Insert Into Bs_ClientType(FTypeID,FTypeName) Values('5','金卡')"}
                                     << "FTypeID" << "5" << QStringList{} << "TxtTypeName";
        // The built-in account locks code and name and sends focus to the opening money.
        QTest::newRow("built-in cash account") << "account" << QStringList{} << "FBankID" << "001"
                                               << QStringList{"TxtCode", "TxtName"} << "TxtMoney";
        QTest::newRow("other account") << "account" << QStringList{"Insert Into Bs_BankInfo(FBankID,FBankCode,FBankName) Values('7','002','工商银行')"}
                                       << "FBankID" << "7" << QStringList{} << "TxtName";
        // FPayMoney 200 already paid against FFirstMoney 500 locks cxPay; the next case, with 0
        // paid, locks nothing.
        QTest::newRow("provider paid against its opening payable")
            << "provider" << QStringList{"Insert Into Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName,FFirstMoney,FPayMoney) Values('p1','P1','嘉力',500,200)"}
            << "FProviderID" << "p1" << QStringList{"cxPay"} << "cxProviderCode";
        QTest::newRow("provider not paid yet")
            << "provider" << QStringList{"Insert Into Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName,FFirstMoney,FPayMoney) Values('p1','P1','嘉力',500,0)"}
            << "FProviderID" << "p1" << QStringList{} << "cxProviderCode";
        // A payment bill naming the employee in FUserName locks cxName.
        QTest::newRow("employee named by a bill keeps the name")
            << "employee"
            << QStringList{"Insert Into Bs_Employee(FEmployeeID,FEmployeeCode,FName,FEnable) Values('e1','E1','王建国',1)",
                           "Insert Into B_AccountPay(FBillID,FBillCode,FUserName) Values('b1','FK1','王建国')"}
            << "FEmployeeID" << "e1" << QStringList{"cxName"} << "";
        QTest::newRow("employee unused")
            << "employee" << QStringList{"Insert Into Bs_Employee(FEmployeeID,FEmployeeCode,FName,FEnable) Values('e1','E1','王建国',1)"}
            << "FEmployeeID" << "e1" << QStringList{} << "";
    }
    void locksAndFocus()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, setup);
        QFETCH(QString, keyField);
        QFETCH(QString, key);
        QFETCH(QStringList, locked);
        QFETCH(QString, focus);
        TestAccountSet set;
        for (const QString& sql : setup) QVERIFY(DM->ExecSQL(sql));
        const MasterList& m = master(name);
        Rows r(m.list);
        const int row = r.find(keyField, key);
        QVERIFY(r.table.beginEdit(row));
        const EditRules& rules = m.dialog.rules;
        // locked and focus are optional; a definition without them counts as locking nothing and
        // setting no focus.
        QCOMPARE(rules.locked ? rules.locked(r.rows, row) : QStringList(), locked);
        QCOMPARE(rules.focus ? rules.focus(r.rows, row) : QString(), focus);
    }

    // At most one default warehouse: ticking a second is refused with the focus on the box;
    // after unticking the first it passes. A default saved by another workstation counts.
    void oneDefaultWarehouse()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        // Warehouse 1 starts as the only default.
        DM->ExecSQL("Insert Into Bs_StockInfo(FStockID,FStockName,FDefault) Values('1','主仓库',1),('2','配件仓',0)");
        const MasterList& m = master("warehouse");
        Rows r(m.list);
        const int second = r.find("FStockID", "2");
        QVERIFY(r.table.beginEdit(second));
        r.rows.setValue(second, "FDefault", 1);
        prompt.expect("默认仓库只能有一个!");
        Refusal refusal;
        QCOMPARE(MasterRules::save(m.dialog, r.table, &refusal), MasterRules::SaveResult::Refused);
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统信息"));
        // The refusal sends focus to the default checkbox.
        QCOMPARE(refusal.focus, QStringLiteral("cxDefault"));
        r.table.cancel();

        const int first = r.find("FStockID", "1");
        QVERIFY(r.table.beginEdit(first));
        // The first warehouse is unticked and saved before the second is ticked again, and that
        // order passes.
        r.rows.setValue(first, "FDefault", 0);
        QCOMPARE(MasterRules::save(m.dialog, r.table), MasterRules::SaveResult::Saved);
        QVERIFY(r.table.beginEdit(second));
        r.rows.setValue(second, "FDefault", 1);
        QCOMPARE(MasterRules::save(m.dialog, r.table), MasterRules::SaveResult::Saved);

        // Another workstation makes its warehouse the default after this list was loaded.
        DM->ExecSQL("Update Bs_StockInfo Set FDefault=0");
        DM->ExecSQL("Insert Into Bs_StockInfo(FStockID,FStockName,FDefault) Values('3','美容用品仓',0)");
        // After the reload, the list holds three warehouses, none of them default.
        r.table.load();
        // A second connection stands in for another workstation; its change is not in the loaded
        // rows.
        auto other = set.connect();
        other->exec("Update Bs_StockInfo Set FDefault=1 Where FStockID='3'");
        const int mine = r.find("FStockID", "1");
        QVERIFY(r.table.beginEdit(mine));
        // The loaded rows show no default, yet the save is refused, so the check reads the
        // database.
        r.rows.setValue(mine, "FDefault", 1);
        prompt.expect("默认仓库只能有一个!");
        QCOMPARE(MasterRules::save(m.dialog, r.table), MasterRules::SaveResult::Refused);
        // Warehouse 3 remains the only default; the refused save wrote nothing.
        QCOMPARE(DM->QueryValue("Select Count(*) From Bs_StockInfo Where FDefault=1"), QStringLiteral("1"));
        QVERIFY(prompt.allAnswered());
    }

    // Through the windows: the built-in account opens with code and name disabled and the
    // focus on the opening balance; a refused warehouse keeps its dialog open.
    void dialogsInTheirWindows()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        {
            TfrmBank w;
            w.show();
            // Row 0 is the built-in account 001, as the next check confirms.
            w.DBGridEh1->setCurrentSourceRow(0);
            QCOMPARE(w.qryMain->value(0, "FBankID").toString(), QStringLiteral("001"));
            ModalScript script;
            script.then([&](QWidget* d) {
                auto* dlg = qobject_cast<TMasterEditDialog*>(d);
                QVERIFY(dlg);
                QCOMPARE(dlg->windowTitle(), QStringLiteral("现金银行--修改"));
                QVERIFY(!dlg->field("TxtCode")->isEnabled());
                QVERIFY(!dlg->field("TxtName")->isEnabled());
                QCOMPARE(dlg->focusWidget(), dlg->field("TxtMoney"));
                qobject_cast<QLineEdit*>(dlg->field("TxtMoney"))->setText("1200");
                dlg->btnSaveExit->click();
            });
            w.act_Edit->trigger();
            QVERIFY(script.done());
            // The value typed into TxtMoney is stored as FFirstMoney.
            QCOMPARE(DM->QueryValue("Select FFirstMoney From Bs_BankInfo Where FBankID='001'").toDouble(), 1200.0);
            // The locked name is saved unchanged.
            QCOMPARE(DM->QueryValue("Select FBankName From Bs_BankInfo Where FBankID='001'"), QStringLiteral("现金"));
        }
        // An existing default makes ticking the default on the new warehouse a refusal.
        DM->ExecSQL("Insert Into Bs_StockInfo(FStockID,FStockName,FDefault) Values('1','主仓库',1)");
        TfrmStockInfo w;
        w.show();
        ModalScript script;
        script.then([&](QWidget* d) {
            auto* dlg = qobject_cast<TMasterEditDialog*>(d);
            QVERIFY(dlg);
            qobject_cast<QLineEdit*>(dlg->field("cxStockName"))->setText("配件仓");
            qobject_cast<QCheckBox*>(dlg->field("cxDefault"))->setChecked(true);
            dlg->btnSaveExit->click();
            // After the refusal the dialog stays open, with focus on the checkbox.
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->focusWidget(), dlg->field("cxDefault"));
            qobject_cast<QCheckBox*>(dlg->field("cxDefault"))->setChecked(false);
            dlg->btnSaveExit->click();
        });
        prompt.expect("默认仓库只能有一个!");
        w.act_Add->trigger();
        QVERIFY(script.done());
        QVERIFY(prompt.allAnswered());
        // The second save stores the new warehouse with FDefault 0.
        QCOMPARE(DM->QueryValue("Select FDefault From Bs_StockInfo Where FStockName='配件仓'"), QStringLiteral("0"));
        QCOMPARE(w.qryMain->rowCount(), 2);
    }

    // Editing another field keeps a stored education the list does not offer, and a date
    // that may be empty can be emptied.
    void outsideListValueKeptAndDateCleared()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        // FCalendar holds a value the education list does not offer, and FBirthDay has a date that
        // may be emptied.
        DM->ExecSQL("Insert Into Bs_Employee(FEmployeeID,FEmployeeCode,FName,FCalendar,FBirthDay,FEnterTime,FEnable) "
                    "Values('e1','E1','王建国','博士','1990-05-01','2020-01-01',1)");
        TfrmEmployeeInfo w;
        w.show();
        w.DBGridEh1->setCurrentSourceRow(0);
        ModalScript script;
        script.then([&](QWidget* d) {
            auto* dlg = qobject_cast<TMasterEditDialog*>(d);
            QVERIFY(dlg);
            QCOMPARE(qobject_cast<QComboBox*>(dlg->field("cxCalendar"))->currentText(), QStringLiteral("博士"));
            auto* birth = qobject_cast<DateBox*>(dlg->field("cxBirthDay"));
            QCOMPARE(birth->text(), QStringLiteral("1990-05-01"));
            // Pressing Delete in the date box empties it.
            QTest::keyClick(birth, Qt::Key_Delete);
            QCOMPARE(birth->text(), QString());
            qobject_cast<QLineEdit*>(dlg->field("cxPhone"))->setText("0571-8888");
            dlg->btnSaveExit->click();
        });
        w.act_Edit->trigger();
        QVERIFY(script.done());
        const QSqlRecord r = DM->OpenSQL("Select FCalendar,FBirthDay,FPhone,FEnterTime From Bs_Employee Where FEmployeeID='e1'").first();
        QCOMPARE(r.value(0).toString(), QStringLiteral("博士"));
        // The emptied birthday is stored as NULL.
        QVERIFY(r.value(1).isNull());
        QCOMPARE(r.value(2).toString(), QStringLiteral("0571-8888"));
        // FEnterTime, not touched in the dialog, keeps its stored value.
        QCOMPARE(r.value(3).toString(), QStringLiteral("2020-01-01"));
    }
};

QTEST_MAIN(TestMasterLists)
#include "tst_masterlists.moc"
