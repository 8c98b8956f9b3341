// The member list, the member dialog, the card exchange and the password check, offscreen.
#include "core/DataModule.h"
#include "database/DemoData.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "members/MemberTemplates.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReportData.h"
#include "printing/ReportEngine.h"
#include "members/MemberRules.h"
#include "members/TfrmClientEdit.h"
#include "members/TfrmClientExchangeCard.h"
#include "members/TfrmClientInfo.h"
#include "members/TfrmClientPass.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Inserts one member with kind '1' and any extra columns. The column list and the `?` placeholders
// are built from `cols` and `vals`, so `cols` must name exactly as many columns as `vals` holds.
// For example, "FEnable" with {1} gives ",FEnable" and ",?". With both empty, %1 and %2 become
// empty and only the four fixed columns are written.
void addMember(const QString& id, const QString& code, const QString& name, const QString& cols = {}, const Params& vals = {})
{
    // The bound values follow the order of the column list: id, code and name first, then the
    // extra values. An empty QVariant in `vals` is stored as NULL.
    Params all = {id, code, name};
    all << vals;
    DM->AdoConn().exec(QStringLiteral("Insert Into Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID%1) Values(?,?,?,'1'%2)")
                           .arg(cols.isEmpty() ? QString() : ',' + cols, QString(",?").repeated(int(vals.size()))),
                       all);
}

// The column name is pasted into the SQL text, while the member id is bound as a parameter.
// Callers compare the result as text, so an empty QString stands for an empty or NULL column.
QString value(const QString& column, const QString& id)
{
    return DM->QueryValue(QStringLiteral("Select %1 From Bs_ClientInfo Where FClientID=?").arg(column), {id});
}

// Reads the card numbers in the grid's row order, so the QCOMPARE checks against it also test the
// order, not just which members are listed.
QStringList codes(TfrmClientInfo& w)
{
    QStringList out;
    for (int r = 0; r < w.qryMain->rowCount(); ++r) out << w.qryMain->value(r, "FClientCode").toString();
    return out;
}

// Makes each row whose FClientID matches the current source row. With no match the current row
// stays as it was, and with duplicates the last match wins.
void selectMember(TfrmClientInfo& w, const QString& id)
{
    for (int r = 0; r < w.qryMain->rowCount(); ++r)
        if (w.qryMain->value(r, "FClientID").toString() == id) w.DBGridEh1->setCurrentSourceRow(r);
}

TfrmClientEdit* asDialog(QWidget* w)
{
    // Returns nullptr when the modal window is some other class, after printing that window's
    // object name so a failing step can be traced.
    auto* d = qobject_cast<TfrmClientEdit*>(w);
    if (!d) qWarning("not the member dialog: %s", qPrintable(w->objectName()));
    return d;
}

// findText gives -1 for text the combo does not hold, and setCurrentIndex(-1) then clears the
// selection.
void chooseText(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text)); }

// Searches only the direct children of `node`, by column 0, and returns the first match. The
// nullptr it returns when nothing matches is how kindTree tells that a node has not been loaded
// yet.
QTreeWidgetItem* child(QTreeWidgetItem* node, const QString& text)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text) return node->child(i);
    return nullptr;
}

// A role granted exactly `functions` of the member list.
void actAs(const QString& role, const QStringList& functions)
{
    Database& db = DM->AdoConn();
    db.exec("Insert Into Sys_RoleInfo(FRoleID,FRoleName) Values(?,?)", {role, "测试角色"});
    // Writes one right row for every list entry of module Base002. FIsSelect is 1 only when the
    // entry's name is in `functions`, so every function left out is explicitly denied.
    for (const QSqlRecord& r : db.rows("Select FListID,FListName From Sys_ModuleList Where FModuleID='Base002'"))
        db.exec("Insert Into Sys_Right(FRoleID,FModuleID,FListID,FIsSelect) Values(?,'Base002',?,?)",
                {role, r.value(0), functions.contains(r.value(1).toString()) ? 1 : 0});
    // The current role is switched only after its rights are written, so windows built afterwards
    // read the complete set.
    DM->CurRoleID = role;
}

} // namespace

