#pragma once
#include <QString>
#include <functional>

// Where a long database routine reports how far it is: `done` of `total` steps, and what it
// does now ("重算 C_Stock.FAmount"). A caller may stop the routine by throwing from it; the
// routine's transaction then rolls back.
using StepProgress = std::function<void(int done, int total, const QString& what)>;
