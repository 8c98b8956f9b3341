#pragma once
#include "core/BillKind.h"

// The four stock bills as bill kinds: initial stock, transfer, loss and overflow, stocktaking.
namespace StockKinds {
BillKind init();
BillKind move();
BillKind lose();
BillKind check();

// Stocktaking line money: the difference counted − book is the line's quantity and is
// valued at the line's price.
void checkMoney(BillSession& bill, BillLineSet& lines, int row);
} // namespace StockKinds
