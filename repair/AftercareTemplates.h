#pragma once
#include "printing/ReportTemplate.h"

// The printed return-call and insurance registration lists, on landscape paper.
namespace AftercareTemplates {
ReportTemplate returnCalls();   // "客户回访记录": the period of the calls above the list
ReportTemplate registrations(); // "保险登记表"
} // namespace AftercareTemplates
