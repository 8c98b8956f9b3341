#include "core/LookupList.h"

#include "database/Database.h"

#include <QSqlField>

LookupList::LookupList(Database& db, QString name, QString sql, QString keyField, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_name(std::move(name)), m_sql(std::move(sql)), m_keyField(std::move(keyField))
{
}

void LookupList::reopen()
{
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    QSqlQuery q = m_db.exec(m_sql);
    m_header = q.record();
    const int key = m_header.indexOf(m_keyField);
    while (q.next()) {
        QVariantList row;
        row.reserve(m_header.count());
        for (int i = 0; i < m_header.count(); ++i) row << q.value(i);
        if (key >= 0) m_index.insert(row.at(key).toString(), m_rows.size());
        m_rows << row;
    }
    m_open = true;
    endResetModel();
}

void LookupList::close()
{
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    m_open = false;
    endResetModel();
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

QVariant LookupList::lookup(const QVariant& key, const QString& field) const { return value(rowOf(key), field); }
