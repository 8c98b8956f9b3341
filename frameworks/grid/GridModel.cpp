/*
 * Presents a source item model as the grid's rows and declared columns. Each column reads its own
 * source field, a key looked up in a named list, or a computed value, and shows it through a
 * display format that follows the shop's decimal places. While m_sorted is set, m_map holds the
 * source row of each shown row and m_inverse the shown row of each source row; paged sources are
 * sorted by their owner instead. Source signals are relayed with rows translated through these
 * maps, and footers are recomputed lazily once a change marks them dirty.
 */
#include "frameworks/grid/GridModel.h"
#include "frameworks/grid/PagedSource.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "database/DecimalPlaces.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/RowSet.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces the source inside one reset: old connections are dropped, field positions are remapped,
// and a sort marker kept from before is applied to the new rows.
void GridModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_sorted = false;
    m_map.clear();
    m_inverse.clear();
    if (source) {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GridModel::onAboutToBeReset);
        connect(source, &QAbstractItemModel::modelReset, this, &GridModel::onReset);
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &GridModel::onRowsAboutToBeInserted);
        connect(source, &QAbstractItemModel::rowsInserted, this, &GridModel::onRowsInserted);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GridModel::onRowsAboutToBeRemoved);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &GridModel::onRowsRemoved);
        connect(source, &QAbstractItemModel::dataChanged, this, &GridModel::onDataChanged);
        // Layout changes and row moves are handled as a full reset, since the sort map would no
        // longer match the rows.
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &GridModel::onAboutToBeReset);
        connect(source, &QAbstractItemModel::layoutChanged, this, &GridModel::onLayoutChanged);
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &GridModel::onAboutToBeReset);
        connect(source, &QAbstractItemModel::rowsMoved, this, &GridModel::onLayoutChanged);
        // Column and header changes only remap field positions; rows and sort stay as they are.
        connect(source, &QAbstractItemModel::columnsInserted, this, [this] { mapFields(); });
        connect(source, &QAbstractItemModel::columnsRemoved, this, [this] { mapFields(); });
        connect(source, &QAbstractItemModel::headerDataChanged, this, [this] { mapFields(); });
    }
    mapFields();
    if (m_sortOrder != SortMarker::None) applySort();
    endResetModel();
    invalidateFooters();
}

// New columns clear the sort and mark the cached display formats stale, inside one reset.
void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_formatGeneration = -1;
    m_sortColumn = -1;
    m_sortOrder = SortMarker::None;
    m_sorted = false;
    m_map.clear();
    m_inverse.clear();
    mapFields();
    endResetModel();
    invalidateFooters();
}

int GridModel::sourceColumnOf(const QString& field) const
{
    // Matches the source's horizontal header text, ignoring case. The first match wins; the result
    // is -1 without a source, for an empty field, or when no header matches.
    if (!m_source || field.isEmpty()) return -1;
    const int n = m_source->columnCount();
    for (int c = 0; c < n; ++c)
        if (m_source->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Caches the source column of each declared column: m_fieldCol for plain fields and m_keyCol for a
// lookup's key. Lookup and computed columns get no field column, which also keeps flags and
// setData from editing them.
void GridModel::mapFields()
{
    m_fieldCol.resize(m_columns.size());
    m_keyCol.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn& c = m_columns.at(i);
        m_fieldCol[i] = c.isLookup() || c.isComputed() ? -1 : sourceColumnOf(c.field);
        m_keyCol[i] = c.isLookup() ? sourceColumnOf(c.lookupKey) : -1;
    }
    // Every cell is signalled as changed, since any column's mapping may have moved.
    if (rowCount() > 0 && !m_columns.isEmpty()) emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns.size() - 1));
    invalidateFooters();
}

// Without a sort, shown and source rows are the same; a row outside the map gives -1.
int GridModel::sourceRow(int row) const { return m_sorted ? m_map.value(row, -1) : row; }
int GridModel::rowOfSource(int sourceRow) const { return m_sorted ? m_inverse.value(sourceRow, -1) : sourceRow; }

