#pragma once
#include "frameworks/statistics/StatWindowDef.h"

// The seventeen statistics windows of purchases, sales, repair, dispatch, the front counter
// and stock movements, as declarations.
QList<StatWindowDef> statisticsWindows();