// Each slot builds its own TestAccountSet and ScriptedPrompt before inserting rows. The member
// window, modal dialogs and prompts are then driven through ModalScript steps and the expected
// messages.
class TestMemberWindows : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so each result in the log is preceded by the
    // database backend it ran on.
    void init() { qInfo("backend: %s", qPrintable(TestAccountSet::backendName())); }

    // The search boxes match anywhere and without regard to case; disabled cards only when
    // asked for, and a member whose flag is NULL counts as enabled.
    void search_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<bool>("disabledToo");
        QTest::addColumn<QStringList>("expected");
        // "0000" is listed although no test row creates it: it is the walk-in member that every
        // account set holds, with FClientID "0". 8003 is missing because its FEnable is 1 and
        // disabled cards were not asked for.
        QTest::newRow("nothing typed") << "" << "" << "" << "" << "" << false << QStringList{"0000", "8001", "8002"};
        QTest::newRow("card number, blanks not trimmed") << "800" << "" << "" << "" << "" << false << QStringList{"8001", "8002"};
        QTest::newRow("card number, disabled too") << "800" << "" << "" << "" << "" << true << QStringList{"8001", "8002", "8003"};
        // "王" matches 王伟 and 王芳 but not 李娜. The disabled 8003 appears only because disabledToo is
        // true here.
        QTest::newRow("name") << "" << "王" << "" << "" << "" << true << QStringList{"8001", "8003"};
        QTest::newRow("name and card") << "8003" << "王" << "" << "" << "" << true << QStringList{"8003"};
        // "8523" sits in the middle of "020-85231234", so this row checks that a match can start
        // anywhere in the phone number.
        QTest::newRow("fixed phone") << "" << "" << "8523" << "" << "" << false << QStringList{"8001"};
        QTest::newRow("mobile") << "" << "" << "" << "1390" << "" << false << QStringList{"8002"};
        // Lower-case "b88" has to find "粤B88888", which is stored with an upper-case B.
        QTest::newRow("plate, any case") << "" << "" << "" << "" << "b88" << false << QStringList{"8002"};
        // Under LIKE wildcards, "8_0" would match 8001 through 8003. The empty result shows that
        // the underscore is matched as a plain character.
        QTest::newRow("wildcards match literally") << "8_0" << "" << "" << "" << "" << true << QStringList{};
        // A lone quote must neither break the query nor raise a message; search() checks that
        // prompt.shown stays empty.
        QTest::newRow("a quote is only text") << "8'" << "" << "" << "" << "" << true << QStringList{};
    }
    void search()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, mobile);
        QFETCH(QString, plate);
        QFETCH(bool, disabledToo);
        QFETCH(QStringList, expected);
        TestAccountSet set;
        ScriptedPrompt prompt;
        // The empty QVariant stores FEnable as NULL, which the search must treat as enabled.
        // Member 8002 stores 0 and member 8003 stores 1, which marks it disabled.
        addMember("1", "8001", "王伟", "FPhone,FCarNum,FEnable", {"020-85231234", "粤A12345", QVariant()});
        addMember("2", "8002", "李娜", "FMobile,FCarNum,FEnable", {"13901112222", "粤B88888", 0});
        addMember("3", "8003", "王芳", "FEnable", {1});
        TfrmClientInfo w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("会员信息"));
        w.TxtClientCode->setText(code);
        w.TxtClientName->setText(name);
        w.TxtPhone->setText(phone);
        w.TxtMobile->setText(mobile);
        w.TxtCarNum->setText(plate);
        w.TxtEnable->setChecked(disabledToo);
        w.btnQuery->click();
        QCOMPARE(codes(w), expected);
        // The password column must not be part of the list's query at all, so no grid column or
        // export can show it.
        QCOMPARE(w.qryMain->fieldIndex("FPassWork"), -1);
        // A search must never raise a message box, not even for the wildcard and quote rows.
        QVERIFY(prompt.shown.isEmpty());
    }

    // The kind tree loads node by node; a kind shows its own members, the root all of them;
    // the search boxes do not apply there.
    void kindTree()
    {
        TestAccountSet set;
        Database& db = DM->AdoConn();
        // Builds a two-level tree: kinds 1 and 3 at the top, with kind 2 ("私家车") below kind 1.
        db.exec("Insert Into Bs_ClientTypeInfo(FTypeID,FTypeCode,FParentID,FTypeName) Values('1','01',NULL,'个人客户'),"
                "('2','02','1','私家车'),('3','03',NULL,'单位客户')");
        addMember("1", "8001", "王伟", "FClientTypeID", {"1"});
        addMember("2", "8002", "李娜", "FClientTypeID", {"2"});
        addMember("3", "8003", "王芳", "FClientTypeID,FEnable", {"2", 1});
        TfrmClientInfo w;
        w.show();
        QTreeWidgetItem* root = w.tv1->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("所有类别"));
        QVERIFY(child(root, "个人客户") && child(root, "单位客户"));
        QTreeWidgetItem* person = child(root, "个人客户");
        // Before the node is expanded its children are not in the tree, so child() returns
        // nullptr.
        QVERIFY(!child(person, "私家车")); // not loaded yet
        person->setExpanded(true);
        QTreeWidgetItem* car = child(person, "私家车");
        QVERIFY(car);

        // The code typed here would select only 8001 in a search. Selecting a kind node ignores it
        // and shows 8002.
        w.TxtClientCode->setText("8001");
        w.tv1->setCurrentItem(car);
        QCOMPARE(codes(w), QStringList{"8002"});
        w.TxtEnable->setChecked(true);
        // setCurrentItem on the item that is already current would not change the selection, so
        // the click is emitted directly. This reloads the list with the disabled checkbox now
        // ticked, and 8003 appears.
        emit w.tv1->itemClicked(car, 0);
        QCOMPARE(codes(w), QStringList({"8002", "8003"}));
        w.tv1->setCurrentItem(person);
        // Kind 1 lists only 8001. Members of its sub-kind 2 are not included.
        QCOMPARE(codes(w), QStringList{"8001"});
        w.tv1->setCurrentItem(child(root, "单位客户"));
        QCOMPARE(codes(w), QStringList{});
        w.tv1->setCurrentItem(root);
        // The root lists everyone, including the walk-in 0000 and, with the checkbox still ticked,
        // the disabled 8003.
        QCOMPARE(codes(w), QStringList({"0000", "8001", "8002", "8003"}));
    }

    // A new member with a car and a password, then edited: the password fields start empty,
    // nothing in the dialog shows the stored hash, and an empty pair keeps the password.
    void addAndEditMember()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        TfrmClientInfo w;
        w.show();
        QString proposed;
        // The lambda receives the modal window opened by the act_Add trigger below. add.done()
        // then confirms that the step actually ran.
        ModalScript add;
        add.then([&](QWidget* m) {
            auto* d = asDialog(m);
            QCOMPARE(d->windowTitle(), QStringLiteral("会员信息--增加"));
            QCOMPARE(d->PageControl1->currentIndex(), 0);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtClientCode));
            // The card number the dialog proposes is only checked to be non-empty; the test
            // replaces it with 9001.
            proposed = d->TxtClientCode->text();
            // A new member's date field starts at the server's date.
            QCOMPARE(d->cxDBDateEdit1->text(), DM->GetServerDate());
            // The clear-password checkbox is hidden when adding and shown when editing (see the
            // edit step below).
            QVERIFY(!d->cxClearPass->isVisible());
            d->TxtClientCode->setText("9001");
            d->TxtClientName->setText("赵敏");
            chooseText(d->TxtType, "零售");
            d->TxtPass->setText("Ab1");
            d->TxtPass1->setText("Ab1");
            d->TxtMark->setText("30");
            d->TxtFirstMoney->setText("500");
            // Called directly, as leaving the field would. It fills the card balance from the
            // opening balance, formatted with two decimals.
            d->firstMoneyExit();
            QCOMPARE(d->TxtCardMoney->text(), QStringLiteral("500.00"));
            // The car fields are on the second page, so the test switches to it before filling
            // them.
            d->PageControl1->setCurrentIndex(1);
            d->TxtCarNum->setText("粤A9001");
            d->TxtCarBrand->setEditText("丰田");
            d->TxtCarYear->setText("2019");
            d->TxtNSDate->setText("2026-08-01");
            d->btnSaveExit->click();
        });
        w.act_Add->trigger();
        QVERIFY(add.done());
        QVERIFY(!proposed.isEmpty());
        // The id is not typed in the dialog, so it is looked up by the card number that was
        // entered.
        const QString id = DM->QueryValue("Select FClientID From Bs_ClientInfo Where FClientCode='9001'");
        QVERIFY(!id.isEmpty());
        QCOMPARE(value("FCardMoney", id).toDouble(), 500.0);
        QCOMPARE(value("FAllMark", id).toInt(), 30);
        QCOMPARE(value("FCarNum", id), QStringLiteral("粤A9001"));
        QCOMPARE(value("FCarBrand", id), QStringLiteral("丰田"));
        QCOMPARE(value("FNSDate", id), QStringLiteral("2026-08-01"));
        // The insurance date was left empty and must be stored empty, not filled with a default
        // date.
        QCOMPARE(value("FBXDate", id), QString());
        QVERIFY(Members::verifyPassword(id, "Ab1"));
        QVERIFY(codes(w).contains("9001"));

        selectMember(w, id);
        ModalScript edit;
        edit.then([&](QWidget* m) {
            auto* d = asDialog(m);
            QCOMPARE(d->windowTitle(), QStringLiteral("会员信息--修改"));
            QCOMPARE(d->TxtPass->text(), QString());
            QCOMPARE(d->TxtPass1->text(), QString());
            QVERIFY(d->cxClearPass->isVisible());
            // No line edit on either page may hold text containing "argon2"; this is how the test
            // checks that the stored hash is never loaded into the dialog.
            for (QLineEdit* e : d->findChildren<QLineEdit*>()) QVERIFY(!e->text().contains("argon2"));
            QCOMPARE(d->TxtMark->text(), QStringLiteral("30"));
            QCOMPARE(d->TxtCardMoney->text(), QStringLiteral("500.00"));
            // The brand typed as edit text when adding must now be one of the combo's items.
            QCOMPARE(d->TxtCarBrand->findText("丰田") >= 0, true);
            d->TxtPhone->setText("020-5555");
            d->btnSaveExit->click();
        });
        w.act_Edit->trigger();
        QVERIFY(edit.done());
        QCOMPARE(value("FPhone", id), QStringLiteral("020-5555"));
        // The password fields were left empty on this save, yet the old password still verifies.
        QVERIFY(Members::verifyPassword(id, "Ab1"));

        // Clearing is an explicit choice.
        ModalScript clear;
        clear.then([&](QWidget* m) {
            auto* d = asDialog(m);
            d->cxClearPass->setChecked(true);
            // Ticking the clear checkbox disables the password entry, so no new password can be
            // typed at the same time.
            QVERIFY(!d->TxtPass->isEnabled());
            d->btnSaveExit->click();
        });
        w.act_Edit->trigger();
        QVERIFY(clear.done());
        QVERIFY(!Members::hasPassword(id));
        QVERIFY(prompt.shown.isEmpty());
    }

    // A member kind the list no longer holds is kept when another field is edited, and a
    // date that may be empty can be emptied.
    void outsideKeyKeptAndDateCleared()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        // "gone" has no row in Bs_ClientTypeInfo, so the kind combo cannot map it to a name.
        addMember("m7", "7007", "钱七", "FClientTypeID,FNSDate", {"gone", "2026-01-01"});
        TfrmClientInfo w;
        w.show();
        selectMember(w, "m7");
        ModalScript edit;
        edit.then([&](QWidget* m) {
            auto* d = asDialog(m);
            // The unknown kind id is shown as plain text, and saving writes it back unchanged.
            QCOMPARE(d->cxType->currentText(), QStringLiteral("gone"));
            QCOMPARE(d->TxtNSDate->text(), QStringLiteral("2026-01-01"));
            // Pressing Delete in the date box empties it, and the save stores an empty date
            // (compared as an empty QString below).
            QTest::keyClick(d->TxtNSDate, Qt::Key_Delete);
            d->TxtPhone->setText("021-7777");
            d->btnSaveExit->click();
        });
        w.act_Edit->trigger();
        QVERIFY(edit.done());
        QCOMPARE(value("FPhone", "m7"), QStringLiteral("021-7777"));
        QCOMPARE(value("FClientTypeID", "m7"), QStringLiteral("gone"));
        QCOMPARE(value("FNSDate", "m7"), QString());
        QVERIFY(prompt.shown.isEmpty());
    }

    // A failing closing check shows the first page, its message, and focuses its field; the
    // dialog stays open until the member can be saved.
    void closingChecksInTheDialog()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        // Creates the card number that the dialog later tries to reuse, to trigger the duplicate
        // check.
        addMember("5", "000123", "钱七");
        TfrmClientInfo w;
        w.show();
        ModalScript script;
        script.then([&](QWidget* m) {
            auto* d = asDialog(m);
            d->TxtClientCode->clear();
            // Moving to page 1 before saving lets the test see that a failed check brings page 0
            // back.
            d->PageControl1->setCurrentIndex(1);
            // Each expect is queued before the click that raises its message, and
            // prompt.allAnswered() checks later that every queued message appeared.
            prompt.expect("会员卡号不能为空!");
            d->btnSaveExit->click();
            QVERIFY(d->isVisible());
            QCOMPARE(d->PageControl1->currentIndex(), 0);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtClientCode));
            QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统提示"));

            d->TxtClientCode->setText("000123");
            d->TxtClientName->setText("孙八");
            chooseText(d->TxtType, "零售");
            d->TxtPass->setText("abc");
            // "abc" and "ABC" differ only in case, and the dialog rejects them as different.
            d->TxtPass1->setText("ABC");
            d->PageControl1->setCurrentIndex(1);
            prompt.expect("确认密码与会员密码不一致，请重新输入!");
            // Save-and-add runs the same checks as save-and-exit. Focus lands on the confirmation
            // field because that is where the mismatch is.
            d->btnSaveAdd->click();
            QCOMPARE(d->PageControl1->currentIndex(), 0);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtPass1));

            d->TxtPass1->setText("abc");
            prompt.expect("会员卡号已存在!");
            d->btnSaveExit->click();
            QVERIFY(d->isVisible());

            // "123" is new text even though "000123" has the same digits, so the duplicate check
            // compares the codes as text and the save succeeds.
            d->TxtClientCode->setText("123");
            d->btnSaveExit->click();
        });
        w.act_Add->trigger();
        QVERIFY(script.done());
        QVERIFY(prompt.allAnswered());
        QCOMPARE(DM->QueryValue("Select FClientName From Bs_ClientInfo Where FClientCode='123'"), QStringLiteral("孙八"));
    }

    // Opening the walk-in member locks its level, card number, name, points and opening
    // balance; it cannot be deleted. A member's points and opening balance lock once the
    // initial stock is in force.
    void lockedFieldsAndWalkIn()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        addMember("5", "C5", "周九");
        TfrmClientInfo w;
        w.show();
        // Builds one '1' or '0' per widget, in this fixed order: type, kind flag, code, name,
        // points, opening balance, phone. For example, "0000001" means only the phone can be
        // edited.
        auto enabled = [](TfrmClientEdit* d) {
            QString s;
            for (QWidget* c : QList<QWidget*>{d->TxtType, d->TxtIsType, d->TxtClientCode, d->TxtClientName, d->TxtMark,
                                              d->TxtFirstMoney, d->TxtPhone})
                s += c->isEnabled() ? '1' : '0';
            return s;
        };
        // The walk-in member has FClientID "0" and card number "0000".
        selectMember(w, "0");
        ModalScript walkIn;
        walkIn.then([&](QWidget* m) {
            auto* d = asDialog(m);
            QCOMPARE(enabled(d), QStringLiteral("0000001"));
            QCOMPARE(d->TxtClientCode->text(), QStringLiteral("0000"));
            d->TxtPhone->setText("020-0000");
            d->btnSaveExit->click();
        });
        w.act_Edit->trigger();
        QVERIFY(walkIn.done());
        QCOMPARE(value("FPhone", "0"), QStringLiteral("020-0000"));
        // Saving the walk-in member with a new phone leaves its locked name "零售" untouched.
        QCOMPARE(value("FClientName", "0"), QStringLiteral("零售"));

        // Deleting the walk-in member shows this refusal and no confirmation; its row stays in
        // place.
        prompt.expect("系统内置会员，不允许删除！");
        w.act_Del->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(value("FClientCode", "0"), QStringLiteral("0000"));

        // Once this flag is set, the next dialog opened locks points and opening balance, giving
        // "1111001".
        DM->StockInitAudited = true;
        selectMember(w, "5");
        ModalScript audited;
        audited.then([&](QWidget* m) {
            auto* d = asDialog(m);
            QCOMPARE(enabled(d), QStringLiteral("1111001"));
            d->btnExit->click();
        });
        w.act_Edit->trigger();
        QVERIFY(audited.done());

        // Answering Yes to the confirmation actually removes row 5, which the count below checks.
        prompt.expect("是否删除当前记录?", Prompt::Yes);
        w.act_Del->trigger();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(DM->QueryValue("Select Count(*) From Bs_ClientInfo Where FClientID='5'"), QStringLiteral("0"));
    }

    // "更换会员卡" needs its right, refuses disabled cards and, once done, shows the new number.
    // Top-up and counted-service sales are not offered here yet.
    void exchangeCommand()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        addMember("5", "C5", "吴十");
        addMember("6", "C6", "郑一", "FEnable", {1});
        Members::writePassword("5", "Old-1");
        // Role 7 gets only entry, add and edit, so delete and all three member commands are
        // denied.
        actAs("7", {"进入", "增加", "修改"});
        TfrmClientInfo w;
        w.show();
        // Without the delete right the delete action is disabled, while the expand action stays
        // enabled.
        QVERIFY(!w.act_Del->isEnabled() && w.act_Expand->isEnabled());
        selectMember(w, "5");
        // Top-up and counted-service sale check their own rights first.
        prompt.expect("您没有该窗口的:会员续费 权限！");
        // N2, N4 and N1 each show their own missing-right message, with caption "系统信息", and open
        // no dialog. Member 5 keeps card C5.
        w.N2->trigger();
        prompt.expect("您没有该窗口的:计次收费 权限！");
        w.N4->trigger();
        prompt.expect("您没有该窗口的:更换会员卡 权限！");
        w.N1->trigger();
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("系统信息"));
        QCOMPARE(value("FClientCode", "5"), QStringLiteral("C5"));

        // Grants only the card-exchange right by setting FIsSelect on that single list entry of
        // role 7.
        DM->AdoConn().exec("Update Sys_Right Set FIsSelect=1 Where FRoleID='7' And FListID="
                           "(Select FListID From Sys_ModuleList Where FModuleID='Base002' And FListName='更换会员卡')");
        // Member 6 is disabled, so it has to be listed before it can be selected for the refused
        // exchange.
        w.TxtEnable->setChecked(true);
        w.btnQuery->click();
        selectMember(w, "6");
        prompt.expect("该会员卡已禁用，不允许换卡！");
        w.N1->trigger();

        selectMember(w, "5");
        ModalScript script;
        script.then([&](QWidget* m) {
            auto* d = qobject_cast<TfrmClientExchangeCard*>(m);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("更换会员卡"));
            QCOMPARE(d->TxtClientCode->text(), QStringLiteral("C5"));
            QCOMPARE(d->TxtCardMoney->text(), QStringLiteral("0.00元"));
            d->TxtNewClientCode->setText("C5-NEW");
            // The old password was stored as "Old-1", so "old-1" fails. The dialog stays open and
            // focuses the old-password field.
            d->TxtOldPass->setText("old-1");
            prompt.expect("旧密码不正确，请重新输入！");
            d->btnOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtOldPass));
            d->TxtOldPass->setText("Old-1");
            d->TxtPass->setText("New-2");
            d->TxtPass1->setText("New-2");
            prompt.expect("更换会员卡成功！");
            d->btnOK->click();
        });
        w.N1->trigger();
        QVERIFY(script.done());
        QVERIFY(prompt.allAnswered());
        QVERIFY(codes(w).contains("C5-NEW"));
        // After the exchange the member's row holds the new number, and the previous number is
        // kept in FOldClientCode.
        QCOMPARE(value("FOldClientCode", "5"), QStringLiteral("C5"));
        QVERIFY(Members::verifyPassword("5", "New-2"));
    }

    // Enter walks the fields of both pages in order; a double click on the kind opens the
    // kind selector and takes its choice, and closing it without one keeps the kind.
    void enterAndKindPicker()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        DM->AdoConn().exec("Insert Into Bs_ClientTypeInfo(FTypeID,FTypeCode,FTypeName) Values('1','01','个人客户'),('2','02','单位客户')");
        // Captured by reference so the test can later clear the selector's answer between the two
        // double clicks.
        QString choice = "2";
        // Registers a window under "TfrmSelCKind" whose dialog, once its event loop runs, writes
        // `choice` into SelID and accepts itself.
        WindowRegistry::add({"TfrmSelCKind", {}, [&choice](QWidget* owner) -> QWidget* {
                                 auto* d = new QDialog(owner);
                                 // A zero-delay timer fires only after exec() has started the
                                 // modal loop, so the accept ends that loop instead of running
                                 // before it starts.
                                 QTimer::singleShot(0, d, [d, &choice] {
                                     DM->SelID = choice;
                                     d->accept();
                                 });
                                 return d;
                             }});
        TfrmClientInfo w;
        w.show();
        ModalScript script;
        script.then([&](QWidget* m) {
            auto* d = asDialog(m);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtClientCode));
            // Return on the card number moves focus to the password field.
            QTest::keyClick(d->TxtClientCode, Qt::Key_Return);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtPass));
            d->cxEnable->setFocus();
            // Return on the last field of page 0 switches to page 1 and focuses the plate number.
            QTest::keyClick(d->cxEnable, Qt::Key_Return);
            QCOMPARE(d->PageControl1->currentIndex(), 1);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtCarNum));
            d->TxtSafeKind->setFocus();
            // The keypad Enter key counts as Return. From the last field of page 1 it reaches the
            // save-and-add button.
            QTest::keyClick(d->TxtSafeKind, Qt::Key_Enter);
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->btnSaveAdd));

            // Double-clicking the kind's line edit opens the selector. Its answer "2" shows as
            // 单位客户, and focus returns to the card number.
            QTest::mouseDClick(d->cxType->lineEdit(), Qt::LeftButton);
            QCOMPARE(d->cxType->currentText(), QStringLiteral("单位客户"));
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtClientCode));
            // With SelID empty the selector returns no choice, and the kind stays 单位客户.
            choice.clear();
            QTest::mouseDClick(d->cxType->lineEdit(), Qt::LeftButton);
            QCOMPARE(d->cxType->currentText(), QStringLiteral("单位客户"));
            d->TxtClientName->setText("冯二");
            chooseText(d->TxtType, "零售");
            d->btnSaveExit->click();
        });
        w.act_Add->trigger();
        QVERIFY(script.done());
        // The kind saved is the id from the selector, "2", and not the displayed name.
        QCOMPARE(DM->QueryValue("Select FClientTypeID From Bs_ClientInfo Where FClientName='冯二'"), QStringLiteral("2"));
    }

    // The exchange dialog without a member closes at once.
    void exchangeWithoutMemberCloses()
    {
        TestAccountSet set;
        // No member id is set, so exec() ends at once with Rejected.
        TfrmClientExchangeCard d;
        QCOMPARE(d.exec(), int(QDialog::Rejected));
    }

    // The front counter's password check: empty and wrong entries keep the dialog open; the
    // right one, typed exactly, lets the member pay. A card without a password asks nothing.
    void passwordCheck()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        addMember("5", "C5", "王五");
        addMember("6", "C6", "赵六");
        // Only member 5 has a password; member 6 is used below for the case without one.
        Members::writePassword("5", "Pw9");

        ModalScript script;
        // The first step drives the first confirm("5") call and the second drives the second call;
        // each runs on its own modal dialog.
        script.then([&](QWidget* m) {
                  auto* d = qobject_cast<TfrmClientPass*>(m);
                  QVERIFY(d);
                  QCOMPARE(d->windowTitle(), QStringLiteral("验证密码"));
                  prompt.expect("请输入密码！");
                  d->btnOK->click();
                  QVERIFY(d->isVisible());
                  // The check is case-sensitive: "pw9" is refused, and focus returns to the
                  // password field.
                  d->TxtPassWork->setText("pw9");
                  prompt.expect("密码不正确，请重新输入！");
                  d->btnOK->click();
                  QVERIFY(d->isVisible());
                  QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->TxtPassWork));
                  d->TxtPassWork->setText("Pw9");
                  d->btnOK->click();
              })
            .then([&](QWidget* m) {
                auto* d = qobject_cast<TfrmClientPass*>(m);
                d->TxtPassWork->setText("Pw9");
                // Even with the right password typed, Cancel makes confirm return false.
                d->btnCancel->click();
            });
        QVERIFY(TfrmClientPass::confirm("5"));
        QVERIFY(!TfrmClientPass::confirm("5"));
        QVERIFY(script.done());
        QVERIFY(prompt.allAnswered());

        // For a member without a password, confirm returns true, and no script step is left to
        // drive a dialog.
        QVERIFY(TfrmClientPass::confirm("6"));
        TfrmClientPass d;
        d.setClientID("6");
        // Executing the dialog directly for that member ends at once with Rejected.
        QCOMPARE(d.exec(), int(QDialog::Rejected));
    }

    // The member list prints its roll besides the standard list; every field it names is
    // one of the list's columns.
    void memberRollTemplate()
    {
        TestAccountSet set;
        addMember("1", "8001", "王伟", "FCarNum,FMobile,FAddDate", {"粤A12345", "13800000001", "2025-03-01"});
        QStringList names;
        // The window offers exactly two templates, the member roll first and then the standard
        // list.
        for (const auto& [name, tpl] : DefaultTemplates::forWindow("frmClientInfo")) names << name;
        QCOMPARE(names, QStringList({MemberTemplates::kRollName, DefaultTemplates::kListName}));
        TfrmClientInfo w;
        w.show();
        QString error;
        // Prepares the roll from the grid's current view, under the dataset name "qryMain" and
        // with the window title. `error` receives the reason when preparing fails.
        const auto report = ReportEngine::prepare(
            MemberTemplates::roll(), ReportData(ReportDataset::fromView("qryMain", *w.DBGridEh1->view()), w.windowTitle()), &error);
        QVERIFY2(report, qPrintable(error));
        const QStringList texts = report->pages.first().texts();
        QVERIFY(texts.contains("8001") && texts.contains("粤A12345") && texts.contains("2025-03-01"));
        // The count is 2 because the walk-in member 0000 is listed alongside 8001.
        QVERIFY(texts.contains("会员数：2"));
        // A text containing "#错误" would mark a field the template names but the dataset lacks.
        for (const QString& t : texts) QVERIFY2(!t.contains("#错误"), qPrintable(t));
    }

    // Pictures of the member list, both dialog pages and the card exchange in the demo shop.
    void screens()
    {
        TestAccountSet set;
        // Fills the account set with the demo shop, using "demo-pw" as the password.
        DemoData::fill(set.db(), "demo-pw");
        // QARVO_SCREENS_DIR is supplied when the test is built; mkpath creates the folder if it is
        // missing.
        QDir out(QStringLiteral(QARVO_SCREENS_DIR));
        QVERIFY(out.mkpath("."));
        TfrmClientInfo w;
        w.show();
        // Waits until the window is exposed before grabbing, so the picture is not blank.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.tv1->topLevelItem(0)->setExpanded(true);
        QVERIFY(w.grab().save(out.filePath("frmClientInfo.png")));
        w.DBGridEh1->setCurrentSourceRow(5);
        // The id of the sixth grid row is read first, so the exchange dialog below opens for the
        // same member the edit dialog showed.
        const QString id = w.currentClientID();
        ModalScript script;
        // The first step handles the edit dialog opened by act_Edit; the second handles the
        // exchange dialog opened by x.exec().
        script.then([&](QWidget* m) {
                  auto* d = asDialog(m);
                  QVERIFY(d->grab().save(out.filePath("frmClientEdit-page0.png")));
                  d->PageControl1->setCurrentIndex(1);
                  QVERIFY(d->grab().save(out.filePath("frmClientEdit-page1.png")));
                  d->btnExit->click();
              })
            .then([&](QWidget* m) {
                QVERIFY(m->grab().save(out.filePath("frmClientExchangeCard.png")));
                static_cast<TfrmClientExchangeCard*>(m)->btnCancel->click();
            });
        w.act_Edit->trigger();
        TfrmClientExchangeCard x(&w);
        x.setClientID(id);
        x.exec();
        QVERIFY(script.done());
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs every private slot as a test.
QTEST_MAIN(TestMemberWindows)
#include "tst_memberwindows.moc"
