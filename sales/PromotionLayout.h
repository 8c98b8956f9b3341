#pragma once
#include "frameworks/bill/BillWindowDef.h"

// Layouts of the promotion, discount-band and cash voucher windows.
namespace PromotionLayout {
BillWindowDef sales();
BillWindowDef discount();
BillWindowDef cash();
} // namespace PromotionLayout
