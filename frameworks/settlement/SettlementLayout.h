#pragma once
#include "frameworks/bill/BillWindowDef.h"
#include "frameworks/settlement/SettlementKind.h"

// The window of a settlement bill: the partner fields the subsystem gives (provider box;
// member box and card number), handler, date, type, amount, account, remark, and the lines.
namespace SettlementLayout {
BillWindowDef make(const SettlementTexts& t, const QList<BillHeaderField>& partnerFields);
}
