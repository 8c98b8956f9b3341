/*
 * Keeps the registered windows in a function-local static map keyed by class name and built on
 * first use; adding the same name again replaces the earlier entry.
 */
#include "frameworks/WindowRegistry.h"

#include <QMap>

namespace {
QMap<QString, WindowEntry>& entries()
{
    static QMap<QString, WindowEntry> map;
    return map;
}
} // namespace

void WindowRegistry::add(const WindowEntry& entry) { entries().insert(entry.className, entry); }

const WindowEntry* WindowRegistry::find(const QString& className)
{
    auto it = entries().constFind(className);
    return it == entries().constEnd() ? nullptr : &it.value();
}

QList<WindowEntry> WindowRegistry::all() { return entries().values(); }
