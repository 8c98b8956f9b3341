/*
 * Keeps a lookup list as a read-only table model over the rows of a statement. A whole list reads
 * every row in reopen and reads them again from refresh only when the change probe reports another
 * version. A keyed list holds only the rows asked for, fetched in batches by ensure or one at a
 * time when lookup misses. Rows live in m_rows, m_index maps key text to row position, and
 * m_missing holds keys already sought without a result so they are not queried again. Every added
 * row goes through addRow, which replaces a row with the same key instead of adding a second one.
 */
#include "core/LookupList.h"

#include "database/ChangeProbe.h"
#include "database/Database.h"

#include <QSqlField>

namespace {
// Keys per IN statement: 1200 keys make three statements of 500, 500 and 200 keys.
constexpr int kBatch = 500;
// A null value becomes an empty string, which ensure and remember treat as no key.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
} // namespace

LookupList::LookupList(Database& db, QString name, QString sql, QString keyField, Mode mode, QString probeTable,
                       QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_name(std::move(name)), m_sql(std::move(sql)), m_keyField(std::move(keyField)),
      m_probeTable(std::move(probeTable)), m_mode(mode)
{
}

qint64 LookupList::probe() const
{
    // -1 means no version, so refresh always reads the list again.
    if (m_probeTable.isEmpty()) return -1;
    try {
        return ChangeProbe::version(m_db, m_probeTable);
    } catch (const DbError&) {
        return -1; // an account set not upgraded yet: no probe, read as before
    }
}

void LookupList::reopen()
{
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    m_missing.clear();
    if (m_mode == Mode::Whole) {
        // The version is taken before the rows, so a change made during the read shows up as a new
        // version at the next refresh instead of being missed.
        m_version = probe();
        QSqlQuery q = m_db.exec(m_sql);
        ++m_reads;
        m_header = q.record();
        while (q.next()) {
            QVariantList row;
            row.reserve(m_header.count());
            for (int i = 0; i < m_header.count(); ++i) row << q.value(i);
            addRow(row);
        }
    } else if (m_header.isEmpty()) {
        // The fields without a row: the statement narrowed to nothing.
        m_header = m_db.exec(QStringLiteral("SELECT * FROM (%1) L WHERE 1=0").arg(m_sql)).record();
        ++m_reads;
    }
    m_open = true;
    endResetModel();
}

void LookupList::refresh()
{
    // A keyed list is never read again here, only opened if it is closed.
    if (!m_open || m_mode == Mode::Keyed) {
        if (!m_open) reopen();
        return;
    }
    const qint64 v = probe();
    if (v < 0 || v != m_version) reopen();
}

void LookupList::close()
{
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    m_missing.clear();
    m_open = false;
    endResetModel();
}

void LookupList::addRow(const QVariantList& row) const
{
    const int key = m_header.indexOf(m_keyField);
    // Rows with a null or empty key share the "" slot, so a later such row replaces the earlier
    // one.
    const QString k = key >= 0 ? text(row.at(key)) : QString();
    const int existing = m_index.value(k, -1);
    if (existing >= 0) {
        m_rows[existing] = row;
        return;
    }
    // Sends no model signals; each caller brackets it itself.
    if (key >= 0) m_index.insert(k, m_rows.size());
    m_rows << row;
}

void LookupList::fetch(const QStringList& keys) const
{
    for (int from = 0; from < keys.size(); from += kBatch) {
        const QStringList part = keys.mid(from, kBatch);
        QStringList marks;
        Params params;
        for (const QString& k : part) {
            marks << QStringLiteral("?");
            params << k;
        }
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM (%1) L WHERE L.%2 IN (%3)").arg(m_sql, m_keyField, marks.join(',')),
                                params);
        ++m_reads;
        // The first fetch of a keyed list supplies the header when reopen has not set it yet.
        if (m_header.isEmpty()) m_header = q.record();
        QSet<QString> found;
        const int key = m_header.indexOf(m_keyField);
        // Rows appended past `first` are announced in one insert; rows replaced in place are not
        // signalled.
        const int first = m_rows.size();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < m_header.count(); ++i) row << q.value(i);
            found.insert(text(row.at(key)));
            addRow(row);
        }
        // Keys asked for but not returned stay missing until reopen or close clears the set, so
        // lookup will not query them again.
        for (const QString& k : part)
            if (!found.contains(k)) m_missing.insert(k);
        if (m_rows.size() > first) {
            // fetch is const because lookup calls it, while the model's insert signals are not.
            auto* self = const_cast<LookupList*>(this);
            self->beginInsertRows({}, first, m_rows.size() - 1);
            self->endInsertRows();
        }
    }
}

