/*
 * Tests the company settings: the order in which SystemSettings::check reports problems, the store
 * and load round trip, and the decimal places kept in Sys_DigSet. check is driven by a table of
 * edits applied to a valid company, each paired with the expected message, settings page and
 * field. A ScriptedPrompt answers the message. The later tests each build a TestAccountSet, store
 * through SystemSettings and read back through load, DM->LoadCompany or DecimalPlaces::load.
 */
#include "admin/SystemSettings.h"
#include "core/DataModule.h"
#include "database/DecimalPlaces.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>
#include <functional>

using SettingsEdit = std::function<void(SystemSettings::Company&)>;
// Registers the edit function type so QTest can carry it in a data column.
Q_DECLARE_METATYPE(SettingsEdit)

// The company settings: checks in order, storing, and the decimal places that follow them.
class TestSystemSettings : public QObject {
    Q_OBJECT

    static SystemSettings::Company valid()
    {
        // A company that passes every check, so any failure comes only from the row's edit.
        SystemSettings::Company c;
        c.companyName = "澄序汽修";
        c.moneyMark = "10";
        // All six reminder day fields get a value, since each empty one fails its own check.
        c.year = c.safeTy = c.biz = c.boat = c.foster = c.backCall = "3";
        c.sendTime = "09:30:00";
        return c;
    }

private slots:
    void checksInOrder_data()
    {
        using Edit = SettingsEdit;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        // Each row breaks everything from its own check onwards: the earliest must win.
        QTest::newRow("company") << Edit([](auto& c) { c.companyName = " "; c.moneyMark = "-1"; c.year.clear(); })
                                 << "公司名称不能为空!" << 0 << "FCompanyName";
        QTest::newRow("points") << Edit([](auto& c) { c.moneyMark = "-1"; c.year.clear(); })
                                << "积分设置，消费金额不能小于零！" << 1 << "FMoneyMark";
        QTest::newRow("year") << Edit([](auto& c) { c.year.clear(); c.backCall.clear(); })
                              << "车辆年季审提前提醒天数不能为空！" << 2 << "FYear";
        QTest::newRow("safety") << Edit([](auto& c) { c.safeTy.clear(); c.biz.clear(); })
                                << "交强险到期提前提醒天数不能为空！" << 2 << "FSafeTy";
        QTest::newRow("business") << Edit([](auto& c) { c.biz.clear(); c.boat.clear(); })
                                  << "商业险到期提前提醒天数不能为空！" << 2 << "FBiz";
        QTest::newRow("boat") << Edit([](auto& c) { c.boat.clear(); c.foster.clear(); })
                              << "车船税到期提前提醒天数不能为空！" << 2 << "FBoat";
        QTest::newRow("service") << Edit([](auto& c) { c.foster.clear(); c.backCall.clear(); })
                                 << "保养项目到期提前提醒天数不能为空！" << 2 << "FFoster";
        QTest::newRow("return call") << Edit([](auto& c) { c.backCall.clear(); c.send = true; c.sendTime.clear(); })
                                     << "回访天数不能为空！" << 2 << "FBackCall";
        // An empty send time fails only while sending is on, and it is reported on page 3.
        QTest::newRow("send time") << Edit([](auto& c) { c.send = true; c.sendTime.clear(); })
                                   << "定时发送时间不能为空！" << 3 << "FSendTime";
        // With sending off an empty time is accepted: no message, page -1 and an empty field mean
        // success.
        QTest::newRow("send time off") << Edit([](auto& c) { c.send = false; c.sendTime.clear(); }) << "" << -1 << "";
        // A time is also checked for range, and hour 25 is refused.
        QTest::newRow("bad time") << Edit([](auto& c) { c.sendTime = "25:00:00"; })
                                  << "定时发送时间格式应为 时:分:秒，如 09:30:00！" << 3 << "FSendTime";
    }
    void checksInOrder()
    {
        using Edit = SettingsEdit;
        QFETCH(Edit, edit);
        QFETCH(QString, message);
        QFETCH(int, page);
        QFETCH(QString, field);
        SystemSettings::Company c = valid();
        edit(c);
        ScriptedPrompt prompt;
        // Only failing rows expect a message. allAnswered then confirms the expected prompt was
        // shown.
        if (!message.isEmpty()) prompt.expect(message);
        const SystemSettings::Failure f = SystemSettings::check(c);
        QCOMPARE(f.page, page);
        QCOMPARE(f.field, field);
        QVERIFY(prompt.allAnswered());
    }

