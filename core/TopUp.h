#pragma once
#include "core/ChargeRules.h"

#include <QString>
#include <optional>

// A member's top-up ("会员续费"): one S_ClientMoney row; the database raises the balance.
namespace TopUp {

// Why the member cannot be topped up at all (the walk-in member, a disabled card); empty
// when it can.
QString refusal(const QString& clientID);
// The amount's checks in order; the first failing message, or empty.
QString amountCheck(const QString& amountText);
// Writes the row (explicit columns, bound values) for a payment already collected. Checks the
// member again inside the transaction. False with the reason in `error` when nothing was written.
bool write(const QString& clientID, double amount, const QString& remark, const Charge::Result& paid,
           QString* error = nullptr, QString* billID = nullptr);
// The dialog's OK: checks, the payment through ChargeService (no card part), the row, and
// "充值成功！" only when it was stored. Messages go through Prompt; `focus` names the box.
bool run(const QString& clientID, const QString& amountText, const QString& remark, QString* billID = nullptr);

} // namespace TopUp
