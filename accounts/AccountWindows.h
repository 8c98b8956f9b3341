#pragma once
#include "frameworks/statistics/StatWindowDef.h"

// The payables, receivables and partner account windows, declared on the statistics window
// class and registered under their class names.
QList<StatWindowDef> accountWindows();
