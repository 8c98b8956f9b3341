/*
 * Texts due reminders and hand-entered numbers through a ModemSession and records each attempt in
 * Bs_MessageLog. textedKinds maps each reminder kind to a log flag and a template column,
 * Company::read loads the templates by flag, and fillTemplate turns a template into message text.
 * automaticPass first claims each due reminder with a "发送中" log row, then sends it and writes the
 * outcome on that row. sendByHand sends first and then writes one finished row per message through
 * log. Both senders pass over rows whose kind has no flag or no template.
 */
#include "reminders/messages/MessageRules.h"

#include "database/Reminders.h"
#include "sms/ModemSession.h"

#include <algorithm>

const QList<Messages::TextedKind>& Messages::textedKinds()
{
    // Flag 6 has an empty column, so Company::read stores no template for it and both senders skip
    // events.
    static const QList<TextedKind> k = {
        {1, "年审提醒", "FYearText"},   {2, "交强险提醒", "FSafeText"}, {3, "车船提醒", "FBoatText"},
        {4, "保养提醒", "FFosterText"}, {5, "回访提醒", "FBackText"},   {6, "事件提醒", {}},
        {7, "洗车提醒", "FWaterText"},  {8, "商业险提醒", "FBizText"},
    };
    return k;
}

int Messages::flagOf(const QString& type)
{
    for (const TextedKind& k : textedKinds())
        if (k.type == type) return k.flag;
    return 0;
}

Messages::Company Messages::Company::read(Database& db)
{
    Company c;
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT * FROM Sys_Company"));
    // With no company row the defaults stand: send stays false, so automaticPass stops at once,
    // and no templates exist.
    if (rows.isEmpty()) return c;
    const QSqlRecord& r = rows.first();
    c.name = r.value("FCompanyName").toString();
    c.port = r.value("FCOM").toString().trimmed();
    c.sendTime = r.value("FSendTime").toString();
    c.send = r.value("FSend").toInt() != 0;
    for (const TextedKind& k : textedKinds())
        if (!k.templateColumn.isEmpty()) c.templates.insert(k.flag, r.value(k.templateColumn).toString());
    return c;
}

QString Messages::fillTemplate(const QString& tpl, const QString& company, const QString& owner, const QString& plate,
                               const QString& day)
{
    QString out;
    // Each placeholder character is replaced in one left-to-right pass and every other character
    // is copied as is. For example, "$,#" with owner "A" and plate "B1" gives "A,B1".
    for (const QChar c : tpl) {
        switch (c.unicode()) {
        case u'@': out += company; break;
        case u'$': out += owner; break;
        case u'#': out += plate; break;
        case u'*': out += day; break;
        default: out += c;
        }
    }
    return out;
}

bool Messages::sendTimeReached(const QString& sendTime, const QTime& now)
{
    // Seconds are dropped in the comparison. If FSendTime is "08:30:00", the start is 510 minutes:
    // at 08:29, now is 509 and the result is false; at 08:30:40, now is 510 and it is true. A
    // value in neither format falls back to midnight, so sending may start at any time.
    QTime start = QTime::fromString(sendTime.trimmed(), QStringLiteral("hh:mm:ss"));
    if (!start.isValid()) start = QTime::fromString(sendTime.trimmed(), QStringLiteral("hh:mm"));
    if (!start.isValid()) start = QTime(0, 0);
    return now.hour() * 60 + now.minute() >= start.hour() * 60 + start.minute();
}

QStringList Messages::splitNumbers(const QString& box)
{
    QStringList out;
    // For example, " 139 ,,138" yields "139" and "138", and a blank box yields an empty list.
    for (const QString& part : box.split(u','))
        if (!part.trimmed().isEmpty()) out << part.trimmed();
    return out;
}

void Messages::log(Database& db, int flag, const QString& theDate, const QString& clientID, const QString& mobile,
                   const QString& text, bool sent)
{
    // An empty theDate or clientID is stored as NULL, which is how free-number messages are
    // logged. FDate takes the dialect's current-time expression rather than a bound value.
    db.exec(QStringLiteral("INSERT INTO Bs_MessageLog(FFlag,FDate,FTheDate,FClientID,FMobile,FText,FRemark) VALUES(?,%1,?,?,?,?,?)")
                .arg(db.dialect().nowExpr()),
            {flag, theDate.isEmpty() ? QVariant() : QVariant(theDate), clientID.isEmpty() ? QVariant() : QVariant(clientID),
             mobile, text, sent ? kSent : kFailed});
}

namespace {
// Claims a reminder for this workstation; false when it is logged already (here or elsewhere).
bool claim(Database& db, const QString& key, int flag, const QString& day, const QString& clientID,
           const QString& mobile, const QString& text)
{
    // This matches any earlier row for the same member, day and flag. That includes one logged by
    // hand from a ticked row and one marked failed, so a failed reminder is not retried on later
    // passes.
    if (db.exists(QStringLiteral("SELECT 1 FROM Bs_MessageLog WHERE FClientID=? AND FTheDate=? AND FFlag=?"),
                  {clientID, day, flag}))
        return false;
    try {
        db.exec(QStringLiteral("INSERT INTO Bs_MessageLog(FFlag,FDate,FTheDate,FClientID,FMobile,FText,FRemark,FAutoKey)"
                               " VALUES(?,%1,?,?,?,?,?,?)")
                    .arg(db.dialect().nowExpr()),
                {flag, day, clientID, mobile, text, Messages::kSending, key});
    } catch (const DbError&) {
        // Another workstation claimed it in between: the unique key refused the row.
        if (db.exists(QStringLiteral("SELECT 1 FROM Bs_MessageLog WHERE FAutoKey=?"), {key})) return false;
        throw;
    }
    return true;
}
} // namespace

