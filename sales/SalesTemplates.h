#pragma once
#include "printing/ReportTemplate.h"

// The printed sales bill and sales return: title, member, the lines with their totals and
// the total in capital numerals.
namespace SalesTemplates {
ReportTemplate bill();
}
