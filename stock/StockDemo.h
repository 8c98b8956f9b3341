#pragma once

// The demo shop's stock bills, written through the bill sessions as the windows would.
namespace StockDemo {
// An initial stock bill put in force, dated before the first purchase.
void fillInitialStock();
// Transfers to a second warehouse, a loss, an overflow and a stocktaking with differences.
void fillStockBills();
} // namespace StockDemo
