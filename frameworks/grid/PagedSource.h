#pragma once
#include "frameworks/grid/GridColumn.h"

#include <QObject>
#include <QVariant>

// Attached to a source model (as its direct child) whose rows are read a page at a time in
// an order the database gives: the grid asks it to sort there instead of reading every row
// and sorting in memory.
class PagedSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Reads the rows again ordered by `field` (empty: the query's own order); false when
    // the field cannot be sorted.
    virtual bool sort(const QString& field, SortMarker order) = 0;

    static PagedSource* of(const QObject* source)
    {
        return source ? source->findChild<PagedSource*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
};
