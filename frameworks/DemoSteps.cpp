/*
 * Collects demo steps in a function-local static list and returns a copy, stable-sorted so steps
 * with the same order keep their registration order. DemoDay sets the demo clock's day for its
 * lifetime.
 */
#include "frameworks/DemoSteps.h"

#include "database/DemoClock.h"

#include <algorithm>

namespace {
QList<DemoStep>& steps()
{
    static QList<DemoStep> list;
    return list;
}
} // namespace

void DemoSteps::add(const DemoStep& step) { steps() << step; }

QList<DemoStep> DemoSteps::all()
{
    QList<DemoStep> out = steps();
    std::stable_sort(out.begin(), out.end(), [](const DemoStep& a, const DemoStep& b) { return a.order < b.order; });
    return out;
}

DemoDay::DemoDay(const QDate& day) { DemoClock::setDay(day); }

DemoDay::~DemoDay() { DemoClock::setDay({}); }
