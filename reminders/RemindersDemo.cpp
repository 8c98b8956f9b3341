// Demo shop: a few events entered at the counter, the message templates of the settings and
// the log of texts sent over the last weeks.
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/grid/RowSet.h"

#include <QDate>
#include <QTime>

namespace {
// Demo days count from the server's date, read in ISO form, not from the local clock.
QDate today() { return QDate::fromString(DM->GetServerDate(), Qt::ISODate); }

void fillTemplates()
{
    const struct {
        const char* column;
        const char* text;
    } texts[] = {
        {"FYearText", "【@】尊敬的$，您的爱车#年审将于*到期，请及时办理。"},
        {"FSafeText", "【@】尊敬的$，您的爱车#交强险将于*到期，欢迎来店续保。"},
        {"FBizText", "【@】尊敬的$，您的爱车#商业险将于*到期，欢迎来店续保。"},
        {"FBoatText", "【@】尊敬的$，您的爱车#车船税将于*到期。"},
        {"FFosterText", "【@】尊敬的$，您的爱车#保养将于*到期，欢迎预约。"},
        {"FBackText", "【@】尊敬的$，感谢您*光临，爱车#使用如有问题请来电。"},
        {"FWaterText", "【@】尊敬的$，您的爱车#该洗车了，欢迎光临。"},
    };
    // Only null or empty template columns are filled, so texts already set in the settings are
    // kept and a second run changes nothing.
    for (const auto& t : texts)
        DM->ExecSQL(QStringLiteral("UPDATE Sys_Company SET %1=? WHERE %1 IS NULL OR %1=''").arg(QLatin1String(t.column)),
                    {QString::fromUtf8(t.text)});
}

void fillEvents()
{
    // Events are added only to an empty table; any existing event skips the whole step.
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM S_Event")) != QLatin1String("0")) return;
    const QList<QSqlRecord> members = DM->OpenSQL(QStringLiteral("SELECT FClientID FROM Bs_ClientInfo ORDER BY FClientCode"));
    const QList<QSqlRecord> staff = DM->OpenSQL(QStringLiteral("SELECT FName FROM Bs_Employee ORDER BY FEmployeeID"));
    // The list below indexes members up to 7, so fewer than eight members adds no events.
    if (members.size() < 8) return;
    const struct {
        int entered, hint, member;
        const char* text;
    } events[] = {
        {20, 1, 2, "客户预约更换前刹车片，配件已到货，提醒到店"},
        {12, 0, 5, "提醒客户取回寄存的冬季轮胎"},
        {30, 2, 7, "车辆延保合同到期，联系客户续签"},
        {3, 15, 3, "客户生日礼包已备好，提醒来店领取"},
        {45, -5, 6, "回访钣金喷漆质量，客户满意"},
    };
    RowSet rows;
    // WHERE 1=2 opens an empty row set with the table's columns, used only to append and post new
    // rows to S_Event.
    rows.setSql(QStringLiteral("SELECT * FROM S_Event WHERE 1=2"));
    rows.setUpdateTable(QStringLiteral("S_Event"), QStringLiteral("FBillID"));
    rows.open();
    int i = 0;
    for (const auto& e : events) {
        // Each event takes its own bill number, used as both key and number; if no number comes
        // back the remaining events are not added.
        const QString code = DM->GetBillCode(QStringLiteral("S_Event"), QStringLiteral("FBillID"), 1);
        if (code.isEmpty()) return;
        const int row = rows.append();
        rows.setValue(row, "FBillID", code);
        rows.setValue(row, "FBillCode", code);
        // entered counts days back for the entry day and hint counts days ahead for the reminder
        // day, so -5 gives a reminder already past and 0 one due today.
        rows.setValue(row, "FBillDate", today().addDays(-e.entered).toString(Qt::ISODate));
        rows.setValue(row, "FClientID", members.at(e.member).value(0));
        rows.setValue(row, "FHintDate", today().addDays(e.hint).toString(Qt::ISODate));
        // Employees are handed out in turn; with no employees the field stays null.
        rows.setValue(row, "FUserName", staff.isEmpty() ? QVariant() : staff.at(i++ % staff.size()).value(0));
        rows.setValue(row, "FRemark", QString::fromUtf8(e.text));
        // A failed post stops the loop; rows posted before it stay.
        if (!rows.post()) return;
    }
}

// Texts of the last weeks as the automatic pass and the window logged them.
void fillLog()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Bs_MessageLog")) != QLatin1String("0")) return;
    const QString company = DM->QueryValue(QStringLiteral("SELECT FCompanyName FROM Sys_Company"));
    const QList<QSqlRecord> members =
        DM->OpenSQL(QStringLiteral("SELECT FClientID, FClientName, FCarNum, FMobile FROM Bs_ClientInfo ORDER BY FClientCode"));
    // The log uses members up to index 12 and the promotion uses 20 to 22, hence at least 23.
    if (members.size() < 23) return;
    const struct {
        int daysAgo, flag, member;
        const char* kind;
        bool sent;
    } log[] = {
        {26, 1, 9, "年审", true}, {21, 2, 10, "交强险", true}, {14, 8, 11, "商业险", true},
        {9, 1, 4, "年审", false}, {6, 2, 8, "交强险", true},   {2, 1, 1, "年审", true},
        {0, 1, 12, "年审", true}, {0, 8, 13, "商业险", true},
    };
    // Today's texts went out at the start of the day's first pass, never later than now.
    const QTime now = QTime::currentTime();
    auto sentAt = [&now](const QDate& on, int daysAgo, int flag) {
        // Earlier days get 09:MM:12 with the flag as the minute; today's time is now minus 600
        // seconds plus the flag, floored at midnight, e.g. at 10:00:00 with flag 1 it gives
        // 09:50:01.
        const QTime at = daysAgo > 0 ? QTime(9, flag, 12) : QTime(0, 0).addSecs(qMax(0, now.msecsSinceStartOfDay() / 1000 - 600 + flag));
        return on.toString(Qt::ISODate) + QLatin1Char(' ') + at.toString(QStringLiteral("HH:mm:ss"));
    };
    for (const auto& l : log) {
        const QSqlRecord& m = members.at(l.member);
        const QDate sentOn = today().addDays(-l.daysAgo);
        // The due day is three days after sending; it goes into the text, FTheDate and FAutoKey.
        const QString due = sentOn.addDays(3).toString(Qt::ISODate);
        const QString text = QStringLiteral("【%1】尊敬的%2，您的爱车%3%4将于%5到期，请及时办理。")
                                 .arg(company, m.value(1).toString(), m.value(2).toString(), QString::fromUtf8(l.kind), due);
        // FAutoKey joins client id, due day and flag with '|': the two-argument arg fills %1 and
        // %2, then the next arg fills %3.
        DM->ExecSQL(QStringLiteral("INSERT INTO Bs_MessageLog(FFlag,FDate,FTheDate,FClientID,FMobile,FText,FRemark,FAutoKey)"
                                   " VALUES(?,?,?,?,?,?,?,?)"),
                    {l.flag, sentAt(sentOn, l.daysAgo, l.flag), due, m.value(0),
                     m.value(3), text, l.sent ? QStringLiteral("发送成功") : QStringLiteral("发送失败"),
                     QStringLiteral("%1|%2|%3").arg(m.value(0).toString(), due).arg(l.flag)});
    }
    const QString promo = QStringLiteral("【%1】冬季保养季：机油保养套餐八折，欢迎预约。").arg(company);
    // Three promotion texts with flag 0 and no client or due day, sent 17 days ago a minute apart
    // to members 20 to 22.
    for (int i = 0; i < 3; ++i)
        DM->ExecSQL(QStringLiteral("INSERT INTO Bs_MessageLog(FFlag,FDate,FMobile,FText,FRemark) VALUES(0,?,?,?,?)"),
                    {today().addDays(-17).toString(Qt::ISODate) + QStringLiteral(" 15:3%1:05").arg(i),
                     members.at(20 + i).value(3), promo, QStringLiteral("发送成功")});
}

void fillReminders()
{
    // Templates are filled on every run; events and the log only when their tables are empty.
    fillTemplates();
    fillEvents();
    fillLog();
}
} // namespace

QARVO_REGISTER_DEMO(reminders, 70, fillReminders)
