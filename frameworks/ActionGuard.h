#pragma once
#include <QString>
#include <functional>

class QObject;

// Every window action runs under this guard: a database error (a lost PostgreSQL connection,
// SQLite still locked after its wait) is shown in the "错误框" and the action ends there,
// leaving the window and its unsaved entries as they were. The program never ends because
// of one.
namespace ActionGuard {
// Runs `action`; false when it threw (the error has been shown).
bool run(const std::function<void()>& action);

// A slot for connect() that runs `action` under the guard; the signal's arguments are
// dropped: connect(act_Add, &QAction::triggered, this, ActionGuard::slot([this] { add(); })).
template <typename F>
auto slot(F action)
{
    return [action = std::move(action)](auto&&...) { run(action); };
}
// The same for a member function without arguments: ActionGuard::slot(this, &T::act_AddExecute).
template <typename T, typename R>
auto slot(T* object, R (T::*method)())
{
    return [object, method](auto&&...) { run([object, method] { (object->*method)(); }); };
}
// The text shown for an error: the shop's words first, the database's reason below.
QString errorText(const QString& reason);
} // namespace ActionGuard
