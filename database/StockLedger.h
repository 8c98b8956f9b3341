#pragma once
#include "database/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Every stock movement of the shop, read from the same declarations that keep
// C_StockMain (Effects::all(), the C_StockMain.FAmount effects): each stock-moving line
// table with its direction, warehouse and condition (bills in force only). So the
// movements always add up to the kept stock, and a new stock-moving bill kind joins the
// ledger with its effect and one name in StockLedger::billTypes().
namespace StockLedger {
// "单据类型" shown for the movements of each stock effect, by effect name.
const QList<QPair<QString, QString>>& billTypes();
QString billType(const QString& effectName);

// One branch per stock effect; its rows are the movements, one per line and direction:
//   FBillType, FBillID, FBillCode, FBillDate, FMakeTime, FListID, FGoodsID, FColourID,
//   FStockID, FAmount (signed: + into the warehouse, − out of it).
// `goods`, `colour`, `stock` and `date` are the branch's expressions for those columns, so
// a caller filters inside each branch, before the union, where the indexes help.
struct Branch {
    QString select; // the branch's SELECT … FROM … WHERE condition
    QString goods, colour, stock, date;
};
QList<Branch> branches();
// The union of the branches, each with `filter(branch)` appended (" AND …"); the caller
// binds the filter's values once per branch.
QString sql(const std::function<QString(const Branch&)>& filter);
} // namespace StockLedger