QVariant GridModel::sourceValue(int srow, int col) const
{
    // Values come from the edit role, so formatting happens only in displayText.
    if (!m_source || col < 0 || col >= m_columns.size() || srow < 0) return {};
    const GridColumn& c = m_columns.at(col);
    if (c.isComputed()) return c.compute(*m_source, srow);
    // A lookup reads its key from the source row and asks the list named lookupList for `field`
    // under that key. A missing key column, a null DM or a null key gives an empty value.
    if (c.isLookup()) {
        if (m_keyCol.at(col) < 0 || !DM) return {};
        const QVariant key = m_source->index(srow, m_keyCol.at(col)).data(Qt::EditRole);
        if (key.isNull()) return {};
        return DM->lookup(c.lookupList).lookup(key, c.field);
    }
    const int sc = m_fieldCol.at(col);
    return sc < 0 ? QVariant() : m_source->index(srow, sc).data(Qt::EditRole);
}

QVariant GridModel::value(int row, int col) const { return sourceValue(sourceRow(row), col); }

namespace {
using DisplayFormat::isNumber;

// Decides whether text keys can be compared without a collator.
bool isAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0x7f) return false;
    return true;
}

// A formatted column accepts numbers and text that parses as a number: "12.5" with "0.00" shows
// "12.50". Text that does not parse shows as it is, and unformatted doubles show up to 15
// significant digits.
QString textOf(const QString& format, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (!format.isEmpty()) {
        bool ok = isNumber(v);
        double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
        if (ok) return DisplayFormat::apply(format, d);
    }
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
// The places a column follows: its field where the decimal-place list names it, else the
// shop's money and quantity formats; -1 for none.
int placesOf(const GridColumn& c)
{
    if (c.checkBox || c.blob) return -1;
    return DisplayFormat::placesFor(c.field, c.format);
}
} // namespace

// Formats are cached per column and rebuilt for all columns when the decimal-place generation
// changes or the column count differs, so new places are picked up on the next call. For example,
// a quantity column "#,0.##" with 3 places becomes "#,0.###".
QString GridModel::displayFormat(int col) const
{
    if (col < 0 || col >= m_columns.size()) return {};
    if (m_formatGeneration != DecimalPlaces::generation() || m_formats.size() != m_columns.size()) {
        m_formats.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const GridColumn& c = m_columns.at(i);
            const int p = placesOf(c);
            m_formats[i] = p < 0 ? c.format : c.format.isEmpty() ? DisplayFormat::upToPlaces(p) : DisplayFormat::withPlaces(c.format, p);
        }
        m_formatGeneration = DecimalPlaces::generation();
    }
    return m_formats.at(col);
}

QString GridModel::displayText(int row, int col) const
{
    if (col < 0 || col >= m_columns.size()) return {};
    return textOf(displayFormat(col), value(row, col));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source) return 0;
    return m_sorted ? m_map.size() : m_source->rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const GridColumn& c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Check-box columns show no text; their state comes from the value being non-zero.
        return c.checkBox ? QVariant() : QVariant(displayText(index.row(), index.column()));
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::CheckStateRole:
        if (!c.checkBox) return {};
        return value(index.row(), index.column()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int(c.alignment);
    case Qt::ForegroundRole:
        return c.textColour.isValid() ? QVariant(c.textColour) : QVariant();
    default:
        return {};
    }
}

