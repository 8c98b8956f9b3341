/*
 * Keeps the open selection callers in one process-wide list. add first removes the caller and then
 * appends it, so findAny, which scans from the end, returns the most recently added match.
 */
#include "masterdata/selection/SelectionCallers.h"

#include <QList>

namespace {
QList<SelectionCaller*>& open()
{
    static QList<SelectionCaller*> list;
    return list;
}
} // namespace

void SelectionCallers::add(SelectionCaller* caller)
{
    open().removeAll(caller);
    open().append(caller);
}

void SelectionCallers::remove(SelectionCaller* caller) { open().removeAll(caller); }

SelectionCaller* SelectionCallers::findAny(const QString& callerKey, const std::function<bool(SelectionCaller*)>& fits)
{
    for (qsizetype i = open().size() - 1; i >= 0; --i) {
        SelectionCaller* c = open().at(i);
        if (c->callerKey() == callerKey && fits(c)) return c;
    }
    return nullptr;
}
