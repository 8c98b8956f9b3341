#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// Demo bills and records that subsystems add to the demo shop through their own routines
// (bill sessions, list tables), so the demo data is what the windows would have written.
// QarvoSetup runs them after the master data, in the order of their `order` value, with the
// data module open and logged in as the administrator. A step must add nothing when run
// twice.
struct DemoStep {
    int order = 0;
    QString name;
    std::function<void()> run;
};

namespace DemoSteps {
void add(const DemoStep& step);
QList<DemoStep> all(); // sorted by order
} // namespace DemoSteps

// While it lives, bills are made on `day` as the shop made them then: their numbers, make
// times and default dates are of that day.
class DemoDay {
public:
    explicit DemoDay(const QDate& day);
    ~DemoDay();
    DemoDay(const DemoDay&) = delete;
    DemoDay& operator=(const DemoDay&) = delete;
};

#define QARVO_REGISTER_DEMO(id, order, fn)                                                          \
    namespace {                                                                                     \
    const bool demo_##id = (DemoSteps::add({order, QStringLiteral(#id), fn}), true);               \
    }
