#pragma once
#include <QString>

class Database;

// The checks of the event dialog, in the order they run; each refusal names the box that
// gets the focus.
namespace EventRules {
struct Event {
    QString billID, billCode, billDate, clientID, hintDate, remark;
};
struct Refusal {
    QString message;
    QString focus;      // control name
    bool info = false;  // "系统信息" rather than "系统提示"
};
// Empty message: the event may be stored.
Refusal check(Database& db, const Event& e);
} // namespace EventRules
