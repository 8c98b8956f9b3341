/*
 * Qt table model over one role's grants for one module, with columns for list ID, name and a 0/1
 * tick. Ticks change only in memory through setGranted, which marks the table modified and signals
 * the changed cell; apply() writes them through UserRights and clears the mark. load() and clear()
 * reset the model and the mark.
 */
#include "admin/GrantTable.h"

namespace {
// The order here must match kFields, which headerData indexes by column.
enum Col { ListID, ListName, IsSelect, ColCount };
const char* const kFields[] = {"FListID", "FListName", "FIsSelect"};
} // namespace

void GrantTable::load(const QString& roleID, const QString& moduleID)
{
    beginResetModel();
    m_role = roleID;
    m_module = moduleID;
    m_grants = UserRights::grants(roleID, moduleID);
    m_modified = false;
    endResetModel();
}

void GrantTable::clear()
{
    beginResetModel();
    m_role.clear();
    m_module.clear();
    m_grants.clear();
    m_modified = false;
    endResetModel();
}

void GrantTable::setAll(bool granted)
{
    // Goes through setGranted, so only rows whose tick changes mark the table modified and emit
    // dataChanged.
    for (int r = 0; r < m_grants.size(); ++r) setGranted(r, granted);
}

void GrantTable::setGranted(int row, bool granted)
{
    // Rows out of range and ticks already at the value are ignored, leaving the modified mark
    // unchanged.
    if (row < 0 || row >= m_grants.size() || m_grants[row].granted == granted) return;
    m_grants[row].granted = granted;
    m_modified = true;
    emit dataChanged(index(row, IsSelect), index(row, IsSelect));
}

void GrantTable::apply()
{
    // Nothing is written before a load or after clear(), when role or module is empty.
    if (m_role.isEmpty() || m_module.isEmpty()) return;
    UserRights::applyGrants(m_role, m_module, m_grants);
    m_modified = false;
}

int GrantTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_grants.size()); }
int GrantTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant GrantTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const UserRights::Grant& g = m_grants.at(index.row());
    switch (index.column()) {
    case ListID: return g.listID;
    case ListName: return g.listName;
    // The tick is returned as 1 or 0, and setData reads it back with toInt() != 0.
    case IsSelect: return g.granted ? 1 : 0;
    }
    return {};
}

bool GrantTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != IsSelect || role != Qt::EditRole) return false;
    // Returns true even when the row is out of range or the tick is unchanged.
    setGranted(index.row(), value.toInt() != 0);
    return true;
}

Qt::ItemFlags GrantTable::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == IsSelect) f |= Qt::ItemIsEditable;
    return f;
}

QVariant GrantTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColCount)
        return QString::fromLatin1(kFields[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
