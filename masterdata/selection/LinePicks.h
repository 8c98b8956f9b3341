#pragma once
#include <QSqlRecord>
#include <QVariant>

class BillLineSet;

// Lines written by the charge, employee and stock dialogs into a caller's line set: the
// blank last line gets the chosen row, then a new blank line follows, so the bill always
// ends with one.
namespace LinePicks {
// FChargeID and FChargeCode (and FChargeName for the settlement) of a charge item.
void writeCharge(BillLineSet& lines, const QSqlRecord& charge, bool withName);
// FEmployeeID with FAmount and FAllMoney 0; the new blank line belongs to the current
// service item (FWXBillID, FWXListID).
void writeWorker(BillLineSet& lines, const QSqlRecord& employee, const QVariant& itemBillID, const QVariant& itemListID);

// The stocktaking bill already has a line of this goods item and colour (an empty colour
// equals a missing one).
bool onStockCheck(const BillLineSet& lines, const QVariant& goodsID, const QVariant& colourID);
// One stock row (C_StockMain with goods columns) into the stocktaking bill: the counted
// quantity starts at the stock quantity, the price is the goods' cost price. False, and
// nothing written, when the goods item and colour are already on the bill.
bool writeStockRow(BillLineSet& lines, const QSqlRecord& stockRow, const QVariant& headerStockID);
} // namespace LinePicks
