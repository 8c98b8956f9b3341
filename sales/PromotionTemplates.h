#pragma once
#include "printing/ReportTemplate.h"

// The printed promotion, spending-band and voucher bills: the campaign's theme, period and
// scope above its lines.
namespace PromotionTemplates {
ReportTemplate promotion(); // "促销单"
ReportTemplate bands();     // "优惠折扣单"
ReportTemplate voucher();   // "现金抵用卷"
} // namespace PromotionTemplates
