/*
 * Holds the company settings row of Sys_Company as text-friendly fields, checks them in a fixed
 * order and writes them back. load turns database values into the Company struct, with fixed
 * defaults when the table is empty. check validates what the settings window collected and stops
 * at the first problem, showing a hint and naming the page and column to focus. store converts the
 * text fields back to numbers or NULLs and updates or inserts the row inside one transaction. The
 * seven text columns are kept in kTextColumns so that load and store read and write them in the
 * same order as Company::texts.
 */
#include "admin/SystemSettings.h"

#include "core/Prompt.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSqlRecord>

namespace SystemSettings {

const char* const kTextColumns[7] = {"FYearText", "FSafeText", "FBizText", "FBoatText",
                                     "FFosterText", "FBackText", "FWaterText"};

namespace {

// A NULL column becomes an empty string, so boxes show nothing rather than a placeholder text.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Formats with up to 15 significant digits in 'g' form, so a stored 3.0 shows as "3" and 0.1 as
// "0.1"; NULL gives an empty string, which check then rejects for the lead-day fields.
QString number(const QVariant& v)
{
    if (v.isNull()) return {};
    const double d = v.toDouble();
    return QString::number(d, 'g', 15);
}

} // namespace

Company load(Database& db)
{
    Company c;
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT * FROM Sys_Company LIMIT 1"));
    // With no row the lead days are "3", moneyMark is "0" and sendTime is "00:00:00"; the digit
    // counts keep the struct's default of 2 and send stays false.
    if (rows.isEmpty()) {
        c.year = c.safeTy = c.biz = c.boat = c.backCall = c.foster = QStringLiteral("3");
        c.sendTime = QStringLiteral("00:00:00");
        c.moneyMark = QStringLiteral("0");
        return c;
    }
    const QSqlRecord& r = rows.first();
    c.companyName = text(r.value("FCompanyName"));
    c.shortName = text(r.value("FShortName"));
    c.phone = text(r.value("FPhone"));
    c.fax = text(r.value("FFax"));
    c.address = text(r.value("FAddress"));
    c.amountDig = r.value("FAmountDig").isNull() ? 2 : r.value("FAmountDig").toInt();
    c.priceDig = r.value("FPriceDig").isNull() ? 2 : r.value("FPriceDig").toInt();
    c.moneyDig = r.value("FMoneyDig").isNull() ? 2 : r.value("FMoneyDig").toInt();
    c.isStock = r.value("FIsStock").toInt() != 0;
    // A NULL FAutoPrice counts as on, matching the struct's default of true.
    c.autoPrice = r.value("FAutoPrice").isNull() || r.value("FAutoPrice").toInt() != 0;
    c.moneyMark = number(r.value("FMoneyMark"));
    c.year = number(r.value("FYear"));
    c.safeTy = number(r.value("FSafeTy"));
    c.biz = number(r.value("FBiz"));
    c.boat = number(r.value("FBoat"));
    c.foster = number(r.value("FFoster"));
    c.backCall = number(r.value("FBackCall"));
    c.com = text(r.value("FCOM"));
    c.send = r.value("FSend").toInt() != 0;
    c.sendTime = text(r.value("FSendTime"));
    for (int i = 0; i < 7; ++i) c.texts[i] = text(r.value(QString::fromLatin1(kTextColumns[i])));
    return c;
}

Failure check(const Company& c)
{
    auto fail = [](int page, const char* field, const char* message) {
        Prompt::hint(QString::fromUtf8(message));
        return Failure{page, QString::fromLatin1(field)};
    };
    if (c.companyName.trimmed().isEmpty()) return fail(CompanyPage, "FCompanyName", "公司名称不能为空!");
    // A non-numeric entry converts to 0 and passes this test; only a negative number fails it.
    if (c.moneyMark.trimmed().toDouble() < 0) return fail(ParamsPage, "FMoneyMark", "积分设置，消费金额不能小于零！");
    if (c.year.trimmed().isEmpty()) return fail(RemindPage, "FYear", "车辆年季审提前提醒天数不能为空！");
    if (c.safeTy.trimmed().isEmpty()) return fail(RemindPage, "FSafeTy", "交强险到期提前提醒天数不能为空！");
    if (c.biz.trimmed().isEmpty()) return fail(RemindPage, "FBiz", "商业险到期提前提醒天数不能为空！");
    if (c.boat.trimmed().isEmpty()) return fail(RemindPage, "FBoat", "车船税到期提前提醒天数不能为空！");
    if (c.foster.trimmed().isEmpty()) return fail(RemindPage, "FFoster", "保养项目到期提前提醒天数不能为空！");
    if (c.backCall.trimmed().isEmpty()) return fail(RemindPage, "FBackCall", "回访天数不能为空！");
    if (c.send && c.sendTime.trimmed().isEmpty()) return fail(OtherPage, "FSendTime", "定时发送时间不能为空！");
    // Both hours and minutes need two digits: "09:30:00" matches, while "9:30:00" and "24:00:00"
    // do not. This test also runs when sending is off but a time was typed.
    static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
    if (!c.sendTime.trimmed().isEmpty() && !time.match(c.sendTime.trimmed()).hasMatch())
        return fail(OtherPage, "FSendTime", "定时发送时间格式应为 时:分:秒，如 09:30:00！");
    return {};
}

void store(Database& db, const Company& c)
{
    auto num = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed().toDouble()); };
    auto days = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed().toInt()); };
    auto nullable = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    QStringList cols = {"FCompanyName", "FShortName", "FPhone", "FFax", "FAddress", "FAmountDig", "FPriceDig",
                        "FMoneyDig", "FIsStock", "FMoneyMark", "FYear", "FSafeTy", "FBiz", "FBoat", "FFoster",
                        "FBackCall", "FCOM", "FSend", "FSendTime", "FAutoPrice"};
    // The order must match cols item by item, since both the UPDATE and the INSERT bind by
    // position. Digit counts are clamped to 0..5, so 7 is stored as 5. sendTime is stored trimmed,
    // and as an empty string rather than NULL.
    Params values = {c.companyName.trimmed(), nullable(c.shortName), nullable(c.phone), nullable(c.fax),
                     nullable(c.address), std::clamp(c.amountDig, 0, 5), std::clamp(c.priceDig, 0, 5),
                     std::clamp(c.moneyDig, 0, 5), c.isStock ? 1 : 0, num(c.moneyMark), days(c.year),
                     days(c.safeTy), days(c.biz), days(c.boat), days(c.foster), days(c.backCall), nullable(c.com),
                     c.send ? 1 : 0, c.sendTime.trimmed(), c.autoPrice ? 1 : 0};
    // The text columns go on the end of both lists together, keeping names and values paired.
    for (int i = 0; i < 7; ++i) {
        cols << QString::fromLatin1(kTextColumns[i]);
        values << nullable(c.texts[i]);
    }
    Database::Transaction tx(db);
    if (db.exists(QStringLiteral("SELECT 1 FROM Sys_Company"))) {
        QStringList sets;
        for (const QString& col : cols) sets << col + QStringLiteral("=?");
        // The UPDATE has no WHERE clause, so it rewrites every row of Sys_Company; load reads only
        // the first row.
        db.exec(QStringLiteral("UPDATE Sys_Company SET ") + sets.join(','), values);
    } else {
        db.exec(QStringLiteral("INSERT INTO Sys_Company(%1) VALUES(%2)")
                    .arg(cols.join(','), QStringList(cols.size(), QStringLiteral("?")).join(',')),
                values);
    }
    tx.commit();
}

QString appendPlaceholder(const QString& text, QChar mark) { return text + mark; }

} // namespace SystemSettings
