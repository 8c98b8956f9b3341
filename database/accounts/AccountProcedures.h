#pragma once
#include "database/statistics/StatisticsQuery.h"

// The accounts procedures: what the shop owes its providers and what its members owe it,
// bill by bill and as balances over a period (q.from..q.to, both days whole). The balances
// are read from the ledger of docs/accounts.md; the open amounts of bills are those of the
// payment pickers (database/UnPay). Money is rounded to cents.

// Bills towards providers (purchases, returns, advances, the opening payable) with what is
// settled and open. Alias C: the provider (FProviderCode, FProviderName), contains-matches.
// q.zero false: bills with something open ("未付"); true: bills settled to the cent ("已付").
ProcedureRows sp_B_BillPay(Database& db, const StatQuery& q);
const StatAliases& billPayAliases();

// The same towards members (wholesale sales and returns, advance receipts, repair
// settlements). Alias C: the member (FClientCode, FClientName, FCarNum).
ProcedureRows sp_S_BillRecive(Database& db, const StatQuery& q);
const StatAliases& billReciveAliases();

// Per provider (q.partnerID: one, empty: all): owed at the start, bought net of returns,
// paid, owed at the end, phone and address.
ProcedureRows Sp_AccountPay(Database& db, const StatQuery& q);
// One provider's bills of the period after an opening row, with what each added to the debt,
// what it paid and the debt after it. No provider: no rows.
ProcedureRows Sp_AccountPayList(Database& db, const StatQuery& q);

// Per provider: FFirstMoney + FBuyMoney − FReturnMoney − FPayMoney = FEndMoney, FPayMoney
// including the discounts FDisMoney, FRealMoney = FPayMoney − FDisMoney. q.zero: leave out
// providers whose every figure is zero.
ProcedureRows sp_B_AccountCollect(Database& db, const StatQuery& q);
// Per member: FFirstMoney + FInCardMoney − FSellMoney + FReturnMoney + FPayMoney = FEndMoney,
// the balance in the member's favour (its card money less what it owes on bills).
ProcedureRows sp_S_AccountCollect(Database& db, const StatQuery& q);

// One partner's account line by line: an opening row ("期初"), then every bill of the period
// with its goods lines (FAllMoney, returns negative), a row for what the bill's total differs
// from its lines, and a row for what it paid (FPayMoney); FSumMoney is the balance after each
// row, as the collect counts it. No partner: no rows.
ProcedureRows sp_B_AccountList(Database& db, const StatQuery& q);
ProcedureRows sp_S_AccountList(Database& db, const StatQuery& q);
