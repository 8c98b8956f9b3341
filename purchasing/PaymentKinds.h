#pragma once
#include "frameworks/settlement/SettlementKind.h"

// The supplier payment ("付款单") as a settlement bill.
namespace PaymentKinds {
const SettlementTexts& texts();
BillKind payment();
} // namespace PaymentKinds
