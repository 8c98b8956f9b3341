#pragma once
#include "core/BillKind.h"

#include <functional>
#include <optional>

// Every bill kind of the programs, registered by its subsystem; the OpenBill table and the
// bill query windows are derived from this list.
namespace BillKinds {
void add(std::function<BillKind()> make);
QList<BillKind> all();
// The kind OpenBill opens by its bill kind text; nullopt when none.
std::optional<BillKind> byOpenKind(const QString& openBillKind);
} // namespace BillKinds

#define QARVO_REGISTER_BILL_KIND_CAT2(a, b) a##b
#define QARVO_REGISTER_BILL_KIND_CAT(a, b) QARVO_REGISTER_BILL_KIND_CAT2(a, b)
// QARVO_REGISTER_BILL_KIND(PurchaseKinds::buy) in the kind's .cpp
#define QARVO_REGISTER_BILL_KIND(fn)                                                                                   \
    namespace {                                                                                                        \
    const bool QARVO_REGISTER_BILL_KIND_CAT(billKindRegistered_, __LINE__) = (BillKinds::add(fn), true);               \
    }