// Writes through to the source at the mapped row. Read-only, lookup and computed columns refuse,
// and a check-state edit is stored as 1 or 0.
bool GridModel::setData(const QModelIndex& index, const QVariant& v, int role)
{
    if (!index.isValid() || !m_source) return false;
    const GridColumn& c = m_columns.at(index.column());
    const int sc = m_fieldCol.at(index.column());
    if (c.readOnly || sc < 0) return false;
    QVariant value = v;
    if (role == Qt::CheckStateRole) value = v.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole) return false;
    return m_source->setData(m_source->index(sourceRow(index.row()), sc), value, Qt::EditRole);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!index.isValid()) return f;
    const GridColumn& c = m_columns.at(index.column());
    // An editable column is either user-checkable or text-editable, never both.
    if (!c.readOnly && m_fieldCol.at(index.column()) >= 0) f |= c.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) return m_columns.at(section).caption;
    if (role == Qt::TextAlignmentRole) return int(m_columns.at(section).titleAlignment);
    if (role == Qt::UserRole) return m_columns.at(section).field; // the field name, for reports
    if (role == Qt::UserRole + 1) { // footer kind, for reports: only what adds up is summed
        const FooterKind k = m_columns.at(section).footerKind;
        return k == FooterKind::Sum ? QStringLiteral("sum") : k == FooterKind::Count ? QStringLiteral("count") : QString();
    }
    if (role == Qt::UserRole + 2) { // display mask, for reports (grouped thousands where none is declared)
        const QString f = displayFormat(section);
        // An empty declared format with derived places gets thousands grouping: upToPlaces gives
        // "0.##", which is reported as "#,0.##".
        return m_columns.at(section).format.isEmpty() && !f.isEmpty() ? QStringLiteral("#,") + f : f;
    }
    return {};
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_source && m_source->canFetchMore({});
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    // Called by the view as it scrolls: a page that cannot be read is reported there.
    if (!parent.isValid() && m_source) ActionGuard::run([this] { m_source->fetchMore({}); });
}

void GridModel::fetchAll()
{
    // A paged row set reads all its remaining rows by one statement, not page by page.
    if (auto* rows = qobject_cast<RowSet*>(m_source.data())) rows->fetchAll();
    while (m_source && m_source->canFetchMore({})) m_source->fetchMore({});
}

// --- sorting

bool GridModel::sortBy(int col, SortMarker order)
{
    // A column without a single plain sort field, or whose field the source lacks, refuses and
    // returns false.
    if (!m_source || col < 0 || col >= m_columns.size()) return false;
    const QString key = m_columns.at(col).sortField();
    if (key.isEmpty() || sourceColumnOf(key) < 0) return false;
    // For a paged source the marker is set before asking it to sort, and cleared again when the
    // sort is refused.
    if (PagedSource* paged = PagedSource::of(m_source)) {
        // The owner reads the rows again in the database's order; the marker is kept here.
        m_sortColumn = order == SortMarker::None ? -1 : col;
        m_sortOrder = order;
        if (paged->sort(order == SortMarker::None ? QString() : key, order)) return true;
        m_sortColumn = -1;
        m_sortOrder = SortMarker::None;
        return false;
    }
    // Every row is read first so that the order covers the whole set.
    fetchAll();
    beginResetModel();
    m_sortColumn = order == SortMarker::None ? -1 : col;
    m_sortOrder = order;
    applySort();
    endResetModel();
    return true;
}

