#pragma once
#include "database/Database.h"
#include "database/ProcedureRows.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantList>

// The stock views' procedures, over the stock ledger (database/StockLedger.h).

#include "database/StockLedger.h"

// StockLedger::sql for a caller that joins Bs_GoodsInfo itself and keeps only the goods that
// keep stock (FProperty = 1): the branches leave out their own check of the goods, which the
// join makes once per line.
QString stockGoodsLedgerSql(const std::function<QString(const StockLedger::Branch&)>& filter);


struct StockListFilter {
    QDate from, to;   // both days count whole
    QString goodsID;
    QString stockID;  // empty: every warehouse
};

// The movements of one goods item in the period: first the stock before it ("期初结存"),
// then each movement in date order with the stock after it. Fields FBillType, FBillDate,
// FBillCode, FInAmount, FOutAmount, FStockAmount. Invalid or reversed dates give no rows.
ProcedureRows Sp_C_StockList(Database& db, const StockListFilter& filter);
// The opening stock of the period alone (the ledger before `from`).
double stockBefore(Database& db, const QString& goodsID, const QString& stockID, const QDate& from);

struct StockMoneyFilter {
    QDate fromMonth, toMonth; // any day of each month; both months count whole
    QString stockID;          // empty: every warehouse
};

// Stock at the end of each month per warehouse: FMonth ("YYYY-MM"), FStockID, FStockName,
// FStockAmount and FStockMoney, the quantity valued at each goods item's current cost
// price. A warehouse is listed from the first month it holds a movement.
ProcedureRows Sp_C_StockMoney(Database& db, const StockMoneyFilter& filter);