    void storeAndLoadBack()
    {
        TestAccountSet set;
        // Starting from the stored row writes the untouched fields back as they were.
        SystemSettings::Company c = SystemSettings::load(set.db());
        c.companyName = "城东汽车服务中心";
        c.isStock = true;
        c.moneyMark = "20";
        c.moneyDig = 3;
        c.year = "7";
        c.send = true;
        c.sendTime = "08:00:00";
        c.com = "ttyUSB0";
        // The message template is compared verbatim after the round trip.
        c.texts[6] = "尊敬的$，您的爱车#该洗车了。@*";
        SystemSettings::store(set.db(), c);
        // store keeps a single company row.
        QCOMPARE(set.db().scalar("SELECT COUNT(*) FROM Sys_Company").toInt(), 1);
        const SystemSettings::Company back = SystemSettings::load(set.db());
        QCOMPARE(back.companyName, c.companyName);
        QCOMPARE(back.moneyDig, 3);
        QCOMPARE(back.year, QString("7"));
        QCOMPARE(back.com, QString("ttyUSB0"));
        QCOMPARE(back.texts[6], c.texts[6]);
        // After the reload, isStock appears as DM->AllowNegativeStock and moneyMark as
        // DM->MoneyMark.
        DM->LoadCompany();
        QVERIFY(DM->AllowNegativeStock);
        QCOMPARE(DM->MoneyMark.toDouble(), 20.0);
    }

    void decimalPlacesRoundWithoutChangingStoredValues()
    {
        TestAccountSet set;
        Database& db = set.db();
        // Every quantity, price and amount column of the bills is listed.
        QCOMPARE(db.scalar("SELECT FType FROM Sys_DigSet WHERE FTableName='S_SellList' AND FFieldName='FAmount'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT FType FROM Sys_DigSet WHERE FTableName='S_SellList' AND FFieldName='FPrice'").toInt(), 2);
        QCOMPARE(db.scalar("SELECT FType FROM Sys_DigSet WHERE FTableName='S_SellList' AND FFieldName='FAllMoney'").toInt(), 3);
        QCOMPARE(db.scalar("SELECT FType FROM Sys_DigSet WHERE FTableName='S_SellList' AND FFieldName='FDiscount'").toInt(), 4);

        db.exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('99','个')");
        SystemSettings::Company c = SystemSettings::load(db);
        c.amountDig = 0;
        c.priceDig = 4;
        c.moneyDig = 3;
        SystemSettings::store(db, c);
        const DecimalPlaces d = DecimalPlaces::load(db);
        QCOMPARE(d.places("S_SellList", "FAmount"), 0);
        // Table and field names match regardless of case.
        QCOMPARE(d.places("s_selllist", "fprice"), 4);
        QCOMPARE(d.places("S_SellList", "FAllMoney"), 3);
        QCOMPARE(d.places("S_SellList", "FDiscount"), 2);
        // -1 marks a field with no setting, and round returns such a value unchanged.
        QCOMPARE(d.places("S_SellList", "FRemark"), -1);
        // Rounding goes half away from zero on both signs: 2.6755 becomes 2.676 and -2.6755
        // becomes -2.676.
        QCOMPARE(d.round("S_SellList", "FAllMoney", 2.6755), 2.676);
        QCOMPARE(d.round("S_SellList", "FAllMoney", -2.6755), -2.676);
        // At zero places 2.5 rounds up to 3.
        QCOMPARE(d.round("S_SellList", "FAmount", 2.5), 3.0);
        QCOMPARE(DecimalPlaces::roundTo(2.675, 2), 2.68); // 2.675 is 2.67499999… in binary
        QCOMPARE(d.round("S_SellList", "FRemark", 1.23456789), 1.23456789);
        // text pads to the field's places, so 12.5 at four places is 12.5000.
        QCOMPARE(d.text("S_SellList", "FPrice", 12.5), QString("12.5000"));

        // The settings change no column and no stored value.
        db.exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FBuyPrice) VALUES('g1','G1','机油',1.23456789)");
        c.priceDig = 1;
        SystemSettings::store(db, c);
        // Lowering the price places to 1 leaves the stored 1.23456789 untouched; only its text
        // becomes 1.2.
        QCOMPARE(db.scalar("SELECT FBuyPrice FROM Bs_GoodsInfo WHERE FGoodsID='g1'").toDouble(), 1.23456789);
        QCOMPARE(DecimalPlaces::load(db).text("Bs_GoodsInfo", "FBuyPrice", 1.23456789), QString("1.2"));
    }
};

QTEST_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
