/*
 * Each hook is a function-local static std::function returned by reference, so subsystems assign
 * it and callers invoke it. The two sending-timer wrappers call their hooks only when set;
 * sendTimerRunning is false without a state hook.
 */
#include "frameworks/MainHooks.h"

std::function<void(QWidget*)>& MainHooks::startupReminder()
{
    static std::function<void(QWidget*)> hook;
    return hook;
}

std::function<void()>& MainHooks::sendReminderMessages()
{
    static std::function<void()> hook;
    return hook;
}

std::function<QStringList()>& MainHooks::serialPortNames()
{
    static std::function<QStringList()> hook;
    return hook;
}

std::function<void(bool)>& MainHooks::sendTimerControl()
{
    static std::function<void(bool)> hook;
    return hook;
}

std::function<bool()>& MainHooks::sendTimerState()
{
    static std::function<bool()> hook;
    return hook;
}

void MainHooks::setSendTimer(bool running)
{
    if (sendTimerControl()) sendTimerControl()(running);
}

bool MainHooks::sendTimerRunning() { return sendTimerState() && sendTimerState()(); }
