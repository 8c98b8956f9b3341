/*
 * Client-side line set. open() reads a bill's lines into memory, and setValue, appendLine and
 * removeLine track each line's changed columns, the stored key of each read line and the keys of
 * removed lines. save() turns that state into DELETE, UPDATE and INSERT statements, and
 * markSaved() then resets the tracking. The same rows back a Qt table model: editable schema
 * columns first, then read-only display fields resolved through the data module's lookup lists.
 */
#include "core/BillLineSet.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "database/Database.h"
#include "database/Effects.h"

namespace {
// Throws DbError for a table the schema does not know, so no line set is built for it.
TableDef schemaTable(const QString& name)
{
    const TableDef* t = Schema::instance().table(name);
    if (!t) throw DbError(QStringLiteral("未知的明细表：%1").arg(name));
    return *t;
}
} // namespace

BillLineSet::BillLineSet(Database& db, const QString& table, const QString& goodsKey, QObject* parent)
    : BillLineSet(db, schemaTable(table), goodsKey, parent)
{
}

BillLineSet::BillLineSet(Database& db, const QString& table, const QString& goodsKey, const Keys& keys, QObject* parent)
    : BillLineSet(db, schemaTable(table), goodsKey, parent)
{
    // The keys are assigned after the delegated constructor, which reads nothing from m_k.
    m_k = keys;
}

BillLineSet::BillLineSet(Database& db, const TableDef& table, const QString& goodsKey, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_table(table), m_goodsKey(goodsKey)
{
    // Columns kept from other bills are left out of every UPDATE and INSERT that save() builds.
    m_kept = Effects::keptColumns(m_table.name);
    updateFieldNames();
}

void BillLineSet::updateFieldNames()
{
    m_fieldNames.clear();
    for (const ColumnDef& c : m_table.columns) m_fieldNames << c.name;
    for (const DisplayField& d : m_display) m_fieldNames << d.name;
}

QList<BillLineSet::DisplayField> BillLineSet::goodsDisplayFields()
{
    return {
        {"FGoodsName", "qryGoodsInfo", "FGoodsID", "FGoodsName"},
        {"FSpec", "qryGoodsInfo", "FGoodsID", "FSpec"},
        {"FChUnitName", "qryUnit", "FUnitID", "FChUnitName"},
        {"FChColourName", "qryColour", "FColourID", "FChColourName"},
        {"FStockName", "qryStock", "FStockID", "FStockName"},
    };
}

void BillLineSet::setDisplayFields(const QList<DisplayField>& fields)
{
    beginResetModel();
    m_display = fields;
    updateFieldNames();
    endResetModel();
}

QString BillLineSet::column(const QString& field) const
{
    const ColumnDef* c = m_table.column(field);
    return c ? c->name : QString();
}

void BillLineSet::open(const QString& billID)
{
    beginResetModel();
    m_rows.clear();
    m_deleted.clear();
    m_billID = billID;
    // Lines are ordered by all key columns; with the default keys that is FBillID, then FListID.
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY %3").arg(m_table.name, m_k.billKey, m_k.keys.join(',')), {billID});
    const QSqlRecord rec = q.record();
    QList<QPair<QString, int>> map;
    // Record indices are looked up once. A schema column missing from the result gets -1 and is
    // left out of each line.
    for (const ColumnDef& c : m_table.columns) map.append({c.name, rec.indexOf(c.name)});
    while (q.next()) {
        Line line;
        for (const auto& [name, index] : map)
            if (index >= 0) line.values.insert(name, q.value(index));
        // Filling `stored` marks the line as read from the table, so save() updates it instead of
        // inserting it.
        for (const QString& k : m_k.keys) line.stored.insert(column(k), line.values.value(column(k)));
        m_rows << line;
    }
    m_open = true;
    prefetchDisplay();
    endResetModel();
}

void BillLineSet::close()
{
    beginResetModel();
    m_rows.clear();
    m_deleted.clear();
    m_billID.clear();
    m_open = false;
    endResetModel();
}

QVariant BillLineSet::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size()) return {};
    const QString c = column(field);
    // Schema columns are matched first, then display fields, case-insensitively. An unknown name
    // or a row out of range gives an invalid value.
    if (!c.isEmpty()) return m_rows.at(row).values.value(c);
    for (const DisplayField& d : m_display)
        if (d.name.compare(field, Qt::CaseInsensitive) == 0) return display(row, d);
    return {};
}

