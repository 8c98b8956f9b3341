/*
 * Tests the return-call and insurance-registration windows, mostly through their rule functions
 * and edit dialogs bound to a ListTable over a RowSet. Each test builds a TestAccountSet and
 * inserts members and bills directly through DM. A ScriptedPrompt answers the expected message
 * boxes. Rows go through beginAdd or beginEdit, the dialog's done(mrYes) checks and saves them,
 * and the RowSet state shows whether saving was refused (Insert) or done (Browse). Member dates
 * written by a saved registration are read back from Bs_ClientInfo.
 */
#include "core/DataModule.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/ListTable.h"
#include "repair/AftercareRules.h"
#include "repair/TfrmReturnCall.h"
#include "repair/TfrmReturnCallEdit.h"
#include "repair/TfrmSafeRegist.h"
#include "repair/TfrmSafeRegistEdit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Return calls and insurance registrations: the list queries by day, the repair order
// picked into a return call (member fields fixed while it is set), the dialog checks, and
// the expiry dates reaching the member record together with the registration.
class TestAftercare : public QObject {
    Q_OBJECT

    static void members()
    {
        // Member c1 carries full car data and an inspection date, while c2 has only a name and
        // plate. This lets copy and overwrite checks tell the two apart.
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FCarBrand,FCarModel,FPhone,FMobile,"
                    "FNSDate,FEnable) VALUES('c1','A100','张三','粤B12345','丰田','卡罗拉','0755-1','13800000001','2026-05-01',0)");
        DM->ExecSQL("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FEnable)"
                    " VALUES('c2','A200','李四','粤B88888',0)");
    }

    // Returns the first ten characters, the date part, of a member column; the field name is
    // spliced into the SQL.
    static QString day(const char* field, const char* client)
    {
        const QVariant v = DM->QueryValue(QStringLiteral("select %1 from Bs_ClientInfo where FClientID=?").arg(field), {client});
        return v.toString().left(10);
    }

    // Bill ids in the order the query returns them; the cases compare these lists in order.
    static QStringList ids(const QString& sql, const Params& params)
    {
        QStringList out;
        for (const QSqlRecord& r : DM->OpenSQL(sql, params)) out << r.value("FBillID").toString();
        return out;
    }

