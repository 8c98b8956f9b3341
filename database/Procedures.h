#pragma once
#include "database/Database.h"

#include <QList>
#include <QSqlRecord>

// The stored procedures the programs call, as functions of the database layer.

// New internal ID (flag 0) or visible code / bill number (flag 1) for table.field.
// Table and field must be declared in the schema. Safe when several workstations ask at once.
QString Sp_GetCode(Database& db, const QString& table, const QString& field, int flag);

// Names of the data that refer to `data` as table.field, joined by "、"; empty when unused.
QString sp_A_Correlate(Database& db, const QString& tableName, const QString& fieldName, const QString& data);

// Nets this user's, run's and window's negative-stock rows of one bill per goods, colour and
// warehouse against current stock; one row for each combination that would end below zero
// with FGoodsCode, FGoodsName, FSpec, FChColourName, FStockName, FChUnitName, FAmount,
// FStockAmount, FUnAmount.
QList<QSqlRecord> sp_CheckStockAmount(Database& db, const QString& userID, const QString& guid,
                                      const QString& formName, const QString& billID);
