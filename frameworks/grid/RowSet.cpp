/*
 * A table model over an SQL statement's rows, optionally read a page at a time, where one row at a
 * time is edited in memory and written back to a single table. open reads the first page and asks
 * for one row extra to learn whether more follow. fetchMore and fetchAll then append the rest from
 * OFFSET m_read, and totals sums in memory once every row is read, otherwise through an aggregate
 * query. Editing goes from Browse to Edit or Insert and back through post or cancel, with
 * m_editRow and m_saved holding the row and its original values. remove deletes from the database
 * at once.
 */
#include "frameworks/grid/RowSet.h"

#include "core/DataModule.h"
#include "database/Effects.h"
#include "database/Schema.h"

#include <QSet>
#include <QSqlField>

RowSet::RowSet(QObject* parent) : QAbstractTableModel(parent) {}

void RowSet::setSql(const QString& sql, const Params& params)
{
    m_sql = sql;
    m_params = params;
}

void RowSet::setUpdateTable(const QString& table, const QString& keyField)
{
    m_table = table;
    m_keyField = keyField;
}

// Uses the database set on the row set when there is one, otherwise the data module's connection.
Database& RowSet::db() const { return m_db ? *m_db : DM->AdoConn(); }

void RowSet::open()
{
    QStringList fields;
    bool more = false;
    // With m_fetchSize 100 it asks for LIMIT 101: 101 rows back means 100 are kept and more is
    // true. A fetch size of zero or less reads the whole statement, and more stays false.
    QList<QVariantList> rows = readRows(m_fetchSize > 0 ? ordered() + QStringLiteral(" LIMIT %1").arg(m_fetchSize + 1) : ordered(),
                                        &fields, m_fetchSize, &more);
    resetRows(fields, std::move(rows), more);
}

QList<QVariantList> RowSet::readRows(const QString& sql, QStringList* fields, int count, bool* more) const
{
    // fields is optional; count 0 means no page, so more can only come back false.
    QSqlQuery q = db().exec(sql, m_params);
    const QSqlRecord rec = q.record();
    if (fields) {
        fields->clear();
        for (int i = 0; i < rec.count(); ++i) *fields << rec.fieldName(i);
    }
    QList<QVariantList> rows;
    const int n = rec.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << q.value(i);
        rows << std::move(row);
    }
    // One row beyond the page tells that more follow.
    *more = count > 0 && rows.size() > count;
    if (*more) rows.removeLast();
    return rows;
}

void RowSet::setRows(const QStringList& fields, QList<QVariantList> rows) { resetRows(fields, std::move(rows), false); }

void RowSet::resetRows(const QStringList& fields, QList<QVariantList> rows, bool more)
{
    // A reset drops any pending edit or insert along with the old rows and cached totals.
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    m_read = int(m_rows.size());
    m_more = more;
    m_totals.reset();
    m_state = Browse;
    m_editRow = -1;
    m_open = true;
    endResetModel();
}

void RowSet::appendRows(QList<QVariantList> rows)
{
    if (rows.isEmpty()) return;
    // Appends after every listed row, even after a row being inserted, unlike appendRead.
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    m_read = int(m_rows.size());
    m_totals.reset();
    endInsertRows();
}

void RowSet::reorder(const QList<int>& order)
{
    // Entry i of order names the old row that moves to position i; {2,0,1} puts old row 2 first.
    // It is refused while a row is edited, because m_editRow would then name another row.
    if (order.size() != m_rows.size() || m_state != Browse) return;
    beginResetModel();
    QList<QVariantList> rows;
    rows.reserve(m_rows.size());
    for (int i : order) rows << std::move(m_rows[i]);
    m_rows = std::move(rows);
    endResetModel();
}

// Only the top level of an open set that has unread rows can fetch.
bool RowSet::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_open && m_more; }

void RowSet::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    bool more = false;
    QList<QVariantList> rows =
        readRows(ordered() + QStringLiteral(" LIMIT %1 OFFSET %2").arg(m_fetchSize + 1).arg(m_read), nullptr, m_fetchSize, &more);
    m_more = more;
    appendRead(std::move(rows));
}

void RowSet::fetchAll()
{
    if (!canFetchMore()) return;
    bool more = false;
    // A count of 0 makes readRows keep every row.
    appendRest(readRows(restStatement(), nullptr, 0, &more));
}

QString RowSet::restStatement() const
{
    if (!canFetchMore()) return {};
    // SQLite takes no OFFSET without a LIMIT; -1 is none.
    const QString rest = db().dialect().isSQLite() ? QStringLiteral(" LIMIT -1 OFFSET %1") : QStringLiteral(" OFFSET %1");
    return ordered() + rest.arg(m_read);
}

void RowSet::appendRest(QList<QVariantList> rows)
{
    // Rows handed in after the set was reset or already read in full are dropped.
    if (!m_more) return;
    m_more = false;
    appendRead(std::move(rows));
}

