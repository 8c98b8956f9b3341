#pragma once
#include "database/Database.h"
#include "database/Progress.h"

#include <QList>
#include <QPair>
#include <QStringList>

// A value the database derives from saved bills. Effects naming the same `target` and
// `targetColumn` form one kept value; docs/derived-values.md describes the rules.
//
// Sum: every row of `source` (a bill's line table, or a header table) that meets
// `condition` adds sign × `value` to `targetColumn` of the `target` row whose key columns
// equal the given expressions over the source row.
// Average: the kept value is Σ sign × `value` / Σ sign × `weight` over the source rows of
// all the column's effects (e.g. money / quantity). While that quantity is not above zero
// it is the target row's `startColumn` (an opening value typed by the user), or, without
// one, it is left as it is.
//
// Triggers on both backends keep the targets in step on insert, update and delete of
// source rows and of their `header` rows; rebuild() recomputes every target from the bills.
//
// In `keys`, `value`, `weight` and `condition`, S. names the source row and H. the header
// row (joined on FBillID). With a header, a line counts only while its header row exists.
// Text key columns of a target hold '' for "none": a NULL key expression means ''.
struct Effect {
    enum class Kind { Sum, Average };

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
    Kind kind = Kind::Sum;
    QString weight;                         // Average: the divisor's expression, e.g. "S.FAmount"
    QString startColumn;                    // Average: target column holding the value used without bills
};

namespace Effects {
// The declared effects of the shop, gathered from each subsystem's declarations
// (database/schema/*Effects.cpp).
const QList<Effect>& all();

// The columns of `table` whose values the database keeps (targets of the effects), as the
// effects name them; the table name is matched ignoring case. Generic row writes never
// write these.
QStringList keptColumns(const QString& table);
QStringList keptColumns(const QString& table, const QList<Effect>& effects);

// Current stock (C_StockMain.FAmount) moved by a bill kind's lines: stock goods only, and
// only rows that also meet `condition` (e.g. "H.FAuditing = 1") when one is given.
Effect stockMove(const QString& name, const QString& lines, const QString& header, int sign,
                 const QString& condition = {});
// The twin of a current-stock effect keeping C_StockMonth: the same lines and condition,
// keyed by the bill's month, warehouse and goods.
Effect stockMonth(const Effect& stockMove);
// Lines feeding the weighted average cost price of goods (Bs_GoodsInfo.FCostPrice), which
// is the opening cost FInitCostPrice while nothing of the purchased quantity is left.
Effect averageCost(const QString& name, const QString& lines, const QString& header, int sign);

// Installs exactly these effects' triggers: every engine trigger not in the list is
// dropped, and the listed ones are re-created. Safe to run on every schema upgrade.
// A faulty declaration throws DbError.
void installTriggers(Database& db, const QList<Effect>& effects = all());
// Recomputes every kept value from the bills, in one transaction.
void rebuild(Database& db, const QList<Effect>& effects = all(), const StepProgress& progress = {});
// Kept values that differ from a rebuild, one readable line each; empty when all agree.
QStringList differences(Database& db, const QList<Effect>& effects = all(), const StepProgress& progress = {});
} // namespace Effects

// Each subsystem declares its effects in one function (database/schema/*Effects.cpp).
void declarePurchaseEffects(QList<Effect>& list);
void declareMemberEffects(QList<Effect>& list);
void declareRepairEffects(QList<Effect>& list);
void declareStockEffects(QList<Effect>& list);
void declarePaymentEffects(QList<Effect>& list);
void declareSalesEffects(QList<Effect>& list);
void declareFrontCounterEffects(QList<Effect>& list);
void declareAccountEffects(QList<Effect>& list);
