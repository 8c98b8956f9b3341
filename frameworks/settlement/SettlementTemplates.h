#pragma once
#include "printing/ReportTemplate.h"

// The printed payment and receipt: title, partner and account, the settled bills with
// the total paid and the total in capital numerals.
namespace SettlementTemplates {
ReportTemplate bill(const QString& partnerColumn);
}