void BillLineSet::prefetchDisplay()
{
    if (!DM) return;
    QHash<QString, QVariantList> keys; // lookup list -> keys shown
    for (const DisplayField& d : m_display) {
        const QString c = column(d.keyField);
        // Keys are gathered per lookup list, so two display fields on the same list, such as goods
        // name and model, cost one ensure call.
        for (const Line& l : m_rows) keys[d.lookup] << l.values.value(c);
    }
    for (auto it = keys.begin(); it != keys.end(); ++it) DM->lookup(it.key()).ensure(it.value());
}

QVariant BillLineSet::display(int row, const DisplayField& d) const
{
    const QVariant key = m_rows.at(row).values.value(column(d.keyField));
    if (key.isNull() || key.toString().isEmpty() || !DM) return {};
    return DM->lookup(d.lookup).lookup(key, d.lookupField);
}

void BillLineSet::setValue(int row, const QString& field, const QVariant& v)
{
    const QString c = column(field);
    if (c.isEmpty() || row < 0 || row >= m_rows.size()) return;
    Line& line = m_rows[row];
    // The contains test stops the first assignment to an absent column from being skipped when the
    // absent value compares equal to v.
    if (line.values.value(c) == v && line.values.contains(c)) return;
    line.values.insert(c, v);
    line.changed.insert(c);
    // The whole row is signalled because display fields depend on key columns; a new FGoodsID, for
    // example, changes the goods name.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit lineChanged(row, c);
}

void BillLineSet::typeValue(int row, const QString& field, const QVariant& v)
{
    const QString c = column(field);
    if (c.isEmpty() || row < 0 || row >= m_rows.size()) return;
    emit lineTyped(row, c);
    setValue(row, c, v);
}

void BillLineSet::setValues(int row, const QVariantMap& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) setValue(row, it.key(), it.value());
}

bool BillLineSet::isBlank(int row) const
{
    // goodsKey may list several fields separated by ';'; the line is blank only when all of them
    // are empty.
    if (!m_goodsKey.contains(';')) return value(row, m_goodsKey).toString().isEmpty();
    for (const QString& f : m_goodsKey.split(';'))
        if (!value(row, f).toString().isEmpty()) return false;
    return true;
}

int BillLineSet::nextListID(const QVariantMap& values) const
{
    // Lines are numbered within the keys other than the bill and the number (a worker line
    // within its repair item).
    QVariantMap group;
    // For example, with keys FBillID, FItemID and FListID and values holding FItemID 2: if the
    // lines of item 2 hold FListID 1 and 3, the result is 4, whatever other items use.
    for (const QString& k : m_k.keys)
        if (k != m_k.billKey && k != m_k.listKey) group.insert(column(k), values.value(k));
    int max = 0;
    for (const Line& l : m_rows) {
        bool same = true;
        for (auto it = group.begin(); it != group.end() && same; ++it)
            same = l.values.value(it.key()).toString() == it.value().toString();
        // A missing or non-numeric FListID reads as 0.
        if (same) max = std::max(max, l.values.value(column(m_k.listKey)).toInt());
    }
    return max + 1;
}

int BillLineSet::appendLine(const QVariantMap& values)
{
    const int row = m_rows.size();
    beginInsertRows({}, row, row);
    Line line;
    line.values.insert(column(m_k.billKey), m_billID);
    // The bill key and line number are inserted first, so values that carry either one override
    // it.
    line.values.insert(column(m_k.listKey), nextListID(values));
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString c = column(it.key());
        if (!c.isEmpty()) line.values.insert(c, it.value());
    }
    // Every column is marked changed and `stored` stays empty, so save() inserts the whole line.
    for (auto it = line.values.begin(); it != line.values.end(); ++it) line.changed.insert(it.key());
    m_rows << line;
    endInsertRows();
    // Whoever computes from the lines (money) sees the values given.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!column(it.key()).isEmpty()) emit lineChanged(row, column(it.key()));
    return row;
}

int BillLineSet::ensureBlankLine()
{
    // Repeated calls add no second blank line.
    if (!m_rows.isEmpty() && isBlank(m_rows.size() - 1)) return m_rows.size() - 1;
    return appendLine();
}

