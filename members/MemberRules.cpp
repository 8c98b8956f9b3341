/*
 * Holds the rules for member records in Bs_ClientInfo: validation before closing the edit form,
 * which fields are locked, saving with an optional password change, card exchange and counter
 * lookup. Passwords are stored as hashes in FPassWork and compared through Passwords, and an empty
 * stored value means the card has no password. Writes run in a Database transaction. A refused
 * write is turned into a Refusal: a message plus the name of the widget to focus, which may be
 * empty.
 */
#include "members/MemberRules.h"

#include "core/DataModule.h"
#include "database/Effects.h"
#include "database/Passwords.h"
#include "database/Schema.h"
#include "frameworks/grid/RowSet.h"

namespace {

const QString kTable = QStringLiteral("Bs_ClientInfo");

Database& db() { return DM->AdoConn(); }

QString storedHash(const QString& clientID)
{
    const QVariant v = db().scalar(QStringLiteral("Select FPassWork From Bs_ClientInfo Where FClientID=?"), {clientID});
    // A null column is treated as an empty hash, that is, no password.
    return v.isNull() ? QString() : v.toString();
}

// A card without a password matches only the empty text.
bool matches(const QString& stored, const QString& typed)
{
    return stored.isEmpty() ? typed.isEmpty() : Passwords::verify(stored, typed);
}

bool codeTaken(const QString& code, const QString& exceptID)
{
    // The member's own row is excluded, so re-saving a member with its unchanged number is not a
    // conflict.
    return db().scalar(QStringLiteral("Select Count(*) From Bs_ClientInfo Where FClientID<>? And FClientCode=?"),
                       {exceptID, code})
               .toInt()
        > 0;
}

// A write the database refused: the unique card number explains most; else its own text.
Members::Refusal refusedWrite(const QString& code, const QString& clientID, const QString& error)
{
    // When the refused write's card number is now held by another member, that explains the
    // failure. Otherwise the database's own text is shown, or a generic message if it is empty.
    if (codeTaken(code, clientID)) return {QStringLiteral("会员卡号已存在!"), {}};
    return {error.isEmpty() ? QStringLiteral("会员信息保存失败!") : error, {}};
}

} // namespace

