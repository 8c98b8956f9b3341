/*
 * Keeps named report functions in one process-wide table keyed by the upper-cased name. Because of
 * that key, add, remove and find match names without regard to case, and adding a name again
 * replaces the earlier function.
 */
#include "printing/ReportFunctions.h"

#include <QHash>

namespace {
QHash<QString, ReportFunctions::Function>& registry()
{
    static QHash<QString, ReportFunctions::Function> functions;
    return functions;
}
} // namespace

void ReportFunctions::add(const QString& name, Function function) { registry().insert(name.toUpper(), std::move(function)); }

void ReportFunctions::remove(const QString& name) { registry().remove(name.toUpper()); }

const ReportFunctions::Function* ReportFunctions::find(const QString& name)
{
    const auto it = registry().constFind(name.toUpper());
    return it == registry().constEnd() ? nullptr : &it.value();
}

void ReportFunctions::registerSmallToBig(std::function<QString(double)> toUpper)
{
    add(QStringLiteral("SmallTOBig"), [toUpper = std::move(toUpper)](const QVariantList& args) -> QVariant {
        if (args.isEmpty()) return {};
        bool ok = false;
        // The argument is read as text, so a numeric string is accepted too; e.g. " 12.5 " gives
        // 12.5.
        const double amount = args.first().toString().trimmed().toDouble(&ok);
        if (!ok || amount < 0) return {};
        return toUpper(amount);
    });
}
