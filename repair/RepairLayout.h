#pragma once
#include "frameworks/bill/BillWindowDef.h"

// The three workshop bill windows as declarations: header, tabs and toolbar.
namespace RepairLayout {
BillWindowDef prize();
BillWindowDef service();
BillWindowDef foot();
// The bills grid of the three quote pickers; a settlement's shows its type after the date.
QList<GridColumn> pickerBills(bool withType);
} // namespace RepairLayout
