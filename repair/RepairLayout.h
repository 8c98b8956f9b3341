#pragma once
#include "frameworks/bill/BillWindowDef.h"

// The three workshop bill windows as declarations: header, tabs and toolbar.
namespace RepairLayout {
BillWindowDef prize();
BillWindowDef service();
BillWindowDef foot();
} // namespace RepairLayout