// Builds m_map from the sort column and order, or clears it when there is no order, the key column
// is missing or the source is paged.
void GridModel::applySort()
{
    const int n = m_source ? m_source->rowCount() : 0;
    const int keyCol = m_sortColumn < 0 ? -1 : sourceColumnOf(m_columns.at(m_sortColumn).sortField());
    if (m_sortOrder == SortMarker::None || keyCol < 0 || PagedSource::of(m_source)) {
        m_sorted = false;
        m_map.clear();
        m_inverse.clear();
        return;
    }
    // Keys read once; numbers compare as numbers, text in Chinese collation. Nulls first.
    std::vector<int> order(n);
    std::vector<char> isNull(n);
    std::vector<QVariant> values(n);
    bool numeric = true;
    for (int i = 0; i < n; ++i) {
        order[i] = i;
        values[i] = m_source->index(i, keyCol).data(Qt::EditRole);
        const QVariant& v = values[i];
        // An empty string counts as null, so blank cells sort together with nulls.
        isNull[i] = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
        // A single non-numeric key makes the whole column compare as text.
        if (!isNull[i] && !isNumber(v)) numeric = false;
    }
    const bool desc = m_sortOrder == SortMarker::Descending;
    auto sortWith = [&](const auto& keys, auto less) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Nulls come first ascending and last descending. stable_sort keeps equal keys in
            // source order. Keys null, 3, 1 give null, 1, 3 ascending and 3, 1, null descending.
            if (isNull[a] != isNull[b]) return desc ? isNull[b] != 0 : isNull[a] != 0;
            return desc ? less(keys[b], keys[a]) : less(keys[a], keys[b]);
        });
    };
    if (numeric) {
        std::vector<double> keys(n);
        for (int i = 0; i < n; ++i) keys[i] = values[i].toDouble();
        sortWith(keys, [](double a, double b) { return a < b; });
    } else if (std::all_of(values.begin(), values.end(), [](const QVariant& v) { return isAscii(v.toString()); })) {
        // Codes and numbers as text: no collation needed.
        std::vector<QString> keys(n);
        for (int i = 0; i < n; ++i) keys[i] = values[i].toString();
        // Comparison ignores case, so "ab" and "AB" keep their source order.
        sortWith(keys, [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    } else {
        // Non-ASCII text compares through collator sort keys, built once per row for the Chinese
        // (China) locale.
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i) keys.push_back(collator.sortKey(values[i].toString()));
        sortWith(keys, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    // m_sorted must be set before rebuildInverse, which does nothing while it is false.
    m_map = QVector<int>(order.begin(), order.end());
    m_sorted = true;
    rebuildInverse();
}

void GridModel::rebuildInverse()
{
    // Source rows absent from the map keep -1 in m_inverse.
    if (!m_sorted) return;
    m_inverse = QVector<int>(m_map.size(), -1);
    for (int i = 0; i < m_map.size(); ++i) m_inverse[m_map[i]] = i;
}

// --- following the source

void GridModel::onAboutToBeReset() { beginResetModel(); }

// Ends the reset begun in onAboutToBeReset after remapping and resorting, so a reload keeps the
// sort. Layout changes and moves come here too.
void GridModel::onReset()
{
    mapFields();
    applySort();
    endResetModel();
    invalidateFooters();
}

void GridModel::onLayoutChanged() { onReset(); }

void GridModel::onRowsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    // While sorted, the insertion is announced only in onRowsInserted, where its shown position is
    // known.
    if (parent.isValid() || m_sorted) return;
    beginInsertRows({}, first, last);
}

void GridModel::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid()) return;
    if (m_sorted) {
        // New rows go to the end of the sorted order, as a dataset shows appended rows.
        const int count = last - first + 1;
        // Source rows at or after the insertion point shift down by the count before the new rows
        // are appended. Map [2,0,1] with one row inserted at 1 becomes [3,0,2,1].
        for (int& s : m_map)
            if (s >= first) s += count;
        const int at = m_map.size();
        beginInsertRows({}, at, at + count - 1);
        for (int s = first; s <= last; ++s) m_map.append(s);
        rebuildInverse();
        endInsertRows();
    } else {
        endInsertRows();
    }
    invalidateFooters();
}

// While sorted, each removed source row is taken out at its own shown row, highest shown row first
// so the lower positions stay valid. The shifting and m_inverse wait for onRowsRemoved.
void GridModel::onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid()) return;
    if (!m_sorted) {
        beginRemoveRows({}, first, last);
        return;
    }
    QVector<int> rows;
    for (int s = first; s <= last; ++s) rows << m_inverse.value(s, -1);
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows) {
        // A source row with no shown row is skipped.
        if (r < 0) continue;
        beginRemoveRows({}, r, r);
        m_map.remove(r);
        endRemoveRows();
    }
}

void GridModel::onRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid()) return;
    if (m_sorted) {
        const int count = last - first + 1;
        // Source rows after the removed range shift up by the count. Map [3,0,2,1] loses shown row
        // 3 for source row 1, leaving [3,0,2], which becomes [2,0,1].
        for (int& s : m_map)
            if (s > last) s -= count;
        rebuildInverse();
    } else {
        endRemoveRows();
    }
    invalidateFooters();
}

