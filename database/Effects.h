#pragma once
#include "database/Database.h"

#include <QList>
#include <QPair>
#include <QStringList>

// A value the database derives from saved bills. Every row of `source` (a bill's line table,
// or a header table) that meets `condition` adds sign × `value` to `targetColumn` of the
// `target` row whose key columns equal the given expressions over the source row.
// Triggers on both backends keep the targets in step on insert, update and delete of
// source rows (and on update of `header` rows when the condition reads the header);
// rebuild() recomputes every target from the bills.
//
// In `keys`, `value` and `condition`, S. names the source row and H. the header row
// (joined on FBillID).
struct Effect {
    QString name;                           // short, unique: used in trigger names
    QString source;                         // e.g. "B_BuyList"
    QString header;                         // optional header table, e.g. "B_BuyMain"
    QString target;                         // e.g. "C_StockMain"
    QList<QPair<QString, QString>> keys;    // target column <- expression over S./H.
    QString targetColumn;                   // e.g. "FAmount"
    QString value;                          // e.g. "S.FAmount"
    int sign = 1;
    QString condition;                      // e.g. "EXISTS(SELECT 1 FROM Bs_GoodsInfo G WHERE G.FGoodsID=S.FGoodsID AND G.FProperty=1)"
    bool createTarget = false;              // insert the target row when it is missing (current stock)
};

namespace Effects {
// The declared effects of the shop. Each bill kind adds its lines here.
const QList<Effect>& all();

void installTriggers(Database& db, const QList<Effect>& effects = all());
void rebuild(Database& db, const QList<Effect>& effects = all());
// Kept values that differ from a rebuild, one readable line each; empty when all agree.
QStringList differences(Database& db, const QList<Effect>& effects = all());
} // namespace Effects
