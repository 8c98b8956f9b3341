#pragma once
#include "frameworks/bill/BillWindowDef.h"

// The sales bill and the sales return as windows, and the member fields the receipt shares.
namespace SalesLayout {
BillWindowDef sell();
BillWindowDef sellReturn();
// "会员姓名：" over the members; disabled while `tied` says the member is bound to lines.
BillHeaderField memberBox(std::function<bool(const BillSession&)> tied = {});
// "会员卡号：": Enter looks the member up by card number; refused with `tiedMessage` while tied.
BillHeaderField cardEntry(std::function<bool(const BillSession&)> tied = {}, const QString& tiedMessage = {});
} // namespace SalesLayout
