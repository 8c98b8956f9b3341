#pragma once
#include "core/ChargeRules.h"

#include <QDate>

class BillLineSet;

// Cash vouchers spent on a sale: the kinds valid on its day with what each may cover of its
// lines (the money of the goods the voucher names, or of every line), and the vouchers taken
// written as the sale's voucher lines (S_PosVoucher).
namespace Vouchers {
QList<Charge::Voucher> offered(const QDate& day, const BillLineSet& goodsLines);
// Replaces the voucher lines by what the payment took (none when it took no vouchers).
void record(BillLineSet& voucherLines, const Charge::Result& paid);
} // namespace Vouchers
