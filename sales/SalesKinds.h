#pragma once
#include "core/BillKind.h"

// The wholesale sales bill and the sales return as bill kinds.
namespace SalesKinds {
BillKind sell();
BillKind sellReturn();
// True when a line of the bill was taken over from another bill: the member is tied to it.
bool hasTakenLines(const BillSession& bill);
} // namespace SalesKinds