void RowSet::appendRead(QList<QVariantList> rows)
{
    // Rows dropped below as duplicates still count, so the next offset stays in step with the
    // database.
    m_read += int(rows.size());
    // A row saved meanwhile ahead of the read ones (here or at another workstation) moves
    // the later rows on by one: a row already listed comes again and is left out.
    const int keyCol = fieldIndex(m_keyField);
    // Without a key field among the read fields no row is dropped. Keys are compared as strings.
    if (keyCol >= 0 && !rows.isEmpty()) {
        QSet<QString> listed;
        listed.reserve(m_rows.size());
        for (const QVariantList& row : std::as_const(m_rows)) listed.insert(row.at(keyCol).toString());
        rows.removeIf([&](const QVariantList& row) { return listed.contains(row.at(keyCol).toString()); });
    }
    if (rows.isEmpty()) return;
    // Read rows go before a new row not yet posted.
    const int at = m_state == Insert ? m_editRow : int(m_rows.size());
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i) m_rows.insert(at + i, std::move(rows[i]));
    if (m_state == Insert) m_editRow += int(rows.size());
    endInsertRows();
}

RowSet::Totals RowSet::totals(const QStringList& fields) const
{
    QList<int> columns;
    for (const QString& f : fields) columns << fieldIndex(f);
    Totals t;
    // Once every row is read, sums come from memory: null cells are skipped, a field not found
    // gives a null sum, and no rows give 0.
    if (!m_more) {
        t.rows = int(m_rows.size());
        for (int c : columns) {
            if (c < 0) {
                t.sums << QVariant();
                continue;
            }
            double sum = 0;
            for (const QVariantList& row : m_rows)
                if (!row.at(c).isNull()) sum += row.at(c).toDouble();
            t.sums << sum;
        }
        return t;
    }
    // The cached result is reused only for the same field list; resetRows, appendRows and close
    // clear it.
    if (m_totals && m_totals->first == fields) return m_totals->second;
    // The statement's own field names, quoted: the rows came back under them.
    QStringList exprs{QStringLiteral("COUNT(*)")};
    for (int c : columns) {
        QString name = m_fields.value(c);
        // Doubling any quote keeps the name one quoted identifier: a"b becomes "a""b".
        exprs << (c < 0 ? QStringLiteral("NULL") : QStringLiteral("SUM(Q.\"%1\")").arg(name.replace('"', QStringLiteral("\"\""))));
    }
    // The aggregate runs over m_sql as a subquery. If it returns no row, rows keeps its default
    // and sums stays empty.
    QSqlQuery q = db().exec(QStringLiteral("SELECT %1 FROM (%2) Q").arg(exprs.join(','), m_sql), m_params);
    if (q.next()) {
        t.rows = q.value(0).toInt();
        for (int i = 0; i < columns.size(); ++i)
            t.sums << (columns.at(i) < 0 ? QVariant() : QVariant(q.value(i + 1).toDouble()));
    }
    m_totals = qMakePair(fields, t);
    return t;
}

void RowSet::close()
{
    beginResetModel();
    m_rows.clear();
    m_read = 0;
    m_more = false;
    m_totals.reset();
    m_state = Browse;
    m_editRow = -1;
    m_open = false;
    endResetModel();
}

int RowSet::fieldIndex(const QString& field) const
{
    // The first field matching case-insensitively wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant RowSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size()) return {};
    return m_rows.at(row).at(column);
}

bool RowSet::setValue(int row, const QString& field, const QVariant& v)
{
    const int c = fieldIndex(field);
    if (c < 0 || row < 0 || row >= m_rows.size()) return false;
    // Changing a row other than the edited one needs auto-post: a pending edit is posted first,
    // and a failed post leaves the value unset.
    if (row != m_editRow) {
        if (!m_autoPost) return false;
        if (m_state != Browse && !post()) return false;
        edit(row);
    }
    m_rows[row][c] = v;
    rowsChanged();
    emit dataChanged(index(row, c), index(row, c));
    // With auto-post each value is written at once, so its failure is this call's result.
    return m_autoPost ? post() : true;
}

int RowSet::append()
{
    // A pending edit or insert is cancelled, not posted, before the empty row of m_fields.size()
    // nulls is added.
    if (m_state != Browse) cancel();
    const int row = m_rows.size();
    beginInsertRows({}, row, row);
    m_rows << QVariantList(m_fields.size());
    endInsertRows();
    m_state = Insert;
    m_editRow = row;
    return row;
}

bool RowSet::edit(int row)
{
    if (row < 0 || row >= m_rows.size()) return false;
    if (m_state != Browse) {
        // Asking again for the row already being edited keeps its first snapshot, so post still
        // sees every change.
        if (m_editRow == row) return true;
        cancel();
    }
    // The snapshot lets cancel restore the row and lets post find the changed columns and the key
    // the row is stored under.
    m_saved = m_rows.at(row);
    m_state = Edit;
    m_editRow = row;
    return true;
}