// Changes are widened to whole rows, since computed and looked-up columns can depend on any field.
// While sorted, each source row is signalled at its shown row; a changed sort key does not reorder
// rows.
void GridModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (m_columns.isEmpty()) return;
    const int last = m_columns.size() - 1;
    if (!m_sorted) {
        emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), last));
    } else {
        for (int s = topLeft.row(); s <= bottomRight.row(); ++s) {
            const int r = rowOfSource(s);
            if (r >= 0) emit dataChanged(index(r, 0), index(r, last));
        }
    }
    invalidateFooters();
}

// --- footers

void GridModel::invalidateFooters()
{
    // Only marks the footers dirty; their values are recomputed on the next footerValue call.
    m_footersDirty = true;
    emit footersChanged();
}

namespace {
// A paged row set with rows still unread adds its plain fields up in the database; computed
// and looked-up sums need every row here (false).
bool footersFromSource(QAbstractItemModel* source, const QList<GridColumn>& columns, const QVector<int>& fieldCol,
                       QVector<QVariant>& footers)
{
    // Database totals are used only while the row set still has unread rows; a fully read set is
    // summed locally in footerValue.
    auto* rows = qobject_cast<RowSet*>(source);
    if (!rows || !rows->canFetchMore()) return false;
    QStringList fields;
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).footerKind == FooterKind::Sum) {
            // A single sum column without a plain field sends every footer down the local path.
            if (fieldCol.at(c) < 0) return false;
            fields << columns.at(c).field;
        }
    footers = QVector<QVariant>(columns.size());
    RowSet::Totals totals;
    try {
        totals = rows->totals(fields);
    } catch (const DbError&) {
        return true; // footers stay blank rather than break the painting
    }
    // totals.sums follow the order of `fields`, so a running index pairs them with the Sum
    // columns: Sum columns 2 and 5 take sums 0 and 1.
    int sum = 0;
    for (int c = 0; c < columns.size(); ++c) {
        switch (columns.at(c).footerKind) {
        case FooterKind::Count:
            footers[c] = totals.rows;
            break;
        case FooterKind::Sum:
            footers[c] = totals.sums.value(sum++);
            break;
        case FooterKind::Text:
            footers[c] = columns.at(c).footerText;
            break;
        case FooterKind::None:
            break;
        }
    }
    return true;
}
} // namespace

QVariant GridModel::footerValue(int col) const
{
    if (col < 0 || col >= m_columns.size()) return {};
    // Computed on the first read after invalidation, from database totals when footersFromSource
    // succeeds, else locally; the result is cached in m_footers until the next change.
    if (m_footersDirty && footersFromSource(m_source.data(), m_columns, m_fieldCol, m_footers)) {
        m_footersDirty = false;
    } else if (m_footersDirty) {
        // A footer read can therefore fetch every remaining row of the source.
        const_cast<GridModel*>(this)->fetchAll();
        m_footers = QVector<QVariant>(m_columns.size());
        const int n = m_source ? m_source->rowCount() : 0;
        for (int c = 0; c < m_columns.size(); ++c) {
            switch (m_columns.at(c).footerKind) {
            case FooterKind::Count:
                m_footers[c] = n;
                break;
            case FooterKind::Sum: {
                double sum = 0;
                for (int s = 0; s < n; ++s) {
                    const QVariant v = sourceValue(s, c);
                    // Null values are skipped rather than counted.
                    if (!v.isNull()) sum += v.toDouble();
                }
                m_footers[c] = sum;
                break;
            }
            case FooterKind::Text:
                m_footers[c] = m_columns.at(c).footerText;
                break;
            case FooterKind::None:
                break;
            }
        }
        m_footersDirty = false;
    }
    return m_footers.at(col);
}

QString GridModel::footerText(int col) const
{
    const QVariant v = footerValue(col);
    if (!v.isValid()) return {};
    const GridColumn& c = m_columns.at(col);
    // Only sums take the column's display format; counts and text show as they are, so a count of
    // 12 shows "12" even in a money column.
    if (c.footerKind == FooterKind::Sum) return textOf(displayFormat(col), v);
    return v.toString();
}
