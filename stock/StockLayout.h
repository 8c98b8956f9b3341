#pragma once
#include "frameworks/bill/BillWindowDef.h"

// The four stock bill windows: kind, header fields, grid columns, toolbar.
namespace StockLayout {
BillWindowDef init();
BillWindowDef move();
BillWindowDef lose();
BillWindowDef check();
} // namespace StockLayout
