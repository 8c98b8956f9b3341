#pragma once
#include <QString>

// "删除" in the sales query: front-counter sales only, for a role holding "删除" of "Sell005".
namespace SellBillDelete {
enum class Outcome { NoRight, NotPosSale, Kept, Deleted, Failed };
// The command on a row of kind `billType`: the right, the wholesale refusal, the question,
// the delete (core/PosSaleDelete) and the message telling how it went.
Outcome run(const QString& billType, const QString& billID);
} // namespace SellBillDelete
