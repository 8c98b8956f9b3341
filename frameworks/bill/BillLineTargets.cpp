/*
 * Holds the open line targets in one process-wide list, newest last; find scans from the end, so
 * the latest added target with a key wins.
 */
#include "frameworks/bill/BillLineTargets.h"

#include <QList>

namespace {
QList<TakesLines*>& open()
{
    static QList<TakesLines*> list;
    return list;
}
} // namespace

void BillLineTargets::add(TakesLines* target)
{
    open().removeAll(target);
    open().append(target);
}

void BillLineTargets::remove(TakesLines* target) { open().removeAll(target); }

TakesLines* BillLineTargets::find(const QString& callerKey)
{
    for (qsizetype i = open().size() - 1; i >= 0; --i)
        if (open().at(i)->callerKey() == callerKey) return open().at(i);
    return nullptr;
}