QVariant RowSet::typed(const QString& column, const QVariant& v) const
{
    const ColumnDef* c = Schema::instance().table(m_table)->column(column);
    // Converts to the column's schema type, so blank text becomes null for numbers and post
    // compares like with like: "" into an Int column gives null, "12" gives 12. Nulls and unknown
    // columns pass through.
    if (v.isNull() || !c) return v;
    const bool blankText = v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
    switch (c->type) {
    case ColType::Int:
    case ColType::Flag:
        return blankText ? QVariant() : QVariant(v.toInt());
    case ColType::Real:
        return blankText ? QVariant() : QVariant(v.toDouble());
    case ColType::Text:
    case ColType::Date:
    case ColType::Moment:
        return v.toString();
    default:
        return v;
    }
}

bool RowSet::post()
{
    if (m_state == Browse) return true;
    const TableDef* t = Schema::instance().table(m_table);
    if (!t) {
        m_error = QStringLiteral("数据集不能修改");
        return false;
    }
    // Only the columns this row changed (a new row: the ones given a value, so that the
    // others take the schema's defaults), never one the database keeps.
    const QStringList kept = Effects::keptColumns(t->name);
    QStringList columns;
    Params values;
    QString keyColumn;
    for (int i = 0; i < m_fields.size(); ++i) {
        const ColumnDef* c = t->column(m_fields.at(i));
        if (!c) continue;
        if (c->name.compare(m_keyField, Qt::CaseInsensitive) == 0) keyColumn = c->name;
        // Identity columns and the ones Effects keeps are never written.
        if (c->type == ColType::Identity || kept.contains(c->name, Qt::CaseInsensitive)) continue;
        const QVariant v = typed(c->name, m_rows.at(m_editRow).at(i));
        // A new row omits nulls so they take their defaults; an edited row omits the columns whose
        // typed value equals the saved one.
        if (m_state == Insert ? v.isNull() : sameValue(v, typed(c->name, m_saved.at(i)))) continue;
        columns << c->name;
        values << v;
    }
    try {
        // A new row with no values still gets inserted, with every default.
        if (m_state == Insert && columns.isEmpty()) {
            db().exec(QStringLiteral("Insert Into %1 Default Values").arg(t->name));
        } else if (m_state == Insert) {
            db().exec(QStringLiteral("Insert Into %1(%2) Values(%3)")
                          .arg(t->name, columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(',')),
                      values);
        } else if (!columns.isEmpty()) {
            if (keyColumn.isEmpty()) throw DbError(QStringLiteral("数据集没有关键字段"));
            QStringList sets;
            for (const QString& c : columns) sets << c + QStringLiteral("=?");
            // The key is taken from the snapshot, so a row whose key was edited is still found
            // under its stored key.
            values << m_saved.at(fieldIndex(m_keyField));
            db().exec(QStringLiteral("Update %1 Set %2 Where %3=?").arg(t->name, sets.join(','), keyColumn), values);
        }
    } catch (const DbError& e) {
        // On failure the state and the snapshot stay, so the row can be corrected and posted
        // again, or cancelled.
        m_error = e.message();
        return false;
    }
    // An edit that changed nothing runs no statement but still returns to Browse.
    const int row = m_editRow;
    m_state = Browse;
    m_editRow = -1;
    m_saved.clear();
    rowsChanged();
    // Saved: totals over unread rows now count it (views work their footers out again).
    emit dataChanged(index(row, 0), index(row, m_fields.size() - 1));
    return true;
}

bool RowSet::sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a == b;
}

void RowSet::cancel()
{
    // A row being inserted is removed, while an edited row gets its saved values back.
    if (m_state == Insert) {
        const int row = m_editRow;
        m_state = Browse;
        m_editRow = -1;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    } else if (m_state == Edit) {
        const int row = m_editRow;
        m_rows[row] = m_saved;
        m_state = Browse;
        m_editRow = -1;
        emit dataChanged(index(row, 0), index(row, m_fields.size() - 1));
    }
    m_saved.clear();
}

bool RowSet::remove(int row)
{
    if (row < 0 || row >= m_rows.size()) return false;
    if (m_state != Browse) cancel();
    const TableDef* t = Schema::instance().table(m_table);
    // Deleting needs the key field in the table's schema; the row is found by its current key
    // value.
    const ColumnDef* key = t ? t->column(m_keyField) : nullptr;
    if (!key) return false;
    try {
        db().exec(QStringLiteral("Delete From %1 Where %2=?").arg(t->name, key->name), {value(row, m_keyField)});
    } catch (const DbError& e) {
        m_error = e.message();
        return false;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    // Gone from the database too: the next page starts one row earlier.
    if (m_read > 0) --m_read;
    rowsChanged();
    endRemoveRows();
    return true;
}

int RowSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }
int RowSet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_fields.size(); }

QVariant RowSet::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles carry values.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return value(index.row(), index.column());
}

bool RowSet::setData(const QModelIndex& index, const QVariant& v, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    return setValue(index.row(), m_fields.at(index.column()), v);
}

Qt::ItemFlags RowSet::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells are editable only when an update table was set.
    if (!m_table.isEmpty()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant RowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal headers show the statement's field names.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_fields.size()) return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
