#pragma once
#include "database/Reminders.h"

// A window that works on reminder rows handed to it before it shows (the text-message
// window gets the reminder window's current rows).
class TakesReminderRows {
public:
    virtual ~TakesReminderRows() = default;
    virtual void takeReminderRows(const QList<Reminders::Row>& rows) = 0;
};
