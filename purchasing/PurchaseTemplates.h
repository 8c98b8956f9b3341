#pragma once
#include "printing/ReportTemplate.h"

// The printed purchase bill and purchase return: title, the header values, the lines with
// their totals and the total in capital numerals.
namespace PurchaseTemplates {
ReportTemplate bill(const QString& dateLabel);
}
