// Member rules without windows: the dialog's closing checks and locks, card passwords,
// card exchange, saving a member, and the balance and points the database keeps.
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "database/AccountSet.h"
#include "database/DemoData.h"
#include "database/Effects.h"
#include "frameworks/grid/RowSet.h"
#include "members/MemberRules.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QtTest>

namespace {

void addMember(const QString& id, const QString& code, const QString& extraCols = {}, const Params& extraVals = {})
{
    Params vals = {id, code, QStringLiteral("会员") + id};
    vals << extraVals;
    DM->AdoConn().exec(QStringLiteral("Insert Into Bs_ClientInfo(FClientID,FClientCode,FClientName,FTypeID%1) Values(?,?,?,'1'%2)")
                           .arg(extraCols.isEmpty() ? QString() : ',' + extraCols,
                                QString(",?").repeated(int(extraVals.size()))),
                       vals);
}

QString value(const QString& column, const QString& id)
{
    return DM->QueryValue(QStringLiteral("Select %1 From Bs_ClientInfo Where FClientID=?").arg(column), {id});
}

// The member list's rows, one of them put into insert or edit state by the caller.
struct MemberRows {
    RowSet rows;
    MemberRows()
    {
        rows.setSql(QStringLiteral("Select %1 From Bs_ClientInfo Order By FClientID").arg(Members::listColumns().join(',')));
        rows.setUpdateTable(QStringLiteral("Bs_ClientInfo"), QStringLiteral("FClientID"));
        rows.open();
    }
    int add(const QString& id, const QString& code, double firstMoney, int firstMark)
    {
        const int r = rows.append();
        rows.setValue(r, "FClientID", id);
        rows.setValue(r, "FClientCode", code);
        rows.setValue(r, "FClientName", QStringLiteral("张三"));
        rows.setValue(r, "FTypeID", "1");
        rows.setValue(r, "FFirstMoney", firstMoney);
        rows.setValue(r, "FFirstMark", firstMark);
        return r;
    }
    int find(const QString& id)
    {
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, "FClientID").toString() == id) return r;
        return -1;
    }
};

// A movement of the balance as the bills of later kinds make it: a table of top-ups.
Effect topUp()
{
    Effect e;
    e.name = QStringLiteral("tTopUp");
    e.source = QStringLiteral("T_TopUp");
    e.target = QStringLiteral("Bs_ClientInfo");
    e.keys = {{"FClientID", "S.FClientID"}};
    e.targetColumn = QStringLiteral("FCardMoney");
    e.value = QStringLiteral("S.FMoney");
    return e;
}

} // namespace

class TestMemberRules : public QObject {
    Q_OBJECT
private slots:
    void init() { qInfo("backend: %s", qPrintable(TestAccountSet::backendName())); }

