#pragma once
#include "frameworks/bill/BillWindowDef.h"

// The purchase bill and the purchase return as windows: their kinds, header fields and
// line columns.
namespace PurchaseLayout {
BillWindowDef buy();
BillWindowDef buyReturn();
} // namespace PurchaseLayout
