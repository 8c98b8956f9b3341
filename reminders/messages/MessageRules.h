#pragma once
#include <functional>
#include "database/Database.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

class ModemSession;

// Texting members: the kinds that are texted with their flags and templates, the filling of
// a template, the log, the automatic pass and the window's sending, without windows.
namespace Messages {

// A reminder kind that is texted: its log flag and the Sys_Company column of its template.
// Events (flag 6) and birthdays have no template and are never texted.
struct TextedKind {
    int flag;
    QString type;           // the kind as the reminder list names it
    QString templateColumn; // empty: never texted
};
const QList<TextedKind>& textedKinds();
// The flag of a reminder kind; 0 for a kind that is not in the table.
int flagOf(const QString& type);

// The company values the senders read.
struct Company {
    QString name;
    QString port;     // FCOM
    QString sendTime; // FSendTime, "hh:mm:ss"
    bool send = false;
    QMap<int, QString> templates; // by flag
    static Company read(Database& db);
};

// "@" company, "$" owner, "#" plate, "*" reminder day; one pass over the template, so a
// name holding one of these characters is not filled again.
QString fillTemplate(const QString& tpl, const QString& company, const QString& owner, const QString& plate,
                     const QString& day);
// Whether automatic sending may start at `now` (from FSendTime on, by minute).
bool sendTimeReached(const QString& sendTime, const QTime& now);
// The number box: parts at ",", trimmed, empty parts skipped.
QStringList splitNumbers(const QString& box);

// A log row of a message that was sent or tried.
void log(Database& db, int flag, const QString& theDate, const QString& clientID, const QString& mobile,
         const QString& text, bool sent);
inline const QString kSent = QStringLiteral("发送成功");
inline const QString kFailed = QStringLiteral("发送失败");
inline const QString kSending = QStringLiteral("发送中");

// One automatic pass over the due reminders. Each reminder is claimed first by its log row
// (unique per member, reminder day and kind), then texted, then the row gets its outcome;
// a reminder logged before, by hand or by another workstation, is passed over.
// Nothing is sent while "定时发送" (FSend) is off, whoever switched it off.
struct PassResult {
    bool sendOn = false;    // FSend as the pass read it
    bool due = false;       // the reminder list had rows
    bool connected = false; // the modem answered
    bool tooEarly = false;  // before FSendTime
    int sent = 0, failed = 0, skipped = 0;
};
PassResult automaticPass(Database& db, ModemSession& modem, const QDate& today, const QTime& now);

// A working row of the text-message window.
struct WorkRow {
    QString type;
    QDate theDate;
    QString clientID, clientName, carNum, mobile;
    bool send = false;
};
// The member whose mobile number this is, for the log; empty when none or several have it.
QString memberOfMobile(Database& db, const QString& mobile);
// Why "发送" refuses, "" when it may send.
QString manualRefusal(const QString& numbers, const QString& text, const QList<WorkRow>& rows);
// Sends the text to every number of the box (flag 0, logged with the member the number
// belongs to), then every ticked row its kind's template; logs each. Returns the count sent.
// `step` (messages done, of total) is asked before each message; false stops there.
int sendByHand(Database& db, ModemSession& modem, const QString& numbers, const QString& text,
               const QList<WorkRow>& rows, const std::function<bool(int done, int total)>& step = {});

} // namespace Messages
