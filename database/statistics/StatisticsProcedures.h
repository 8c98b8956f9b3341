#pragma once
#include "database/statistics/StatisticsQuery.h"

// The statistics procedures. Each takes the period, the variant (`sign`) and conditions on
// the aliases it declares, and returns rows under the documented field names (further fields,
// such as the keys a drill-down hands over, ride along). docs/statistics.md says how each
// figure is computed.

// Purchases net of returns. Aliases A (FBillType, FUserName), B provider, C goods, D category,
// E colour. Signs: "1" per provider, "2" per FUserName, "3" per goods and colour, "4" lines.
ProcedureRows sp_B_BuyCollect(Database& db, const StatQuery& q);
const StatAliases& buyCollectAliases();

// Sales — front-counter sales ("会员销售"), wholesale sales ("批发销售") and returns
// ("批发退货", negative). Aliases as purchases with B the member. Signs as purchases.
ProcedureRows sp_S_SellCollect(Database& db, const StatQuery& q);
const StatAliases& sellCollectAliases();

// Repair orders' lines. Aliases A (FAccountType, FCarNum), B member, C item or part, D its
// category, E its colour. Signs: "1" per item and settlement type, "2" item lines, "3" per
// part and settlement type, "4" part lines.
ProcedureRows sp_WX_ServiceCollect(Database& db, const StatQuery& q);
const StatAliases& serviceCollectAliases();

// Dispatch of repair items to workers, by the repair order's date. Aliases B repair order,
// D member, E repair item, H employee. Signs: "1" per employee, "2" dispatch lines.
ProcedureRows sp_WX_ServiceSendCollect(Database& db, const StatQuery& q);
const StatAliases& serviceSendCollectAliases();

// Front-counter sales per goods and colour. Aliases C member, D goods, E category, F colour.
ProcedureRows sp_S_PosCollect(Database& db, const StatQuery& q);
const StatAliases& posCollectAliases();

// Stock movements over the stock ledger. Aliases A goods, B category; q.stockID a warehouse.
// Sign "1": per goods FFirstAmount + FInAmount − FOutAmount = FEndAmount; "2": per goods a
// heading row (empty FBillType, the opening stock) then its movements with the stock after each.
ProcedureRows Sp_C_StockCollect(Database& db, const StatQuery& q);
const StatAliases& stockCollectAliases();

// The business overview: one row of 56 figures (docs/statistics.md).
ProcedureRows sp_S_Business(Database& db, const StatQuery& q);

// The period's takings per day (every day of the period, 0 when nothing): FDay, FPosMoney
// (front-counter sales), FSellMoney (wholesale sales less returns), FFootMoney (type "A"
// settlements; type "B" ones only gather those).
ProcedureRows dailyTakings(Database& db, const StatQuery& q);
