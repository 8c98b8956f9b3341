#pragma once
#include "admin/UserRights.h"

#include <QAbstractTableModel>

// The grants of one role and module as the role window shows them: ticks stay here until
// they are applied ("授权(&S)").
class GrantTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void load(const QString& roleID, const QString& moduleID);
    void clear();
    QString roleID() const { return m_role; }
    QString moduleID() const { return m_module; }
    const QList<UserRights::Grant>& grants() const { return m_grants; }
    bool isModified() const { return m_modified; }
    void setAll(bool granted);
    void setGranted(int row, bool granted);
    // Writes the ticks; the table is then unmodified.
    void apply();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString m_role, m_module;
    QList<UserRights::Grant> m_grants;
    bool m_modified = false;
};
