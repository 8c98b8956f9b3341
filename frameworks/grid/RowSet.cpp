#include "frameworks/grid/RowSet.h"

#include "core/DataModule.h"
#include "database/Effects.h"
#include "database/Schema.h"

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

Database& RowSet::db() const { return m_db ? *m_db : DM->AdoConn(); }

void RowSet::open()
{
    QSqlQuery q = db().exec(m_sql, m_params);
    QStringList fields;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i);
    QList<QVariantList> rows;
    const int n = fields.size();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << q.value(i);
        rows << std::move(row);
    }
    setRows(fields, std::move(rows));
}

void RowSet::setRows(const QStringList& fields, QList<QVariantList> rows)
{
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    m_state = Browse;
    m_editRow = -1;
    m_open = true;
    endResetModel();
}

void RowSet::close()
{
    beginResetModel();
    m_rows.clear();
    m_state = Browse;
    m_editRow = -1;
    m_open = false;
    endResetModel();
}

int RowSet::fieldIndex(const QString& field) const
{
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
    if (row != m_editRow) {
        if (!m_autoPost) return false;
        if (m_state != Browse && !post()) return false;
        edit(row);
    }
    m_rows[row][c] = v;
    emit dataChanged(index(row, c), index(row, c));
    return m_autoPost ? post() : true;
}

int RowSet::append()
{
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
        if (m_editRow == row) return true;
        cancel();
    }
    m_saved = m_rows.at(row);
    m_state = Edit;
    m_editRow = row;
    return true;
}

QVariant RowSet::typed(const QString& column, const QVariant& v) const
{
    const ColumnDef* c = Schema::instance().table(m_table)->column(column);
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
        if (c->type == ColType::Identity || kept.contains(c->name, Qt::CaseInsensitive)) continue;
        const QVariant v = typed(c->name, m_rows.at(m_editRow).at(i));
        if (m_state == Insert ? v.isNull() : sameValue(v, typed(c->name, m_saved.at(i)))) continue;
        columns << c->name;
        values << v;
    }
    try {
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
            values << m_saved.at(fieldIndex(m_keyField));
            db().exec(QStringLiteral("Update %1 Set %2 Where %3=?").arg(t->name, sets.join(','), keyColumn), values);
        }
    } catch (const DbError& e) {
        m_error = e.message();
        return false;
    }
    m_state = Browse;
    m_editRow = -1;
    m_saved.clear();
    return true;
}

bool RowSet::sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a == b;
}

void RowSet::cancel()
{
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
    endRemoveRows();
    return true;
}

int RowSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }
int RowSet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_fields.size(); }

QVariant RowSet::data(const QModelIndex& index, int role) const
{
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
    if (!m_table.isEmpty()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant RowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_fields.size()) return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
