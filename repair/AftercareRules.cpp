/*
 * Builds the parameterised queries of the return-call and insurance-registration lists, reads a
 * member's contact and car fields, copies them into RowSet rows, and saves a registration. The
 * query builders append " and … ?" clauses to a base "where 1=1" statement and push the matching
 * values onto params in the same order. Day values pass through dayText, so dates, date-times and
 * text that starts with a date are all handled as ISO "yyyy-MM-dd" strings. saveRegistration
 * writes the member's dates and posts the row inside one transaction.
 */
#include "repair/AftercareRules.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/grid/RowSet.h"

namespace {
QString day(const QDate& d) { return d.toString(Qt::ISODate); }

// A QDateTime, or text such as "yyyy-MM-dd hh:mm:ss", keeps only its date. Null, empty or
// unparsable input gives an empty string, which callers store as NULL or skip.
QString dayText(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(Qt::ISODate);
    const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

void like(QString& sql, Params& params, const QString& clause, const QString& text)
{
    // A blank filter adds no clause and no parameter. Otherwise the trimmed text matches anywhere
    // in the column; "123", for example, binds "%123%".
    if (text.trimmed().isEmpty()) return;
    sql += clause;
    params << QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

// Whole days: on or after the first, before the day after the last.
void onDay(QString& sql, Params& params, const QString& column, const QDate& d)
{
    // An invalid date adds nothing. For day d the bounds are d and the next day, so any time
    // during d matches.
    if (!d.isValid()) return;
    sql += QStringLiteral(" and %1>=? and %1<?").arg(column);
    params << day(d) << day(d.addDays(1));
}

// memberContact reads its SELECT columns by these positions, so the order matters.
const QStringList kContact = {"FClientCode", "FClientName", "FCarNum", "FPhone", "FMobile"};
} // namespace

// The order follows memberCar's SELECT; positions 5 to 8 are the four dates.
const QStringList AftercareRules::kCarFields = {"FCarNum", "FCarBrand", "FCarModel", "FPhone", "FMobile",
                                                "FNSDate", "FCCDate",   "FBXDate",   "FBizDate"};

const QStringList& AftercareRules::satisfaction()
{
    static const QStringList s = {"非常满意", "满意", "一般", "不满意", "很不满意"};
    return s;
}

bool AftercareRules::returnCallQuery(const ReturnCallFilter& f, QString& sql, Params& params)
{
    // The call period is required at both ends. On refusal the prompt is shown here and sql and
    // params are left as they were.
    if (!f.callFrom.isValid() || !f.callTo.isValid()) {
        Prompt::current().show(QStringLiteral("系统信息"), QStringLiteral("回访日期段不能为空!"), Prompt::Information,
                               Prompt::OkButton);
        return false;
    }
    sql = QStringLiteral("select * from WX_ReturnCall where 1=1");
    params.clear();
    like(sql, params, QStringLiteral(" and FClientCode like ?"), f.clientCode);
    like(sql, params, QStringLiteral(" and FClientName like ?"), f.clientName);
    like(sql, params, QStringLiteral(" and FCarNum like ?"), f.carNum);
    like(sql, params, QStringLiteral(" and FUserName like ?"), f.userName);
    if (f.repairFrom.isValid()) {
        sql += QStringLiteral(" and FWXBillDate>=?");
        params << day(f.repairFrom);
    }
    if (f.repairTo.isValid()) {
        // The bound is the day after repairTo, so bills at any time on that day still count.
        sql += QStringLiteral(" and FWXBillDate<?");
        params << day(f.repairTo.addDays(1));
    }
    sql += QStringLiteral(" and FBillDate>=? and FBillDate<? order by FBillDate, FBillID");
    params << day(f.callFrom) << day(f.callTo.addDays(1));
    return true;
}

void AftercareRules::safeQuery(const SafeFilter& f, QString& sql, Params& params)
{
    sql = QStringLiteral("Select * From Bs_SafeRegistMain Where 1=1");
    params.clear();
    // The member ID must match exactly, unlike the text filters.
    if (!f.clientID.isEmpty()) {
        sql += QStringLiteral(" And FClientID=?");
        params << f.clientID;
    }
    like(sql, params, QStringLiteral(" And FCarNum like ?"), f.carNum);
    like(sql, params, QStringLiteral(" And FCarModel like ?"), f.carModel);
    like(sql, params, QStringLiteral(" And FCarBrand like ?"), f.carBrand);
    like(sql, params, QStringLiteral(" And FPhone like ?"), f.phone);
    like(sql, params, QStringLiteral(" And FMobile like ?"), f.mobile);
    onDay(sql, params, QStringLiteral("FNSDate"), f.ns);
    onDay(sql, params, QStringLiteral("FCCDate"), f.cc);
    onDay(sql, params, QStringLiteral("FBXDate"), f.bx);
    onDay(sql, params, QStringLiteral("FBizDate"), f.biz);
    sql += QStringLiteral(" order by FBillDate, FBillID");
}

QVariantMap AftercareRules::memberCar(const QString& clientID)
{
    QVariantMap out;
    if (clientID.isEmpty()) return out;
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("Select FCarNum,FCarBrand,FCarModel,FPhone,FMobile,FNSDate,FCCDate,FBXDate,FBizDate "
                       "From Bs_ClientInfo Where FClientID=?"),
        {clientID});
    if (rows.isEmpty()) return out;
    for (int i = 0; i < kCarFields.size(); ++i) {
        const QVariant v = rows.first().value(i);
        // The four dates become ISO text or NULL, whatever type the driver returns; the other
        // fields pass through as read.
        out.insert(kCarFields.at(i), i >= 5 ? (dayText(v).isEmpty() ? QVariant() : QVariant(dayText(v))) : v);
    }
    return out;
}

QString AftercareRules::memberByCode(const QString& code)
{
    if (code.trimmed().isEmpty()) return {};
    return DM->QueryValue(QStringLiteral("select FClientID from Bs_ClientInfo where FClientCode=?"), {code.trimmed()});
}

QVariantMap AftercareRules::memberContact(const QString& clientID)
{
    QVariantMap out;
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("select FClientCode,FClientName,FCarNum,FPhone,FMobile from Bs_ClientInfo where FClientID=?"),
        {clientID});
    if (rows.isEmpty()) return out;
    for (int i = 0; i < kContact.size(); ++i) out.insert(kContact.at(i), rows.first().value(i));
    return out;
}

