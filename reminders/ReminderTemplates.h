#pragma once
#include "printing/ReportTemplate.h"

// The reminder windows' own print templates, shipped beside the standard list:
// the event list, a call sheet of the due reminders (a blank column to note the answer),
// the reminder summary by day and the text-message log.
namespace ReminderTemplates {
extern const QString kEventsName;    // "事件清单"     (frmEvent)
extern const QString kCallSheetName; // "提醒电话单"   (frmHint)
extern const QString kSummaryName;   // "提醒汇总表"   (frmQryHint)
extern const QString kLogName;       // "短信发送记录" (frmQrySendMess)

ReportTemplate events();
ReportTemplate callSheet();
ReportTemplate summary();
ReportTemplate messageLog();
} // namespace ReminderTemplates