void BillLineSet::removeLine(int row)
{
    if (row < 0 || row >= m_rows.size()) return;
    beginRemoveRows({}, row, row);
    const Line line = m_rows.takeAt(row);
    // Only a line that was read or saved leaves a delete behind; a new line simply disappears.
    if (!line.stored.isEmpty()) m_deleted << line.stored;
    endRemoveRows();
}

void BillLineSet::removeBlankLine()
{
    if (!m_rows.isEmpty() && isBlank(m_rows.size() - 1)) removeLine(m_rows.size() - 1);
}

void BillLineSet::removeAll()
{
    while (!m_rows.isEmpty()) removeLine(m_rows.size() - 1);
}

bool BillLineSet::hasChanges() const
{
    if (!m_deleted.isEmpty()) return true;
    for (const Line& l : m_rows)
        if (!l.changed.isEmpty() || l.stored.isEmpty()) return true;
    return false;
}

QString BillLineSet::where() const
{
    QStringList parts;
    for (const QString& k : m_k.keys) parts << column(k) + QStringLiteral("=?");
    // The placeholders follow m_k.keys, the same order in which storedKey() binds them.
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

Params BillLineSet::storedKey(const QVariantMap& stored) const
{
    Params p;
    for (const QString& k : m_k.keys) p << stored.value(column(k));
    return p;
}

void BillLineSet::save()
{
    const QString w = where();
    // Deletes go first, so an inserted line may reuse the keys of a removed one.
    for (const QVariantMap& k : m_deleted) m_db.exec(QStringLiteral("DELETE FROM %1").arg(m_table.name) + w, storedKey(k));
    for (const Line& l : m_rows) {
        if (l.stored.isEmpty()) continue;
        QStringList sets;
        Params params;
        // Only columns set since the last read or save are written, and kept columns are skipped.
        // A line with nothing left to write sends no statement.
        for (const QString& c : l.changed) {
            if (m_kept.contains(c, Qt::CaseInsensitive)) continue;
            sets << c + QStringLiteral("=?");
            params << l.values.value(c);
        }
        if (sets.isEmpty()) continue;
        // The WHERE clause binds the stored key, so a line whose key columns changed is still
        // found under its old key.
        params << storedKey(l.stored);
        m_db.exec(QStringLiteral("UPDATE %1 SET %2").arg(m_table.name, sets.join(',')) + w, params);
    }
    for (const Line& l : m_rows) {
        if (!l.stored.isEmpty()) continue;
        QStringList cols, marks;
        Params params;
        for (auto it = l.values.begin(); it != l.values.end(); ++it) {
            // A new line sends every value it holds except kept columns.
            if (m_kept.contains(it.key(), Qt::CaseInsensitive)) continue;
            cols << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        m_db.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(m_table.name, cols.join(','), marks.join(',')), params);
    }
}

void BillLineSet::markSaved()
{
    m_deleted.clear();
    for (Line& l : m_rows) {
        l.changed.clear();
        // New lines get their keys recorded as stored, so the next save updates them rather than
        // inserting them again.
        for (const QString& k : m_k.keys) l.stored.insert(column(k), l.values.value(column(k)));
    }
}

// Reloads the same bill, dropping all pending edits and deletes.
void BillLineSet::cancel() { open(m_billID); }

double BillLineSet::sum(const QString& field) const
{
    // Values are summed in long double; a value that does not convert counts as 0.
    long double total = 0;
    for (int r = 0; r < m_rows.size(); ++r) total += value(r, field).toDouble();
    return static_cast<double>(total);
}

QStringList BillLineSet::fieldNames() const { return m_fieldNames; }

int BillLineSet::fieldIndex(const QString& field) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames.at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int BillLineSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }
// Schema columns come first, then display fields, matching m_fieldNames.
int BillLineSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.columns.size() + m_display.size();
}

QVariant BillLineSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return value(index.row(), m_fieldNames.at(index.column()));
}

bool BillLineSet::setData(const QModelIndex& index, const QVariant& v, int role)
{
    // Only schema columns accept edits; display fields are derived, so they refuse edits, which
    // agrees with flags().
    if (!index.isValid() || role != Qt::EditRole || index.column() >= m_table.columns.size()) return false;
    setValue(index.row(), m_table.columns.at(index.column()).name, v);
    return true;
}

Qt::ItemFlags BillLineSet::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_table.columns.size()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant BillLineSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Headers show the raw field names.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnCount()) return m_fieldNames.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