Messages::PassResult Messages::automaticPass(Database& db, ModemSession& modem, const QDate& today, const QTime& now)
{
    PassResult result;
    // Read every pass: another workstation may have switched sending off since the last one.
    const Company company = Company::read(db);
    result.sendOn = company.send;
    if (!company.send) return result;
    const QList<Reminders::Row> rows = Reminders::due(db, today);
    // An empty list returns before the send time is checked, so tooEarly is set only when
    // something is due.
    result.due = !rows.isEmpty();
    if (!result.due) return result;
    if (!sendTimeReached(company.sendTime, now)) {
        result.tooEarly = true;
        return result;
    }
    // The port is closed and opened again on every pass, so a port changed in Sys_Company, or a
    // modem plugged in since, takes effect. A failed open returns with nothing claimed.
    modem.close();
    result.connected = modem.open(company.port);
    if (!result.connected) return result;
    for (const Reminders::Row& row : rows) {
        const int flag = flagOf(row.type);
        const QString tpl = company.templates.value(flag);
        if (flag == 0 || tpl.isEmpty()) {
            ++result.skipped;
            continue;
        }
        const QString day = row.date.toString(Qt::ISODate);
        const QString mobile = row.mobile.trimmed();
        const QString text = fillTemplate(tpl, company.name, row.clientName, row.carNum, day);
        // For member "C01" and flag 2, the key is "C01|" + the ISO day + "|2". It is the FAutoKey
        // value that claim inserts and the update below finds again.
        const QString key = QStringLiteral("%1|%2|%3").arg(row.clientID, day).arg(flag);
        if (!claim(db, key, flag, day, row.clientID, mobile, text)) {
            ++result.skipped;
            continue;
        }
        const bool ok = modem.send(mobile, text);
        // This replaces "发送中" with the outcome and sets FDate to the time the send finished, on
        // the row claimed above.
        db.exec(QStringLiteral("UPDATE Bs_MessageLog SET FRemark=?, FDate=%1 WHERE FAutoKey=?").arg(db.dialect().nowExpr()),
                {ok ? kSent : kFailed, key});
        ok ? ++result.sent : ++result.failed;
    }
    return result;
}

QString Messages::memberOfMobile(Database& db, const QString& mobile)
{
    // Stored numbers may carry blanks; a number two members share names neither of them.
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT FClientID FROM Bs_ClientInfo WHERE TRIM(FMobile)=? ORDER BY FClientID LIMIT 2"), {mobile.trimmed()});
    // LIMIT 2 is enough to tell one owner from several: exactly one row names the member, and zero
    // or two rows give an empty ID.
    return rows.size() == 1 ? rows.first().value(0).toString() : QString();
}

QString Messages::manualRefusal(const QString& numbers, const QString& text, const QList<WorkRow>& rows)
{
    const bool anyTicked = std::any_of(rows.begin(), rows.end(), [](const WorkRow& r) { return r.send; });
    // Ticked rows alone pass with a blank text, since they send their kind's template. A text is
    // required only when numbers were typed.
    if (splitNumbers(numbers).isEmpty() && !anyTicked) return QStringLiteral("请输入手机号码或选择车主!");
    if (!splitNumbers(numbers).isEmpty() && text.trimmed().isEmpty()) return QStringLiteral("请输入发送内容!");
    return {};
}

int Messages::sendByHand(Database& db, ModemSession& modem, const QString& numbers, const QString& text,
                         const QList<WorkRow>& rows, const std::function<bool(int done, int total)>& step)
{
    int sent = 0;
    // total counts every number and every ticked row, including rows later skipped for lacking a
    // template.
    const int total = int(splitNumbers(numbers).size() + std::count_if(rows.begin(), rows.end(), [](const WorkRow& r) { return r.send; }));
    int done = 0;
    for (const QString& number : splitNumbers(numbers)) {
        // step gets the count before this message; a false answer returns the number sent so far.
        if (step && !step(done++, total)) return sent;
        const bool ok = modem.send(number, text);
        log(db, 0, {}, memberOfMobile(db, number), number, text, ok);
        sent += ok;
    }
    const Company company = Company::read(db);
    for (const WorkRow& row : rows) {
        if (!row.send) continue;
        if (step && !step(done++, total)) return sent;
        const int flag = flagOf(row.type);
        const QString tpl = company.templates.value(flag);
        // The step was already counted for a skipped row, and nothing is logged for it.
        if (flag == 0 || tpl.isEmpty()) continue;
        const QString day = row.theDate.toString(Qt::ISODate);
        const QString mobile = row.mobile.trimmed();
        const QString filled = fillTemplate(tpl, company.name, row.clientName, row.carNum, day);
        const bool ok = modem.send(mobile, filled);
        log(db, flag, day, row.clientID, mobile, filled, ok);
        sent += ok;
    }
    return sent;
}
