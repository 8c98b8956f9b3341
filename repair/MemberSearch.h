#pragma once
#include <QString>
#include <functional>

class QLineEdit;

// A text box over the members, a list too large to load: typing offers the first matches by
// name or card number; picking one hands its key on, and emptying the box hands on "".
namespace MemberSearch {
void attach(QLineEdit* edit, std::function<void(const QString& clientID)> chosen);
// The name a box shows for a member ("" for none).
QString name(const QString& clientID);
} // namespace MemberSearch
