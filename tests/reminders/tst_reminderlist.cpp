/*
 * Checks the reminder queries sp_Sys_Hint and sp_Sys_QryHint and the Reminders::like matcher
 * against a small shop written straight into the tables. The helpers insert members, repair orders
 * with at most one item, and events; shop() sets the company leads and seeds, for each kind, a
 * case just inside and one just outside its lead. keys() turns result rows into sorted "kind code
 * day" strings, so whole results compare as lists regardless of the order the queries return them
 * in. Every test builds its own account set, so no rows carry over between tests.
 */
#include "database/Reminders.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

// Which reminders are due against a fixed today, kind by kind around their lead times, and
// the filters of the reminder windows. Leads: inspection 10, compulsory 5, commercial 7,
// vehicle tax 3, maintenance 4, return call 2 days.
class TestReminderList : public QObject {
    Q_OBJECT

    static void member(Database& db, const QString& code, const QString& name, const QString& column = {},
                       const QString& day = {})
    {
        // Ids, car numbers, mobiles and phones all derive from the code, so every member shares
        // the "粤B", "139" and "0755-" prefixes that the filter test searches on.
        db.exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName,FCarNum,FMobile,FPhone) VALUES(?,?,?,?,?,?)",
                {"C" + code, code, name, "粤B" + code, "139" + code, "0755-" + code});
        if (!column.isEmpty()) db.exec(QString("UPDATE Bs_ClientInfo SET %1=? WHERE FClientCode=?").arg(column), {day, code});
    }
    static void job(Database& db, const QString& id, const QString& client, const QString& car, const QString& out,
                    const QString& goods)
    {
        // The bill, arrival and leaving days are all set to the leaving day, from which return
        // calls and maintenance are counted.
        db.exec("INSERT INTO WX_ServiceMain(FBillID,FBillCode,FBillDate,FClientID,FCarNum,FInDate,FOutDate) VALUES(?,?,?,?,?,?,?)",
                {id, id, out, "C" + client, car, out, out});
        // One item of quantity 1 at 50, only when goods are given.
        if (!goods.isEmpty())
            db.exec("INSERT INTO WX_ServiceItem(FBillID,FListID,FGoodsID,FAmount,FPrice,FAllMoney) VALUES(?,1,?,1,50,50)",
                    {id, goods});
    }
    static void event(Database& db, const QString& id, const QString& client, const QString& entered, const QString& hint)
    {
        db.exec("INSERT INTO S_Event(FBillID,FBillCode,FBillDate,FClientID,FHintDate,FUserName,FRemark) VALUES(?,?,?,?,?,?,?)",
                {id, id, entered, "C" + client, hint, "张三", "提醒" + id});
    }

    // "kind code day" of every row.
    static QStringList keys(const QList<Reminders::Row>& rows)
    {
        QStringList k;
        for (const Reminders::Row& r : rows) k << QString("%1 %2 %3").arg(r.type, r.clientCode, r.date.toString(Qt::ISODate));
        k.sort();
        return k;
    }

    static void shop(Database& db)
    {
        db.exec("UPDATE Sys_Company SET FYear=10, FSafeTy=5, FBiz=7, FBoat=3, FFoster=4, FBackCall=2");
        // Validity dates in the member record; today is 2026-12-30.
        member(db, "101", "年审今天", "FNSDate", "2026-12-30");
        // 2027-01-09 is exactly ten days ahead, the inspection lead, so it is due; 103 at eleven
        // days is not, and 104's passed day is left out of the due list.
        member(db, "102", "年审十天后", "FNSDate", "2027-01-09");
        member(db, "103", "年审十一天后", "FNSDate", "2027-01-10");
        member(db, "104", "年审已过", "FNSDate", "2026-12-29");
        // Five days ahead is due on the compulsory lead of 5; member 112 at six days is not.
        member(db, "111", "交强险五天", "FBXDate", "2027-01-04");
        member(db, "112", "交强险六天", "FBXDate", "2027-01-05");
        member(db, "121", "商业险七天", "FBizDate", "2027-01-06");
        // Three days ahead is due on the vehicle-tax lead of 3; member 132 at four days is not.
        member(db, "131", "车船三天", "FCCDate", "2027-01-02");
        member(db, "132", "车船四天", "FCCDate", "2027-01-03");
        // Birthdays, three days ahead, across the year end and on 29 February.
        member(db, "141", "生日跨年", "FSRDate", "1990-01-02");
        // The next birthday is 2027-01-03, four days ahead, so it is not due, while 141's
        // 2027-01-02 across the year end is.
        member(db, "142", "生日四天后", "FSRDate", "1985-01-03");
        member(db, "143", "生日今天", "FSRDate", "1980-12-30");
        member(db, "144", "闰日生日", "FSRDate", "1992-02-29");
        member(db, "145", "二月底生日", "FSRDate", "1993-02-28");
        // Events: listed from three days before their day until the day has passed.
        member(db, "151", "事件会员");
        // E1 falls today and E2 three days ahead, both due; E3 at four days and E4, passed
        // yesterday, are not.
        event(db, "E1", "151", "2026-12-01", "2026-12-30");
        event(db, "E2", "151", "2026-12-01", "2027-01-02");
        event(db, "E3", "151", "2026-12-01", "2027-01-03");
        event(db, "E4", "151", "2026-12-01", "2026-12-29");
        // Return calls two days after the car left, listed for three days more.
        for (const QString c : {"161", "162", "163", "164"}) member(db, c, "回访" + c);
        // With a two-day lead the call day is 2026-12-30, due today; W2's day 2026-12-27 is still
        // listed, W3's 2026-12-26 is past the three extra days, and W4's 2026-12-31 has not come.
        job(db, "W1", "161", "", "2026-12-28", {});
        job(db, "W2", "162", "", "2026-12-25", {});
        job(db, "W3", "163", "", "2026-12-24", {});
        job(db, "W4", "164", "", "2026-12-29", {});
        // Maintenance: the latest time per car and item counts; car washes are their own kind.
        db.exec("INSERT INTO Bs_GoodsInfo(FGoodsID,FGoodsCode,FGoodsName,FProperty,FIsFoster,FFoster) VALUES"
                "('G1','9001','更换机油',0,1,90),('G2','9002','精致洗车',0,1,30),('G3','9003','普通洗车',0,0,0)");
        member(db, "171", "保养会员");
        // With G1's 90 days, 2026-10-01 gives 2026-12-30 and M2's 2026-10-05 gives 2027-01-03,
        // four days ahead on the maintenance lead of 4; only the later one counts for the car.
        job(db, "M1", "171", "粤B171", "2026-10-01", "G1"); // would be due today, but a later change follows
        job(db, "M2", "171", "粤B171", "2026-10-05", "G1"); // due 2027-01-03
        job(db, "M3", "171", "粤B999", "2026-09-20", "G1"); // the second car: due 2026-12-19, passed
        // G2's 30 days from 2026-12-01 give 2026-12-31, listed as a wash reminder.
        job(db, "M4", "171", "粤B171", "2026-12-01", "G2"); // wash due 2026-12-31
        job(db, "M5", "171", "粤B171", "2026-12-01", "G3"); // no maintenance item
    }