void LookupList::ensure(const QVariantList& keys)
{
    openIfClosed();
    if (m_mode == Mode::Whole) return;
    QStringList wanted;
    QSet<QString> seen;
    for (const QVariant& v : keys) {
        const QString k = text(v);
        // Empty, already held and repeated keys are skipped; keys in m_missing are asked for
        // again.
        if (k.isEmpty() || m_index.contains(k) || seen.contains(k)) continue;
        seen.insert(k);
        wanted << k;
    }
    if (!wanted.isEmpty()) fetch(wanted);
}

QList<QSqlRecord> LookupList::search(const QStringList& fields, const QString& typed, int limit)
{
    QStringList conds;
    Params params;
    for (const QString& f : fields) {
        // Fields {FGoodsCode, FGoodsName} with typed "AB" give two conditions, each bound to
        // '%AB%', joined by OR and ordered by FGoodsName.
        conds << QStringLiteral("L.%1 LIKE ?").arg(f); // names from declarations only
        params << QStringLiteral("%") + typed + QStringLiteral("%");
    }
    QList<QSqlRecord> out =
        m_db.rows(QStringLiteral("SELECT * FROM (%1) L WHERE %2 ORDER BY L.%3 LIMIT %4")
                      .arg(m_sql, conds.join(QStringLiteral(" OR ")), fields.last())
                      .arg(limit),
                  params);
    ++m_reads;
    // Each found row is kept, so later lookups of its key need no statement.
    for (const QSqlRecord& r : out) remember(r);
    return out;
}

void LookupList::remember(const QSqlRecord& rec)
{
    openIfClosed();
    if (m_header.isEmpty()) return;
    QVariantList row;
    // Values are taken by field name, so the record's field order may differ from the header's.
    for (int i = 0; i < m_header.count(); ++i) row << rec.value(m_header.fieldName(i));
    const int key = m_header.indexOf(m_keyField);
    if (key < 0 || text(row.at(key)).isEmpty()) return;
    const QString k = text(row.at(key));
    // A key now found no longer counts as missing.
    m_missing.remove(k);
    const int existing = m_index.value(k, -1);
    if (existing >= 0) {
        m_rows[existing] = row;
        emit dataChanged(index(existing, 0), index(existing, m_header.count() - 1));
        return;
    }
    beginInsertRows({}, m_rows.size(), m_rows.size());
    addRow(row);
    endInsertRows();
}

int LookupList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }
int LookupList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_header.count(); }

QVariant LookupList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return m_rows.at(index.row()).at(index.column());
}

QVariant LookupList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_header.count())
        return m_header.fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int LookupList::fieldIndex(const QString& field) const { return m_header.indexOf(field); }

int LookupList::rowOf(const QVariant& key) const { return m_index.value(key.toString(), -1); }

QVariant LookupList::value(int row, const QString& field) const
{
    const int c = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || c < 0) return {};
    return m_rows.at(row).at(c);
}

QVariant LookupList::lookup(const QVariant& key, const QString& field) const
{
    int row = rowOf(key);
    // Only an open keyed list fetches on a miss; a whole list answers from memory alone.
    if (row < 0 && m_mode == Mode::Keyed && m_open) {
        const QString k = text(key);
        if (!k.isEmpty() && !m_missing.contains(k)) {
            fetch({k});
            row = rowOf(key);
        }
    }
    // A row of -1 gives an invalid value through value().
    return value(row, field);
}
