#pragma once
#include <QString>

class Database;

// "删除" in the sales query: front-counter sales only, for a role holding "删除" of "Sell005".
namespace SellBillDelete {
// Deletes the lines and the header of one front-counter sale in one transaction; the
// database's upkeep gives back the stock, the card balance and the points. False (nothing
// deleted) when there is no such sale; a database error throws DbError and deletes nothing.
bool deletePosSale(Database& db, const QString& billID);

enum class Outcome { NoRight, NotPosSale, Kept, Deleted, Failed };
// The command on a row of kind `billType`: the right, the wholesale refusal, the question,
// the delete and the message telling how it went.
Outcome run(const QString& billType, const QString& billID);
} // namespace SellBillDelete