    // The five checks run in order; the first failing one speaks. Card numbers are text:
    // "000123" and "123" are different cards.
    void closingChecks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("pass1");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("all wrong: card number first") << "9" << " " << "" << "" << "a" << "b" << "会员卡号不能为空!" << "TxtClientCode";
        QTest::newRow("name") << "9" << "C9" << "  " << "" << "a" << "b" << "车主姓名不能为空!" << "TxtClientName";
        QTest::newRow("level") << "9" << "C9" << "李四" << "" << "a" << "b" << "请选择会员等级!" << "TxtType";
        QTest::newRow("confirmation") << "9" << "C9" << "李四" << "1" << "Abc" << "abc"
                                      << "确认密码与会员密码不一致，请重新输入!" << "TxtPass1";
        QTest::newRow("duplicate") << "9" << "000123" << "李四" << "1" << "" << "" << "会员卡号已存在!" << "";
        QTest::newRow("duplicate, blanks around") << "9" << " 000123 " << "李四" << "1" << "x" << "x" << "会员卡号已存在!" << "";
        QTest::newRow("walk-in's card") << "9" << "0000" << "李四" << "1" << "" << "" << "会员卡号已存在!" << "";
        QTest::newRow("text key 123 is free") << "9" << "123" << "李四" << "1" << "" << "" << "" << "";
        QTest::newRow("own number kept") << "5" << "000123" << "李四" << "1" << "" << "" << "" << "";
    }
    void closingChecks()
    {
        QFETCH(QString, id);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, level);
        QFETCH(QString, pass);
        QFETCH(QString, pass1);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestAccountSet set;
        addMember("5", "000123");
        const Members::Refusal r = Members::closingCheck({id, code, name, level, pass, pass1});
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
    }

    // Which controls a member's dialog locks, in the order the rules add them.
    void locks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("stockAudited");
        // level autoUpgrade cardNumber name points openingBalance expiry expiryDate
        QTest::addColumn<QString>("locked");
        QTest::newRow("plain member") << "5" << false << "00000001";
        QTest::newRow("expiring card") << "6" << false << "00000000";
        QTest::newRow("paid amount") << "7" << false << "00000101";
        QTest::newRow("introduced another member") << "8" << false << "00101101";
        QTest::newRow("initial stock in force") << "5" << true << "00001101";
        QTest::newRow("walk-in member") << "0" << false << "11111111";
        QTest::newRow("new member") << "77" << false << "00000001";
    }
    void locks()
    {
        QFETCH(QString, id);
        QFETCH(bool, stockAudited);
        QFETCH(QString, locked);
        TestAccountSet set;
        addMember("5", "C5");
        addMember("6", "C6", "FIsPass", {1});
        addMember("7", "C7");
        DM->AdoConn().exec("Update Bs_ClientInfo Set FPayMoney=20 Where FClientID='7'");
        addMember("8", "C8");
        addMember("9", "C9", "FInClientID", {"8"});
        DM->StockInitAudited = stockAudited;
        const double paid = value("FPayMoney", id).toDouble();
        const Members::Locks l = Members::locksFor(id, paid, value("FIsPass", id) == "1");
        QString got;
        for (bool b : {l.level, l.autoUpgrade, l.cardNumber, l.name, l.points, l.openingBalance, l.expiry, l.expiryDate})
            got += b ? '1' : '0';
        QCOMPARE(got, locked);
    }

    // The stored value is an argon2id hash; the check is exact and case-sensitive; an empty
    // text removes the password; a card without one matches only the empty text.
    void passwords()
    {
        TestAccountSet set;
        addMember("5", "C5");
        QVERIFY(!Members::hasPassword("5"));
        QVERIFY(Members::verifyPassword("5", ""));
        QVERIFY(!Members::verifyPassword("5", "x"));

        Members::writePassword("5", "Secret1");
        const QString stored = value("FPassWork", "5");
        QVERIFY(stored.startsWith("$argon2id$"));
        QVERIFY(!stored.contains("Secret1"));
        QVERIFY(Members::hasPassword("5"));
        QVERIFY(Members::verifyPassword("5", "Secret1"));
        for (const char* wrong : {"secret1", "SECRET1", "Secret1 ", " Secret1", "Secret", ""})
            QVERIFY2(!Members::verifyPassword("5", QString::fromLatin1(wrong)), wrong);

        Members::writePassword("5", "");
        QVERIFY(!Members::hasPassword("5"));
        QCOMPARE(value("FPassWork", "5"), QString());

        using PE = Members::PasswordEdit;
        QCOMPARE(Members::passwordEdit("", "", false).change, PE::Keep);
        QCOMPARE(Members::passwordEdit("a", "a", false).change, PE::Set);
        QCOMPARE(Members::passwordEdit("a", "a", false).text, QStringLiteral("a"));
        QCOMPARE(Members::passwordEdit("", "", true).change, PE::Clear);
    }

    // Each refused exchange changes nothing.
    void exchangeRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("oldPass");
        QTest::addColumn<QString>("newPass");
        QTest::addColumn<QString>("pass1");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty number") << "5" << "  " << "pw" << "" << "" << "新会员卡号不能为空！" << "TxtNewClientCode";
        QTest::newRow("another's number") << "5" << "000123" << "pw" << "" << "" << "新会员卡号已存在，请重新输入！"
                                          << "TxtNewClientCode";
        QTest::newRow("own number") << "5" << "C5" << "pw" << "" << "" << "新会员卡号已存在，请重新输入！" << "TxtNewClientCode";
        QTest::newRow("old password, case") << "5" << "N1" << "PW" << "" << "" << "旧密码不正确，请重新输入！" << "TxtOldPass";
        QTest::newRow("old password, empty") << "5" << "N1" << "" << "" << "" << "旧密码不正确，请重新输入！" << "TxtOldPass";
        QTest::newRow("old password on a card without one") << "6" << "N1" << "x" << "" << "" << "旧密码不正确，请重新输入！"
                                                            << "TxtOldPass";
        QTest::newRow("confirmation") << "5" << "N1" << "pw" << "new" << "New" << "新卡密码与确认密码不一致，请重新输入！"
                                      << "TxtPass1";
        QTest::newRow("disabled card") << "7" << "N1" << "" << "" << "" << "该会员卡已禁用，不允许换卡！" << "";
        QTest::newRow("walk-in member") << "0" << "N1" << "" << "" << "" << "系统内置会员，不允许换卡！" << "";
    }
    void exchangeRefused()
    {
        QFETCH(QString, id);
        QFETCH(QString, newCode);
        QFETCH(QString, oldPass);
        QFETCH(QString, newPass);
        QFETCH(QString, pass1);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestAccountSet set;
        addMember("5", "C5");
        Members::writePassword("5", "pw");
        addMember("6", "000123");
        addMember("7", "C7", "FEnable", {1});
        const QString before = DM->OpenSQL("Select FClientCode,FOldClientCode,FPassWork From Bs_ClientInfo Where FClientID=?", {id})
                                   .first()
                                   .value(2)
                                   .toString();
        const Members::Refusal r = Members::exchangeCard({id, newCode, oldPass, newPass, pass1});
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        QCOMPARE(value("FOldClientCode", id), QString());
        QCOMPARE(value("FPassWork", id), before);
        QCOMPARE(DM->QueryValue("Select Count(*) From Bs_ClientInfo Where FClientCode='N1'"), QStringLiteral("0"));
    }

    // The new number replaces the old, which is kept; the new password is stored hashed; an
    // empty new password leaves the card without one.
    void exchangeDone()
    {
        TestAccountSet set;
        addMember("5", "C5");
        Members::writePassword("5", "pw");
        addMember("6", "C6");

        QVERIFY(!Members::exchangeCard({"5", " N5 ", "pw", "Neu-2", "Neu-2"}).refused());
        QCOMPARE(value("FClientCode", "5"), QStringLiteral("N5"));
        QCOMPARE(value("FOldClientCode", "5"), QStringLiteral("C5"));
        QVERIFY(!value("FPassWork", "5").contains("Neu-2"));
        QVERIFY(Members::verifyPassword("5", "Neu-2"));
        QVERIFY(!Members::verifyPassword("5", "pw"));

        // A second exchange keeps only the card just given up.
        QVERIFY(!Members::exchangeCard({"5", "M5", "Neu-2", "", ""}).refused());
        QCOMPARE(value("FOldClientCode", "5"), QStringLiteral("N5"));
        QVERIFY(!Members::hasPassword("5"));

        // No password before, none typed: the empty old password matches.
        QVERIFY(!Members::exchangeCard({"6", "N6", "", "", ""}).refused());
        QCOMPARE(value("FClientCode", "6"), QStringLiteral("N6"));
        QVERIFY(!Members::hasPassword("6"));
    }

    // Saving the dialog's row: a new member with a password, an edit keeping it, an edit
    // removing it; a card number taken meanwhile is refused by the database and the row
    // stays unsaved.
    void saveRowAndPassword()
    {
        TestAccountSet set;
        ScriptedPrompt prompt;
        MemberRows m;
        int r = m.add("20", "C20", 0, 0);
        QVERIFY(!Members::save(m.rows, Members::passwordEdit("Pw", "Pw", false)).refused());
        QVERIFY(Members::verifyPassword("20", "Pw"));

        m.rows.edit(m.find("20"));
        m.rows.setValue(m.find("20"), "FPhone", "020-1");
        QVERIFY(!Members::save(m.rows, Members::passwordEdit("", "", false)).refused());
        QCOMPARE(value("FPhone", "20"), QStringLiteral("020-1"));
        QVERIFY(Members::verifyPassword("20", "Pw"));

        m.rows.edit(m.find("20"));
        QVERIFY(!Members::save(m.rows, Members::passwordEdit("", "", true)).refused());
        QVERIFY(!Members::hasPassword("20"));

        // Another workstation gave "C21" away after the dialog's check.
        r = m.add("21", "C21", 0, 0);
        addMember("22", "C21");
        const Members::Refusal refused = Members::save(m.rows, Members::passwordEdit("x", "x", false));
        QCOMPARE(refused.message, QStringLiteral("会员卡号已存在!"));
        QCOMPARE(m.rows.state(), RowSet::Insert);
        QCOMPARE(m.rows.editRow(), r);
        QCOMPARE(DM->QueryValue("Select Count(*) From Bs_ClientInfo Where FClientID='21'"), QStringLiteral("0"));
        QVERIFY(prompt.shown.isEmpty());
    }

    // The balance is the opening balance plus every movement; changing the opening balance
    // moves it by the difference only, so no top-up is lost. Points likewise. A rebuild
    // agrees at every step and repairs a damaged value.
    void openingValuesKeepMovements()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("Create Table T_TopUp (FID INTEGER PRIMARY KEY, FClientID VARCHAR(20), FMoney DOUBLE PRECISION)");
        QList<Effect> effects = Effects::all();
        effects << topUp();
        Effects::installTriggers(db, effects);
        auto agree = [&] {
            const QStringList d = Effects::differences(db, effects);
            QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));
        };

        MemberRows m;
        m.add("30", "C30", 500, 120);
        QVERIFY(!Members::save(m.rows, {}).refused());
        QCOMPARE(value("FCardMoney", "30").toDouble(), 500.0);
        QCOMPARE(value("FAllMark", "30").toInt(), 120);
        agree();

        db.exec("Insert Into T_TopUp(FID,FClientID,FMoney) Values(1,'30',200)");
        QCOMPARE(value("FCardMoney", "30").toDouble(), 700.0);

        const int r = m.find("30");
        m.rows.edit(r);
        m.rows.setValue(r, "FFirstMoney", 600);
        m.rows.setValue(r, "FFirstMark", 100);
        QVERIFY(!Members::save(m.rows, {}).refused());
        QCOMPARE(value("FCardMoney", "30").toDouble(), 800.0);
        QCOMPARE(value("FAllMark", "30").toInt(), 100);
        agree();

        db.exec("Update Bs_ClientInfo Set FCardMoney=1, FAllMark=2 Where FClientID='30'");
        QCOMPARE(Effects::differences(db, effects).size(), 2);
        Effects::rebuild(db, effects);
        QCOMPARE(value("FCardMoney", "30").toDouble(), 800.0);
        QCOMPARE(value("FAllMark", "30").toInt(), 100);
        agree();

        // Deleting the member leaves nothing behind to disagree.
        db.exec("Delete From T_TopUp");
        db.exec("Delete From Bs_ClientInfo Where FClientID='30'");
        agree();
    }

    // The demo shop's members come with opening balances and points that the database's
    // own values agree with.
    void demoShopAgrees()
    {
        TestAccountSet set;
        DemoData::fill(set.db(), "demo-pw");
        QVERIFY(set.db().scalar("Select Count(*) From Bs_ClientInfo Where FFirstMoney>0").toInt() > 10);
        QVERIFY(set.db().scalar("Select Count(*) From Bs_ClientInfo Where FPassWork<>''").toInt() > 10);
        QCOMPARE(set.db().scalar("Select Sum(FCardMoney)-Sum(FFirstMoney) From Bs_ClientInfo").toDouble(), 0.0);
        const QStringList problems = AccountSet::check(set.db());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The walk-in member cannot be deleted; others pass to the reference check.
    void walkInCannotBeDeleted()
    {
        TestAccountSet set;
        QCOMPARE(Members::deleteCheck(Members::kWalkInID).message, QStringLiteral("系统内置会员，不允许删除！"));
        QVERIFY(!Members::deleteCheck("5").refused());
        QCOMPARE(value("FClientCode", "0"), QStringLiteral("0000"));
    }

    // Windows never see the password hash or write the kept values.
    void listColumnsLeaveOutHashAndKeptValues()
    {
        const QStringList cols = Members::listColumns();
        QVERIFY(!cols.contains("FPassWork"));
        for (const QString& k : Effects::keptColumns("Bs_ClientInfo")) QVERIFY(!cols.contains(k));
        QVERIFY(cols.contains("FFirstMoney") && cols.contains("FFirstMark") && cols.contains("FSafeKind"));
        TestAccountSet set;
        QCOMPARE(DM->lookup("qryClientInfo").fieldIndex("FPassWork"), -1);
    }
};

QTEST_MAIN(TestMemberRules)
#include "tst_memberrules.moc"
