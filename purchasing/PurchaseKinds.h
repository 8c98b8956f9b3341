#pragma once
#include "core/BillKind.h"

// The purchase bill and the purchase return as bill kinds.
namespace PurchaseKinds {
BillKind buy();
BillKind buyReturn();
// The price-rise lines of a purchase: goods bought dearer than on the latest earlier
// purchase, one text line each; empty when none.
QString priceRises(BillSession& bill);
} // namespace PurchaseKinds
