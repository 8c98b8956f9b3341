#pragma once
#include "database/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The reminder list: the events entered by hand and the reminders derived from the members'
// records, their repair orders and the lead times of the company settings. Each kind, its
// source and its due rule are described in docs/reminders.md.
namespace Reminders {

// The kinds, in the order the lists show them.
inline const QStringList& kinds()
{
    static const QStringList k = {"年审提醒", "交强险提醒", "商业险提醒", "车船提醒", "保养提醒",
                                  "洗车提醒", "回访提醒", "事件提醒", "生日提醒"};
    return k;
}

// Kinds whose due day is set by no lead time of the settings: listed this many days before.
constexpr int kFixedLeadDays = 3;
// A return call stays listed this many days after its day.
constexpr int kReturnCallGraceDays = 3;

// Lead times in days from Sys_Company (3 when the table is empty or a value is missing).
struct Leads {
    int year = 3, safety = 3, boat = 3, foster = 3, biz = 3, backCall = 3;
    static Leads read(Database& db);
};

// The filter boxes of the reminder windows. Texts match anywhere in their column ("%"
// and "_" are wildcards, everything else is literal); days are "yyyy-mm-dd", both counted.
struct Filter {
    QString type, remark, clientName, clientCode, carNum, phone;
    QDate from, to;
};

struct Row {
    QString type;      // FType
    QDate date;        // FDate: the day the reminder concerns
    QString clientID, clientCode, clientName, carNum, remark, phone, mobile;
};

// The reminders due on `today` (each kind's window in docs/reminders.md).
QList<Row> due(Database& db, const QDate& today, const Filter& filter = {});
// The reminders of any period: the filter's days bound FDate; with neither day, every
// reminder on record (a birthday as its next one from `today`).
QList<Row> any(Database& db, const QDate& today, const Filter& filter = {});

// The rows of any(), kind by kind as each is read and not yet in the lists' order; `sink`
// returns false to stop. SortKeys gives the order any() lists them in.
void anyByKind(Database& db, const QDate& today, const Filter& filter, const std::function<bool(QList<Row>&)>& sink);

// The lists' order of rows as they were added: by day, kind, member code.
class SortKeys {
public:
    void add(const QList<Row>& rows);
    int size() const { return int(m_keys.size()); }
    // The rows' positions in the lists' order.
    QList<int> order() const;

private:
    struct Key {
        QDate date;
        int rank;
        QString code;
    };
    std::vector<Key> m_keys;
};

// Case-insensitive LIKE of the lists' text filters: "%" any run, "_" one character,
// "\" takes the next character literally.
bool like(const QString& text, const QString& pattern);
// "%text%" of a filter box (trimmed); empty for an empty box.
QString containsPattern(const QString& box);

// The rows as a procedure result: FType, FDate, FClientID, FClientCode, FClientName,
// FCarNum, FRemark, FPhone, FMobile.
QStringList fields();
QList<QVariantList> table(const QList<Row>& rows);

} // namespace Reminders

// The two procedures by their names; `today` is the server's day.
QList<Reminders::Row> sp_Sys_Hint(Database& db, const Reminders::Filter& filter, const QDate& today);
QList<Reminders::Row> sp_Sys_QryHint(Database& db, const Reminders::Filter& filter, const QDate& today);
