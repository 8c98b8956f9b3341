#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QSqlRecord>

class Database;

// One of the data module's shared lookup lists (units, colours, warehouses, goods, ...):
// a read-only model windows bind to, and a key -> row index for resolving display names
// without a query per row.
//
// A whole list (units, warehouses, providers) is read at once and read again only when
// its table's change counter moved (refresh()). A keyed list (goods, members: tens of
// thousands of rows) is never read whole: it holds the rows asked for, fetched by key in
// one statement per batch (ensure()) or one by one on a miss — so goods created at another
// workstation resolve as soon as they are named.
class LookupList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Mode { Whole, Keyed };
    LookupList(Database& db, QString name, QString sql, QString keyField, Mode mode = Mode::Whole,
               QString probeTable = {}, QObject* parent = nullptr);

    QString name() const { return m_name; }
    QString keyField() const { return m_keyField; }
    Mode mode() const { return m_mode; }
    bool isOpen() const { return m_open; }
    // Reads a whole list again; a keyed list forgets the rows it holds.
    void reopen();
    void openIfClosed() { if (!m_open) reopen(); }
    // Reads a whole list again only when its table changed since (always without a probe).
    void refresh();
    void close();

    // Keyed: fetches the rows of the keys not held yet, in few statements.
    void ensure(const QVariantList& keys);
    // Rows whose `fields` contain `typed`, ordered by the last field, at most `limit`; the
    // rows found are kept for lookups.
    QList<QSqlRecord> search(const QStringList& fields, const QString& typed, int limit);
    // Takes a row just read elsewhere (the goods a code entry found) into the list.
    void remember(const QSqlRecord& row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int fieldIndex(const QString& field) const;
    int rowOf(const QVariant& key) const; // -1 when missing
    QVariant value(int row, const QString& field) const;
    // The value of `field` in the row whose key is `key`; invalid when missing. A keyed
    // list fetches a key it does not hold.
    QVariant lookup(const QVariant& key, const QString& field) const;
    // How many statements have read rows (tests and benchmarks).
    int reads() const { return m_reads; }

private:
    void fetch(const QStringList& keys) const;
    void addRow(const QVariantList& row) const;
    qint64 probe() const;

    Database& m_db;
    QString m_name, m_sql, m_keyField, m_probeTable;
    Mode m_mode;
    bool m_open = false;
    qint64 m_version = -1;
    // Rows grow on lookups of a keyed list, also from const reads.
    mutable QSqlRecord m_header;
    mutable QList<QVariantList> m_rows;
    mutable QHash<QString, int> m_index;
    mutable QSet<QString> m_missing; // keys a keyed list looked for and did not find
    mutable int m_reads = 0;
};
