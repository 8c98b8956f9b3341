#pragma once
#include <QString>
#include <QStringList>

class RowSet;

// The rules of member records and cards, callable without a window: the member dialog's
// closing checks and locks, card passwords, card exchange and the walk-in member.
// They work on the data module's connection.
namespace Members {

// The built-in walk-in member "零售".
inline const QString kWalkInID = QStringLiteral("0");

// A refused step: the message (caption "系统提示") and the control that gets the focus
// (empty: the focus stays). A default-constructed refusal means everything passed.
struct Refusal {
    QString message;
    QString focus;
    bool refused() const { return !message.isEmpty(); }
};

// What the member dialog holds when it is closed with a save.
struct Draft {
    QString clientID;
    QString clientCode;
    QString clientName;
    QString level; // FTypeID
    QString password;
    QString confirmation;
};

// The five closing checks, in order; the first failure is returned.
Refusal closingCheck(const Draft& draft);

// The member dialog's controls that are disabled (true = locked) for one member.
struct Locks {
    bool level = false;
    bool autoUpgrade = false;
    bool cardNumber = false;
    bool name = false;
    bool points = false;
    bool openingBalance = false;
    bool expiry = false;     // the expiry flag
    bool expiryDate = false; // the expiry date
};
// `payMoney` is the member's paid amount, `expires` its FIsPass; a member not yet saved has
// no references.
Locks locksFor(const QString& clientID, double payMoney, bool expires);

// What saving the dialog does to the card password. The stored hash is never shown, so an
// empty pair keeps it; removing it is the explicit `clear` choice.
struct PasswordEdit {
    enum Change { Keep, Set, Clear };
    Change change = Keep;
    QString text;
};
PasswordEdit passwordEdit(const QString& password, const QString& confirmation, bool clear);

// Writes the member row of the dialog (the row in insert or edit state) and its password
// change in one transaction. A refusal tells why (a card number another workstation has
// just given, or the database's text); the row then stays in its state.
Refusal save(RowSet& rows, const PasswordEdit& password);

// --- card passwords -------------------------------------------------------------------------
// True when the member's card carries a password.
bool hasPassword(const QString& clientID);
// The one check of a typed card password: exact and case-sensitive against the stored hash.
// A card without a password matches only the empty text.
bool verifyPassword(const QString& clientID, const QString& typed);
// Stores the hash of `password`; an empty text removes the password.
void writePassword(const QString& clientID, const QString& password);

// --- finding a member at the counter ----------------------------------------------------------
// What a plate is compared as: without the dot, blanks and dashes, letters in capitals
// ("粤b 14653" and "粤B·14653" are the same car).
QString plateKey(const QString& plate);
// The members the card box's text names: the card number exactly; else the plate, typed with
// or without its dot; else the member's name exactly. Empty when none.
QStringList findAtCounter(const QString& typed);

// --- the member list's rules ---------------------------------------------------------------
bool isDisabled(const QString& clientID);
// The walk-in member cannot be deleted.
Refusal deleteCheck(const QString& clientID);

// --- card exchange --------------------------------------------------------------------------
struct Exchange {
    QString clientID;
    QString newCode;
    QString oldPassword;
    QString newPassword;
    QString confirmation;
};
// Runs the exchange's checks in order and, when all pass, gives the member the new card
// number (the old one kept in FOldClientCode) and the new password's hash (none when empty).
Refusal exchangeCard(const Exchange& exchange);

// Columns of Bs_ClientInfo a window may select: all but the password hash and the values
// the database keeps (Effects::keptColumns).
QStringList listColumns();

} // namespace Members
