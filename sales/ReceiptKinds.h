#pragma once
#include "frameworks/settlement/SettlementKind.h"

// The customer receipt ("收款单") as a settlement bill.
namespace ReceiptKinds {
const SettlementTexts& texts();
BillKind receipt();
} // namespace ReceiptKinds
