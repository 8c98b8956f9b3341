#pragma once
#include "printing/ReportTemplate.h"

// The printed stock bills: title, number, date, handler, remark, the bill's own header line
// (warehouses or type), the lines with their totals and the total in capital numerals.
namespace StockTemplates {
ReportTemplate bill(const QString& headerLine);
}
