#pragma once
#include "frameworks/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

// The grid's view of a source model: one column per declared GridColumn (fields found by
// name, lookups resolved through the data module's lookup lists, computed values), rows in
// the order of the title sort, and the footer values over all source rows.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source);
    QAbstractItemModel* sourceModel() const { return m_source; }
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    GridColumn& column(int c) { return m_columns[c]; }

    int sourceRow(int row) const;
    int rowOfSource(int sourceRow) const;

    // The value of a cell: the field, the looked-up value or the computed one.
    QVariant value(int row, int col) const;
    QVariant sourceValue(int sourceRow, int col) const;
    QString displayText(int row, int col) const;

    // Title sort: the key of column `col`, or the source order for SortMarker::None.
    // Returns false when the column cannot be sorted.
    bool sortBy(int col, SortMarker order);
    int sortColumn() const { return m_sortColumn; }
    SortMarker sortOrder() const { return m_sortOrder; }

    // Footers cover every row of the source, fetching what a lazy source has not yet.
    QVariant footerValue(int col) const;
    QString footerText(int col) const;

    void fetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void footersChanged();

private:
    void mapFields();
    int sourceColumnOf(const QString& field) const;
    void applySort();
    void rebuildInverse();
    void invalidateFooters();

    void onAboutToBeReset();
    void onReset();
    void onRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onLayoutChanged();

    QPointer<QAbstractItemModel> m_source;
    QList<GridColumn> m_columns;
    QVector<int> m_fieldCol; // source column of each grid column's field (-1 none)
    QVector<int> m_keyCol;   // source column of a lookup's key
    bool m_sorted = false;
    QVector<int> m_map;      // grid row -> source row, when sorted
    QVector<int> m_inverse;  // source row -> grid row, when sorted
    int m_sortColumn = -1;
    SortMarker m_sortOrder = SortMarker::None;
    mutable bool m_footersDirty = true;
    mutable QVector<QVariant> m_footers;
};
