#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QSqlRecord>

class Database;

// One of the data module's shared lookup lists (units, colours, warehouses, goods, ...):
// a read-only model windows bind to, and a key -> row index for resolving display names
// without a query per row. reopen() reloads it from the database.
class LookupList : public QAbstractTableModel {
    Q_OBJECT
public:
    LookupList(Database& db, QString name, QString sql, QString keyField, QObject* parent = nullptr);

    QString name() const { return m_name; }
    QString keyField() const { return m_keyField; }
    bool isOpen() const { return m_open; }
    void reopen();
    void openIfClosed() { if (!m_open) reopen(); }
    void close();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int fieldIndex(const QString& field) const;
    int rowOf(const QVariant& key) const; // -1 when missing
    QVariant value(int row, const QString& field) const;
    // The value of `field` in the row whose key is `key`; invalid when missing.
    QVariant lookup(const QVariant& key, const QString& field) const;

private:
    Database& m_db;
    QString m_name, m_sql, m_keyField;
    bool m_open = false;
    QSqlRecord m_header;
    QList<QVariantList> m_rows;
    QHash<QString, int> m_index;
};