private slots:
    void dueAroundTheLeadTimes()
    {
        TestAccountSet set(false);
        shop(set.db());
        const QStringList due = keys(sp_Sys_Hint(set.db(), {}, QDate(2026, 12, 30)));
        // Return calls of W1..W4 also fall due on their days: W4's day is tomorrow.
        const QStringList expected = {
            "事件提醒 151 2026-12-30", "事件提醒 151 2027-01-02", "交强险提醒 111 2027-01-04", "保养提醒 171 2027-01-03",
            "商业险提醒 121 2027-01-06", "回访提醒 161 2026-12-30", "回访提醒 162 2026-12-27", "年审提醒 101 2026-12-30",
            "年审提醒 102 2027-01-09", "洗车提醒 171 2026-12-31", "生日提醒 141 2027-01-02", "生日提醒 143 2026-12-30",
            "车船提醒 131 2027-01-02"};
        QStringList sorted = expected;
        sorted.sort();
        // The expected keys are written in no order and sorted here, as keys() sorts the result.
        QCOMPARE(due, sorted);
    }

    // A return call on record ends its reminder; a front-counter sale of a maintenance item is
    // the latest time like a repair order. Sales and repairs of the walk-in member remind nobody.
    void returnCallsOnRecordAndCounterSales()
    {
        TestAccountSet set(false);
        shop(set.db());
        // The return call references W2's bill code, which is expected to drop 162's reminder
        // while 161's stays.
        set.db().exec("INSERT INTO WX_ReturnCall(FBillID,FBillDate,FWXBillCode) VALUES('HF1','2026-12-27','W2')");
        // A counter sale of G1 on 2026-10-20 becomes the car's latest time: 90 days later is
        // 2027-01-18, beyond the four-day lead.
        set.db().exec("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FClientID) VALUES('LS1','LS1','2026-10-20','C171')");
        set.db().exec("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FAmount) VALUES('LS1',1,'G1',1)");
        // The walk-in member '0' is added only when the account set does not already hold it, so
        // the insert cannot duplicate the id.
        set.db().exec("INSERT INTO Bs_ClientInfo(FClientID,FClientCode,FClientName) SELECT '0','0000','零售'"
                      " WHERE NOT EXISTS(SELECT 1 FROM Bs_ClientInfo WHERE FClientID='0')");
        set.db().exec("INSERT INTO S_PosMain(FBillID,FBillCode,FBillDate,FClientID) VALUES('LS2','LS2','2026-10-02','0')");
        set.db().exec("INSERT INTO S_PosList(FBillID,FListID,FGoodsID,FAmount) VALUES('LS2',1,'G1',1)");
        set.db().exec("INSERT INTO WX_ServiceMain(FBillID,FBillCode,FBillDate,FClientID,FInDate,FOutDate)"
                      " VALUES('W9','W9','2026-12-28','0','2026-12-28','2026-12-28')");
        const QStringList due = keys(sp_Sys_Hint(set.db(), {}, QDate(2026, 12, 30)));
        QVERIFY(!due.contains("回访提醒 162 2026-12-27"));
        QVERIFY(due.contains("回访提醒 161 2026-12-30"));
        QVERIFY(!due.contains("保养提醒 171 2027-01-03")); // the counter sale moved it to 2027-01-18
        QVERIFY(due.contains("洗车提醒 171 2026-12-31"));
        // Neither the walk-in's counter sale nor its repair order may produce any reminder for
        // code 0000.
        QVERIFY2(due.filter(" 0000 ").isEmpty(), qPrintable(due.join('|')));
    }

    void leapDayBirthdays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("due");
        // In a common year a 29 February birthday falls on 28 February, so on 2027-02-25 both
        // members are three days ahead; a day earlier neither is due.
        QTest::newRow("common year, three days before 28 Feb")
            << QDate(2027, 2, 25) << QStringList{"生日提醒 144 2027-02-28", "生日提醒 145 2027-02-28"};
        QTest::newRow("common year, four days before") << QDate(2027, 2, 24) << QStringList{};
        // In a leap year 144's day is 29 February, four days ahead and not due, while 145 is three
        // days ahead; on the 29th only 144 is listed.
        QTest::newRow("leap year, 29 Feb four days ahead") << QDate(2028, 2, 25) << QStringList{"生日提醒 145 2028-02-28"};
        QTest::newRow("leap year, on the day") << QDate(2028, 2, 29) << QStringList{"生日提醒 144 2028-02-29"};
    }
    void leapDayBirthdays()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, due);
        TestAccountSet set(false);
        member(set.db(), "144", "闰日生日", "FSRDate", "1992-02-29");
        member(set.db(), "145", "二月底生日", "FSRDate", "1993-02-28");
        QCOMPARE(keys(sp_Sys_Hint(set.db(), {}, today)), due);
    }

    void summaryOverAnyPeriod()
    {
        TestAccountSet set(false);
        shop(set.db());
        const QDate today(2026, 12, 30);
        Reminders::Filter f;
        f.from = QDate(2027, 1, 3);
        f.to = QDate(2027, 1, 10);
        // A day range lists every reminder whose day falls in it regardless of the leads, so 103
        // at 2027-01-10 and 112 at 2027-01-05 appear though the due list leaves them out.
        QStringList expected = {"事件提醒 151 2027-01-03", "交强险提醒 112 2027-01-05", "交强险提醒 111 2027-01-04",
                              "保养提醒 171 2027-01-03", "商业险提醒 121 2027-01-06", "年审提醒 102 2027-01-09",
                              "年审提醒 103 2027-01-10", "生日提醒 142 2027-01-03", "车船提醒 132 2027-01-03"};
        expected.sort();
        QCOMPARE(keys(sp_Sys_QryHint(set.db(), f, today)), expected);
        // Without days: every reminder on record, birthdays as the next one.
        const QList<Reminders::Row> all = sp_Sys_QryHint(set.db(), {}, today);
        // 9 validity dates, 5 birthdays, 4 events, 9 return calls (the maintenance jobs too), 3 maintenance.
        QCOMPARE(all.size(), 9 + 5 + 4 + 9 + 3);
        // 144's next birthday in the common year 2027 falls on 28 February.
        QVERIFY(keys(all).contains("生日提醒 144 2027-02-28"));
        // Passed days are still listed when no range is given.
        QVERIFY(keys(all).contains("年审提醒 104 2026-12-29"));
        // Ordered by day.
        for (int i = 1; i < all.size(); ++i) QVERIFY(all.at(i - 1).date <= all.at(i).date);
    }

    void filtersAreLiteralButForWildcards()
    {
        TestAccountSet set(false);
        Database& db = set.db();
        member(db, "201", "O'Brien", "FNSDate", "2027-01-01");
        member(db, "202", "张小三", "FNSDate", "2027-01-01");
        member(db, "203", "张三", "FBXDate", "2027-01-01");
        member(db, "204", "50%折扣", "FBXDate", "2027-01-01");
        const QDate today(2026, 12, 30);
        auto codes = [&](Reminders::Filter f) {
            QStringList c;
            for (const Reminders::Row& r : sp_Sys_Hint(db, f, today)) c << r.clientCode;
            c.sort();
            return c;
        };
        Reminders::Filter f;
        // Name filters ignore surrounding blanks and case and take the quote literally.
        f.clientName = " o'b ";
        QCOMPARE(codes(f), QStringList{"201"});
        f.clientName = "张%三";
        // % matches any run of characters, including none, so both 张小三 and 张三 match.
        QCOMPARE(codes(f), QStringList({"202", "203"}));
        f.clientName = "张_三";
        QCOMPARE(codes(f), QStringList{"202"});
        // The text is matched literally, finds no member, and the check below confirms the table
        // still has rows.
        f.clientName = "'; DROP TABLE Bs_ClientInfo; --";
        QCOMPARE(codes(f), QStringList{});
        f = {};
        // The kind filter matches a substring, so both insurance members match and the inspection
        // ones do not.
        f.type = "险";
        QCOMPARE(codes(f), QStringList({"203", "204"}));
        f.type = "交强险提醒";
        f.clientCode = "20";
        f.phone = "0755";
        f.carNum = "粤B";
        // Code, phone and car filters match the prefixes every member shares, so only the exact
        // kind narrows the result.
        QCOMPARE(codes(f), QStringList({"203", "204"}));
        f = {};
        f.remark = "年审将于2027";
        // Only the inspection rows' remark contains this text.
        QCOMPARE(codes(f), QStringList({"201", "202"}));
        QVERIFY(db.exists("SELECT 1 FROM Bs_ClientInfo"));
    }

    void likeMatcher_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        // % stands for any run of characters and _ for exactly one; matching ignores case, and a
        // backslash makes the following % literal.
        QTest::newRow("contains") << "交强险提醒" << "%险%" << true;
        QTest::newRow("one character") << "张小三" << "张_三" << true;
        QTest::newRow("one is not two") << "张小小三" << "张_三" << false;
        QTest::newRow("case") << "ABC" << "%b%" << true;
        QTest::newRow("escaped percent") << "50%" << "50\\%" << true;
        QTest::newRow("escaped percent is literal") << "500" << "50\\%" << false;
        QTest::newRow("quote") << "O'Brien" << "%'b%" << true;
    }
    void likeMatcher()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QCOMPARE(Reminders::like(text, pattern), match);
    }
};

QTEST_GUILESS_MAIN(TestReminderList)
#include "tst_reminderlist.moc"
