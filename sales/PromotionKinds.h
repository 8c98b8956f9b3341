#pragma once
#include "core/BillKind.h"

// The shop's price campaigns as bill kinds: promotions per goods or for all goods, discount
// bands by spending, and cash voucher kinds with their goods and face values.
namespace PromotionKinds {
BillKind sales();
BillKind discount();
BillKind cash();
} // namespace PromotionKinds
