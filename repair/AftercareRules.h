#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class RowSet;

// Return calls and insurance registrations without their windows: the list queries, what a
// chosen repair order or member puts into a return call, the member's car values, and the
// registration saved with the member's expiry dates.
namespace AftercareRules {
// "非常满意" … "很不满意"
const QStringList& satisfaction();

struct ReturnCallFilter {
    QString clientCode, clientName, carNum, userName;
    QDate repairFrom, repairTo; // either may be empty
    QDate callFrom, callTo;     // both required
};
// The return calls of the filter, by day; false with "回访日期段不能为空!" shown when a call
// date is missing.
bool returnCallQuery(const ReturnCallFilter& f, QString& sql, Params& params);

// The insurance filter bar: a member, texts matched in part, dates by day.
struct SafeFilter {
    QString clientID, carNum, carModel, carBrand, phone, mobile;
    QDate ns, cc, bx, biz;
};
void safeQuery(const SafeFilter& f, QString& sql, Params& params);

// The car columns of a member that a registration copies: FCarNum, FCarBrand, FCarModel,
// FPhone, FMobile, FNSDate, FCCDate, FBXDate, FBizDate (dates as "yyyy-mm-dd" or null).
extern const QStringList kCarFields;
QVariantMap memberCar(const QString& clientID);
// A member's key by card number; empty when there is none.
QString memberByCode(const QString& code);
// FClientCode, FClientName, FCarNum, FPhone, FMobile of a member.
QVariantMap memberContact(const QString& clientID);

// A repair order picked for a return call: its number and date, its member's contact.
void takeRepairOrder(RowSet& rows, int row, const QVariantMap& order);
// A member picked directly: the contact only.
void takeMember(RowSet& rows, int row, const QVariantMap& member);
// Backspace in the repair order number: the return call no longer names one.
void clearRepairOrder(RowSet& rows, int row);
// True while the return call names a repair order (the member fields are then fixed).
bool hasRepairOrder(const RowSet& rows, int row);

// Copies a member's car values into the registration row (cleared without a member).
void copyMemberCar(RowSet& rows, int row);
// Writes the filled expiry dates into the member record and the registration row in one
// transaction. False, with the message shown, when either fails; then neither changed.
bool saveRegistration(RowSet& rows);
} // namespace AftercareRules
