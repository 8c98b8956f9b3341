/*
 * Writes rows picked in selection dialogs into a bill's line set. Every write goes through fill,
 * which fills the blank last line and then appends a fresh blank one. A stock row is first checked
 * against the lines already on the bill, matching on trimmed goods and colour IDs.
 */
#include "masterdata/selection/LinePicks.h"

#include "core/BillLineSet.h"

namespace {
// Null and empty both become an empty string, so a missing colour matches an empty one.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
// A null field is written as an empty string instead of a null variant. A field name the record
// lacks also reads as null here, so it becomes empty too.
QVariant textOf(const QSqlRecord& r, const QString& field) { return r.value(field).isNull() ? QVariant(QString()) : r.value(field); }

// Steps 2 and 3: write the blank last line, then append a new blank line when it took a row.
void fill(BillLineSet& lines, const QVariantMap& values, const QVariantMap& blankLine = {})
{
    const int row = lines.ensureBlankLine();
    lines.setValues(row, values);
    // The last line is tested after the write. If the values left it blank, no line is appended,
    // so blank lines do not pile up.
    if (!lines.isBlank(lines.lineCount() - 1)) lines.appendLine(blankLine);
}
} // namespace

void LinePicks::writeCharge(BillLineSet& lines, const QSqlRecord& charge, bool withName)
{
    QVariantMap v = {{"FChargeID", textOf(charge, "FChargeID")}, {"FChargeCode", textOf(charge, "FChargeCode")}};
    if (withName) v.insert("FChargeName", textOf(charge, "FChargeName"));
    fill(lines, v);
}

void LinePicks::writeWorker(BillLineSet& lines, const QSqlRecord& employee, const QVariant& itemBillID,
                            const QVariant& itemListID)
{
    // The second map seeds the new blank line, so the next worker belongs to the same service
    // item.
    fill(lines, {{"FEmployeeID", textOf(employee, "FEmployeeID")}, {"FAmount", 0.0}, {"FAllMoney", 0.0}},
         {{"FWXBillID", itemBillID}, {"FWXListID", itemListID}});
}

bool LinePicks::onStockCheck(const BillLineSet& lines, const QVariant& goodsID, const QVariant& colourID)
{
    const QString goods = text(goodsID), colour = text(colourID);
    if (goods.isEmpty()) return false;
    for (int row = 0; row < lines.lineCount(); ++row)
        if (text(lines.value(row, "FGoodsID")) == goods && text(lines.value(row, "FColourID")) == colour) return true;
    return false;
}

bool LinePicks::writeStockRow(BillLineSet& lines, const QSqlRecord& stockRow, const QVariant& headerStockID)
{
    if (onStockCheck(lines, stockRow.value("FGoodsID"), stockRow.value("FColourID"))) return false;
    const QVariant amount = stockRow.value("FAmount").toDouble();
    QVariantMap v;
    for (const char* f : {"FBarCode", "FGoodsID", "FGoodsCode", "FUnitID", "FColourID"}) v.insert(f, textOf(stockRow, f));
    v.insert("FStockID", headerStockID);
    v.insert("FStockAmount", amount);
    v.insert("FCheckAmount", amount);
    v.insert("FAmount", QVariant());
    v.insert("FPrice", stockRow.value("FCostPrice").toDouble());
    fill(lines, v);
    return true;
}