private slots:
    void returnCallQueryByDay()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        const QString ins = "INSERT INTO WX_ReturnCall(FBillID,FBillDate,FUserName,FWXBillDate,FClientCode,FClientName,FCarNum)"
                            " VALUES(?,?,?,?,?,?,?)";
        DM->ExecSQL(ins, {"R1", "2026-03-01", "小王", "2026-02-27", "A100", "张三", "粤B12345"});
        DM->ExecSQL(ins, {"R2", "2026-03-31", "小李", QVariant(), "A200", "李四", "粤B88888"});
        DM->ExecSQL(ins, {"R3", "2026-04-01", "小王", "2026-03-30", "A100", "张三", "粤B12345"});

        AftercareRules::ReturnCallFilter f;
        QString sql;
        Params params;
        // Only the start of the call range is set, so the query is refused with a prompt and
        // builds nothing.
        f.callFrom = QDate(2026, 3, 1);
        prompt.expect("回访日期段不能为空!");
        QVERIFY(!AftercareRules::returnCallQuery(f, sql, params));

        // Each case starts from the whole month as the call range and changes only what its lambda
        // sets.
        struct Case { std::function<void(AftercareRules::ReturnCallFilter&)> set; QStringList found; };
        const QList<Case> cases = {
            {[](auto&) {}, {"R1", "R2"}},                                     // both ends of the month
            {[](auto& f) { f.callTo = QDate(2026, 4, 1); }, {"R1", "R2", "R3"}},
            {[](auto& f) { f.callTo = QDate(2026, 4, 1); f.clientName = " 张 "; }, {"R1", "R3"}}, // trimmed, in part
            {[](auto& f) { f.callTo = QDate(2026, 4, 1); f.carNum = "888"; }, {"R2"}},
            {[](auto& f) { f.callTo = QDate(2026, 4, 1); f.repairFrom = QDate(2026, 3, 30); }, {"R3"}},
            {[](auto& f) { f.callTo = QDate(2026, 4, 1); f.repairTo = QDate(2026, 2, 27); }, {"R1"}},
        };
        // R2's repair date is null, so any repair-date bound excludes it, as the last two cases
        // show.
        for (const Case& c : cases) {
            AftercareRules::ReturnCallFilter g;
            g.callFrom = QDate(2026, 3, 1);
            g.callTo = QDate(2026, 3, 31);
            c.set(g);
            QVERIFY(AftercareRules::returnCallQuery(g, sql, params));
            QCOMPARE(ids(sql, params), c.found);
        }
    }

    void returnCallTakesARepairOrder()
    {
        TestAccountSet set;
        members();
        ScriptedPrompt prompt;
        // Builds the list table from the window definition alone, with no window shown.
        const ListWindowDef def = TfrmReturnCall::windowDef();
        RowSet rows;
        ListTable table(def, rows);
        table.load();
        // New return calls get an id starting with "HF" and today's server date.
        const int row = table.beginAdd();
        QVERIFY(row >= 0);
        QVERIFY(rows.value(row, "FBillID").toString().startsWith("HF"));
        QCOMPARE(rows.value(row, "FBillDate").toString(), DM->GetServerDate().left(10));

        TfrmReturnCallEdit dlg;
        dlg.bind(&table, row);
        auto* code = qobject_cast<QLineEdit*>(dlg.control("TxtClientCode"));
        auto* name = qobject_cast<QLineEdit*>(dlg.control("TxtClientName"));
        QVERIFY(!dlg.memberLocked());

        // The repair bill query is another window; without it the button says so.
        prompt.expect("维修单据查询窗口不可用，无法选择维修单！");
        // The repair-bill query window is not available here, so choosing a repair order only
        // prompts.
        dlg.chooseRepairOrder();

        // The repair date carries a time; the row keeps only its date part.
        const QVariantMap order = {{"FBillCode", "WX202603150001"}, {"FBillDate", QDateTime(QDate(2026, 3, 15), QTime(10, 5))},
                                   {"FClientCode", "A100"},          {"FClientName", "张三"},
                                   {"FCarNum", "粤B12345"},          {"FPhone", "0755-1"},
                                   {"FMobile", "13800000001"},       {"FAllMoney", 880.0}};
        // Taking the order fills the row's repair and member fields and locks the member fields
        // read-only.
        dlg.takeRepairOrder(order);
        QCOMPARE(rows.value(row, "FWXBillCode").toString(), QString("WX202603150001"));
        QCOMPARE(rows.value(row, "FWXBillDate").toString(), QString("2026-03-15"));
        QCOMPARE(rows.value(row, "FMobile").toString(), QString("13800000001"));
        QCOMPARE(name->text(), QString("张三"));
        QVERIFY(dlg.memberLocked());
        QVERIFY(code->isReadOnly() && name->isReadOnly());

        // Typing in the member fields and choosing a member are refused while it is set.
        prompt.expect("维修单号不为空，不允许修改会员信息！");
        // The key press is refused and the code stays unchanged.
        QTest::keyClick(code, Qt::Key_X);
        QCOMPARE(code->text(), QString("A100"));
        prompt.expect("维修单号不为空，不允许选择会员信息！");
        dlg.chooseMember();

        // Backspace in the number frees them.
        QTest::keyClick(dlg.control("TxtWXBillCode"), Qt::Key_Backspace);
        // Clearing the repair number also clears its date and unlocks the member fields, but keeps
        // the copied member values.
        QVERIFY(rows.value(row, "FWXBillCode").isNull());
        QVERIFY(rows.value(row, "FWXBillDate").isNull());
        QVERIFY(!dlg.memberLocked());
        QVERIFY(!name->isReadOnly());
        QCOMPARE(rows.value(row, "FClientName").toString(), QString("张三"));

        // Accepting: call date, caller, owner's name, in this order.
        dlg.takeRepairOrder(order);
        // Each check is failed in turn: every refused done keeps the row in Insert, then its fix
        // lets the next check run.
        rows.setValue(row, "FBillDate", QVariant());
        rows.setValue(row, "FClientName", QVariant());
        const QStringList messages = {"回访日期不能为空！", "回访人不能为空！", "车主姓名不能为空！"};
        const QList<std::function<void()>> fixes = {
            [&] { rows.setValue(row, "FBillDate", "2026-03-18"); },
            [&] { rows.setValue(row, "FUserName", "小王"); },
            [&] { rows.setValue(row, "FClientName", "张三"); },
        };
        for (int i = 0; i < messages.size(); ++i) {
            prompt.expect(messages.at(i));
            dlg.done(mrYes);
            QCOMPARE(rows.state(), RowSet::Insert);
            fixes.at(i)();
        }
        // With all three fixed the row is saved and the set returns to Browse.
        dlg.done(mrYes);
        QCOMPARE(rows.state(), RowSet::Browse);
        QCOMPARE(DM->QueryValue("select FWXBillCode from WX_ReturnCall where FClientCode='A100'"),
                 QString("WX202603150001"));
        QVERIFY(prompt.allAnswered());
    }

    void registrationWritesTheFilledDates()
    {
        TestAccountSet set;
        members();
        ScriptedPrompt prompt;
        const ListWindowDef def = TfrmSafeRegist::windowDef();
        RowSet rows;
        ListTable table(def, rows);
        table.load();

        // Saving without a member is refused first, and the row stays in Insert.
        int row = table.beginAdd();
        TfrmSafeRegistEdit dlg;
        dlg.bind(&table, row);
        prompt.expect("请选择客户名称!");
        dlg.done(mrYes);
        QCOMPARE(rows.state(), RowSet::Insert);

        // The card number finds the member and copies the car values (the dates too).
        prompt.expect("会员不存在，请重新查询！");
        // An unknown card number returns false with a prompt; a known one binds the member and
        // copies its car values and dates.
        QVERIFY(!dlg.enterCardNumber("NOPE"));
        QVERIFY(dlg.enterCardNumber("A100"));
        QCOMPARE(rows.value(row, "FClientID").toString(), QString("c1"));
        QCOMPARE(qobject_cast<QLineEdit*>(dlg.control("cxClientName"))->text(), QString("张三"));
        QCOMPARE(rows.value(row, "FCarModel").toString(), QString("卡罗拉"));
        QCOMPARE(rows.value(row, "FNSDate").toString(), QString("2026-05-01"));
        // Only the commercial insurance is renewed: only FBizDate changes on the member.
        rows.setValue(row, "FNSDate", QVariant());
        rows.setValue(row, "FBizDate", "2027-03-15");
        rows.setValue(row, "FBizMoney", 3200.0);
        dlg.done(mrYes);
        QCOMPARE(rows.state(), RowSet::Browse);
        QCOMPARE(day("FBizDate", "c1"), QString("2027-03-15"));
        QCOMPARE(day("FNSDate", "c1"), QString("2026-05-01"));
        // Only dates set on the registration reach the member. A cleared date leaves the member's
        // value, and FBXDate stays empty.
        QVERIFY(DM->QueryValue("select FBXDate from Bs_ClientInfo where FClientID='c1'").isEmpty());

        // Editing: the typed values stay unless the member changes.
        QVERIFY(table.beginEdit(0));
        TfrmSafeRegistEdit edit;
        edit.bind(&table, 0);
        edit.show();
        rows.setValue(0, "FCarModel", "卡罗拉双擎");
        // Choosing the same member again keeps the typed car model.
        edit.memberChosen();
        QCOMPARE(rows.value(0, "FCarModel").toString(), QString("卡罗拉双擎"));
        // A different member overwrites the car values and clears the dates copied from the old
        // member; c2 has no business date.
        rows.setValue(0, "FClientID", "c2");
        edit.memberChosen();
        QCOMPARE(rows.value(0, "FCarNum").toString(), QString("粤B88888"));
        QVERIFY(rows.value(0, "FBizDate").isNull());
        table.cancel();

        // A registration that cannot be stored changes no member date and says so.
        row = table.beginAdd();
        rows.setValue(row, "FBillID", rows.value(0, "FBillID")); // a key already taken
        rows.setValue(row, "FClientID", "c2");
        rows.setValue(row, "FBXDate", "2027-01-01");
        prompt.expectStart("保险登记保存失败，会员资料未修改！");
        // The duplicate key makes the insert fail, so no member date is written and the row stays
        // in Insert.
        QVERIFY(!AftercareRules::saveRegistration(rows));
        QVERIFY(DM->QueryValue("select FBXDate from Bs_ClientInfo where FClientID='c2'").isEmpty());
        QCOMPARE(rows.state(), RowSet::Insert);
        table.cancel();
    }

    void registrationFilterByMemberAndDay()
    {
        TestAccountSet set;
        members();
        const QString ins = "INSERT INTO Bs_SafeRegistMain(FBillID,FBillDate,FClientID,FCarNum,FCarBrand,FCarModel,FPhone,"
                            "FMobile,FNSDate,FBizDate) VALUES(?,?,?,?,?,?,?,?,?,?)";
        DM->ExecSQL(ins, {"1", "2026-03-01", "c1", "粤B12345", "丰田", "卡罗拉", "0755-1", "13800000001", "2026-05-01", "2027-01-01"});
        DM->ExecSQL(ins, {"2", "2026-03-02", "c1", "粤B12345", "丰田", "卡罗拉", "0755-1", "13800000001", "2025-05-01", "2026-01-01"});
        DM->ExecSQL(ins, {"3", "2026-03-03", "c2", "粤B88888", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), "2027-01-01"});

        // Each filter is run and compared in order: empty, by member, by business date, by member
        // plus both dates, and by part of the plate.
        struct Case { AftercareRules::SafeFilter f; QStringList found; };
        AftercareRules::SafeFilter member;
        member.clientID = "c1";
        AftercareRules::SafeFilter byDay;
        byDay.biz = QDate(2027, 1, 1);
        AftercareRules::SafeFilter both = member;
        both.ns = QDate(2026, 5, 1);
        both.biz = QDate(2027, 1, 1);
        AftercareRules::SafeFilter plate;
        plate.carNum = "888";
        // The member-plus-dates filter keeps only bill 1, since bill 2 has older dates for the
        // same member.
        const QList<Case> cases = {{{}, {"1", "2", "3"}}, {member, {"1", "2"}}, {byDay, {"1", "3"}}, {both, {"1"}}, {plate, {"3"}}};
        for (const Case& c : cases) {
            QString sql;
            Params params;
            AftercareRules::safeQuery(c.f, sql, params);
            QCOMPARE(ids(sql, params), c.found);
        }
        // The member's current record fills the filters: "查询" then finds its matching registration.
        TfrmSafeRegist w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The member's current record fills the name, plate and date filters.
        w.setMember("c1");
        QCOMPARE(w.cxClientName->text(), QString("张三"));
        QCOMPARE(w.TxtCarNum->text(), QString("粤B12345"));
        QCOMPARE(w.TxtNSDate->text(), QString("2026-05-01"));
        // The member's current inspection date matches only bill 1, so the query returns that row
        // alone.
        w.query();
        QCOMPARE(w.qryMain->rowCount(), 1);
        QCOMPARE(w.qryMain->value(0, "FBillID").toString(), QString("1"));
    }
};

QTEST_MAIN(TestAftercare)
#include "tst_aftercare.moc"