namespace Members {

Refusal closingCheck(const Draft& d)
{
    // Checks run in form order, and the first failure is returned with the widget to focus. The
    // card-number query runs last, only once the form itself is complete.
    if (d.clientCode.trimmed().isEmpty()) return {QStringLiteral("会员卡号不能为空!"), QStringLiteral("TxtClientCode")};
    if (d.clientName.trimmed().isEmpty()) return {QStringLiteral("车主姓名不能为空!"), QStringLiteral("TxtClientName")};
    if (d.level.trimmed().isEmpty()) return {QStringLiteral("请选择会员等级!"), QStringLiteral("TxtType")};
    if (d.password != d.confirmation)
        return {QStringLiteral("确认密码与会员密码不一致，请重新输入!"), QStringLiteral("TxtPass1")};
    if (codeTaken(d.clientCode.trimmed(), d.clientID)) return {QStringLiteral("会员卡号已存在!"), {}};
    return {};
}

Locks locksFor(const QString& clientID, double payMoney, bool expires)
{
    Locks l;
    // Once money has been paid in, the opening balance can no longer be edited.
    if (payMoney > 0) l.openingBalance = true;
    // A member whose ID is used elsewhere keeps its card number, points and opening balance fixed.
    if (!clientID.isEmpty() && DM->CheckDataUsed(kTable, QStringLiteral("FClientID"), false, clientID))
        l.cardNumber = l.points = l.openingBalance = true;
    if (DM->StockInitAudited) l.points = l.openingBalance = true;
    // The walk-in member has all of its fields locked. For other members, the expiry date is
    // editable only when the card expires.
    if (clientID == kWalkInID) {
        l.level = l.autoUpgrade = l.cardNumber = l.name = l.points = l.openingBalance = true;
        l.expiry = l.expiryDate = true;
    } else {
        l.expiryDate = !expires;
    }
    return l;
}

PasswordEdit passwordEdit(const QString& password, const QString& confirmation, bool clear)
{
    // Clearing wins over any typed text. With both boxes empty the stored password is kept;
    // otherwise the typed password is set. A mismatch with the confirmation is caught earlier by
    // closingCheck.
    if (clear) return {PasswordEdit::Clear, {}};
    if (password.isEmpty() && confirmation.isEmpty()) return {PasswordEdit::Keep, {}};
    return {PasswordEdit::Set, password};
}

Refusal save(RowSet& rows, const PasswordEdit& password)
{
    const int row = rows.editRow();
    const QString id = rows.value(row, QStringLiteral("FClientID")).toString();
    const QString code = rows.value(row, QStringLiteral("FClientCode")).toString();
    // Hashing takes a moment: before the transaction.
    const QString hash = password.change == PasswordEdit::Set ? Passwords::hash(password.text) : QString();
    bool posted = false;
    try {
        Database::Transaction tx(db());
        // A failed post is raised as a DbError, so the transaction is not committed and the
        // refusal path below handles it.
        if (!rows.post()) throw DbError(rows.lastError());
        posted = true;
        if (password.change != PasswordEdit::Keep)
            db().exec(QStringLiteral("Update Bs_ClientInfo Set FPassWork=? Where FClientID=?"), {hash, id});
        tx.commit();
    } catch (const DbError& e) {
        // The row was written and then rolled back: show what the database holds.
        if (posted) rows.open();
        return refusedWrite(code, id, e.message());
    }
    return {};
}

bool hasPassword(const QString& clientID) { return !storedHash(clientID).isEmpty(); }

bool verifyPassword(const QString& clientID, const QString& typed) { return matches(storedHash(clientID), typed); }

void writePassword(const QString& clientID, const QString& password)
{
    db().exec(QStringLiteral("Update Bs_ClientInfo Set FPassWork=? Where FClientID=?"),
              {password.isEmpty() ? QStringLiteral("") : Passwords::hash(password), clientID});
}

bool isDisabled(const QString& clientID)
{
    return db().scalar(QStringLiteral("Select COALESCE(FEnable,0) From Bs_ClientInfo Where FClientID=?"), {clientID}).toInt() != 0;
}

Refusal deleteCheck(const QString& clientID)
{
    if (clientID == kWalkInID) return {QStringLiteral("系统内置会员，不允许删除！"), {}};
    return {};
}

Refusal exchangeCard(const Exchange& x)
{
    const QList<QSqlRecord> found = db().rows(
        QStringLiteral("Select FClientCode,FPassWork,COALESCE(FEnable,0) From Bs_ClientInfo Where FClientID=?"), {x.clientID});
    if (found.isEmpty()) return {QStringLiteral("该会员不存在！"), {}};
    const QString oldCode = found.first().value(0).toString();
    const QString stored = found.first().value(1).isNull() ? QString() : found.first().value(1).toString();
    // The member's existence is checked first, then the walk-in member is refused, then disabled
    // cards. Only then are the new number and the passwords checked.
    if (x.clientID == kWalkInID) return {QStringLiteral("系统内置会员，不允许换卡！"), {}};
    if (found.first().value(2).toInt() != 0) return {QStringLiteral("该会员卡已禁用，不允许换卡！"), {}};

    const QString code = x.newCode.trimmed();
    if (code.isEmpty()) return {QStringLiteral("新会员卡号不能为空！"), QStringLiteral("TxtNewClientCode")};
    if (db().exists(QStringLiteral("Select 1 From Bs_ClientInfo Where FClientCode=?"), {code}))
        return {QStringLiteral("新会员卡号已存在，请重新输入！"), QStringLiteral("TxtNewClientCode")};
    // A card without a password accepts only an empty old password.
    if (!matches(stored, x.oldPassword)) return {QStringLiteral("旧密码不正确，请重新输入！"), QStringLiteral("TxtOldPass")};
    if (x.newPassword != x.confirmation)
        return {QStringLiteral("新卡密码与确认密码不一致，请重新输入！"), QStringLiteral("TxtPass1")};

    const QString hash = x.newPassword.isEmpty() ? QStringLiteral("") : Passwords::hash(x.newPassword);
    try {
        Database::Transaction tx(db());
        // Only the card as it was checked: another workstation may have changed it meanwhile.
        QSqlQuery q = db().exec(QStringLiteral("Update Bs_ClientInfo Set FOldClientCode=FClientCode,FClientCode=?,FPassWork=? "
                                               "Where FClientID=? And FClientCode=? And COALESCE(FEnable,0)=0"),
                                {code, hash, x.clientID, oldCode});
        // When no row matches, the card was changed or disabled since it was read. Returning
        // leaves the transaction uncommitted, so nothing is written.
        if (q.numRowsAffected() != 1) return {QStringLiteral("会员卡已被其他人修改，请重新打开后再试！"), {}};
        tx.commit();
    } catch (const DbError& e) {
        return refusedWrite(code, x.clientID, e.message());
    }
    return {};
}

QStringList listColumns()
{
    QStringList out;
    const QStringList kept = Effects::keptColumns(kTable);
    for (const ColumnDef& c : Schema::instance().table(kTable)->columns)
        if (c.name != QLatin1String("FPassWork") && !kept.contains(c.name, Qt::CaseInsensitive)) out << c.name;
    return out;
}

QString plateKey(const QString& plate)
{
    QString k = plate;
    // Removes the listed separator characters and upper-cases the rest, so differently typed forms
    // of the same plate compare equal.
    for (const QChar c : {QChar(0x00B7), QChar(0x30FB), QChar(0x2022), QChar('.'), QChar(' '), QChar(0x3000), QChar('-')}) k.remove(c);
    return k.toUpper();
}

QStringList findAtCounter(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    auto ids = [](const QString& sql, const Params& params) {
        QStringList out;
        for (const QSqlRecord& r : DM->OpenSQL(sql, params)) out << r.value(0).toString();
        return out;
    };
    // An exact card number wins. Then a plate match is tried, then an exact name. Each step may
    // return several IDs, ordered by card number.
    QStringList found = ids(QStringLiteral("select FClientID from Bs_ClientInfo where FClientCode=?"), {t});
    if (!found.isEmpty()) return found;
    const QString plate = plateKey(t);
    if (!plate.isEmpty())
        found = ids(QStringLiteral("select FClientID from Bs_ClientInfo where upper(replace(replace(replace(replace("
                                   "coalesce(FCarNum,''),?,''),' ',''),'-',''),'.',''))=? order by FClientCode"),
                    {QString(QChar(0x00B7)), plate});
    if (!found.isEmpty()) return found;
    return ids(QStringLiteral("select FClientID from Bs_ClientInfo where FClientName=? order by FClientCode"), {t});
}

} // namespace Members
