/*
 * Holds the registered bill kind makers and builds kinds from them on request. Every call runs the
 * makers again, so each caller gets fresh BillKind values.
 */
#include "core/BillKinds.h"

namespace {
QList<std::function<BillKind()>>& makers()
{
    // A function-local static, so registrations made during static initialization of other files
    // find the list already constructed.
    static QList<std::function<BillKind()>> list;
    return list;
}
} // namespace

void BillKinds::add(std::function<BillKind()> make) { makers().append(std::move(make)); }

QList<BillKind> BillKinds::all()
{
    QList<BillKind> out;
    for (const auto& make : makers()) out << make();
    return out;
}

std::optional<BillKind> BillKinds::byOpenKind(const QString& openBillKind)
{
    if (openBillKind.isEmpty()) return std::nullopt;
    for (const auto& make : makers()) {
        BillKind k = make();
        if (k.openBillKind == openBillKind) return k;
    }
    return std::nullopt;
}
