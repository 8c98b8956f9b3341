/*
 * A process-wide table, made on first use, maps each window key to the trimmed captions declared
 * hidden; contains() trims the caption it is given as well, so surrounding spaces never matter.
 */
#include "frameworks/grid/UnseenColumns.h"

#include <QHash>
#include <QSet>

namespace {
QHash<QString, QSet<QString>>& registry()
{
    static QHash<QString, QSet<QString>> byWindow;
    return byWindow;
}
} // namespace

void UnseenColumns::declare(const QString& windowKey, const QStringList& captions)
{
    for (const QString& c : captions) registry()[windowKey].insert(c.trimmed());
}

bool UnseenColumns::contains(const QString& windowKey, const QString& caption)
{
    const auto it = registry().constFind(windowKey);
    return it != registry().cend() && it->contains(caption.trimmed());
}
