#pragma once
#include <QDate>

// The demo shop writes its history as made on the bills' own days: while a day is set, the
// server's clock (Database::serverToday, serverNow) reads that day, in opening hours, a
// little later at every reading. An invalid day: the server's own clock.
namespace DemoClock {
void setDay(const QDate& day);
QDate day();
} // namespace DemoClock
