#pragma once
#include "printing/ReportTemplate.h"

// The member list's own print template: the member roll on landscape paper.
namespace MemberTemplates {
extern const QString kRollName; // "会员名册"
ReportTemplate roll();
} // namespace MemberTemplates
