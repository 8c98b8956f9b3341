#pragma once
#include "frameworks/grid/GridColumn.h"

#include <QObject>
#include <QVariant>

// Attached to a source model (as its direct child) that its owner reads a page at a time:
// the grid then asks it to read the remaining rows, to sort in the database and to give the
// Count and Sum footers over every row, instead of reading everything and working in memory.
class PagedSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void fetchAll() = 0;
    // Reads the rows again ordered by `field` (empty: the query's own order); false when
    // the field cannot be sorted.
    virtual bool sort(const QString& field, SortMarker order) = 0;
    virtual QVariant footer(const GridColumn& column) = 0;

    static PagedSource* of(const QObject* source)
    {
        return source ? source->findChild<PagedSource*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
};