void AftercareRules::takeRepairOrder(RowSet& rows, int row, const QVariantMap& order)
{
    rows.setValue(row, QStringLiteral("FWXBillCode"), order.value(QStringLiteral("FBillCode")));
    const QString date = dayText(order.value(QStringLiteral("FBillDate")));
    // The repair order's own code and date fill the FWX fields; takeMember then copies the member
    // fields from the same map.
    rows.setValue(row, QStringLiteral("FWXBillDate"), date.isEmpty() ? QVariant() : QVariant(date));
    takeMember(rows, row, order);
}

void AftercareRules::takeMember(RowSet& rows, int row, const QVariantMap& member)
{
    for (const QString& f : kContact) {
        const QVariant v = member.value(f);
        // A field missing from the map is null here, so it clears the row's value rather than
        // keeping it; the others are stored as text.
        rows.setValue(row, f, v.isNull() ? QVariant() : QVariant(v.toString()));
    }
}

void AftercareRules::clearRepairOrder(RowSet& rows, int row)
{
    rows.setValue(row, QStringLiteral("FWXBillCode"), QVariant());
    rows.setValue(row, QStringLiteral("FWXBillDate"), QVariant());
}

bool AftercareRules::hasRepairOrder(const RowSet& rows, int row)
{
    return !rows.value(row, QStringLiteral("FWXBillCode")).toString().trimmed().isEmpty();
}

void AftercareRules::copyMemberCar(RowSet& rows, int row)
{
    const QVariantMap car = memberCar(rows.value(row, QStringLiteral("FClientID")).toString());
    // An unknown or empty member gives an empty map, which sets every car field to null.
    for (const QString& f : kCarFields) rows.setValue(row, f, car.value(f));
}

bool AftercareRules::saveRegistration(RowSet& rows)
{
    const int row = rows.editRow();
    const QString client = rows.value(row, QStringLiteral("FClientID")).toString();
    // With no edited row or no member, this returns false with no prompt and nothing written.
    if (row < 0 || client.isEmpty()) return false;
    Database& db = DM->AdoConn();
    try {
        Database::Transaction tx(db);
        for (const char* f : {"FNSDate", "FCCDate", "FBXDate", "FBizDate"}) {
            const QString d = dayText(rows.value(row, QString::fromLatin1(f)));
            // An empty date leaves the member's stored date as it is; only filled dates overwrite
            // it.
            if (d.isEmpty()) continue;
            db.exec(QStringLiteral("Update Bs_ClientInfo Set %1=? Where FClientID=?").arg(QString::fromLatin1(f)), {d, client});
        }
        // A failed post is turned into a DbError, so commit is never reached and the prompt below
        // reports it just like a database error.
        if (!rows.post()) throw DbError(rows.lastError());
        tx.commit();
    } catch (const DbError& e) {
        Prompt::current().show(QStringLiteral("系统提示"), QStringLiteral("保险登记保存失败，会员资料未修改！\n") + e.message(),
                               Prompt::Critical, Prompt::OkButton);
        return false;
    }
    return true;
}
