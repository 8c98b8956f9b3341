#pragma once
#include "database/Database.h"

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <QStringList>

#include <optional>

// A window's query: the rows of a select held in memory, with one row at a time in
// insert or edit state, written back to its update table by key. A post writes only the
// columns the row changed (a new row: those given a value; the rest take the schema's
// defaults) and never a column the database keeps (Effects::keptColumns), so that a value
// another workstation changed meanwhile stays. Field look-ups ignore case (PostgreSQL
// folds names). Values are written with the types the schema declares.
class RowSet : public QAbstractTableModel {
    Q_OBJECT
public:
    enum State { Browse, Insert, Edit };

    explicit RowSet(QObject* parent = nullptr);

    void setSql(const QString& sql, const Params& params = {});
    QString sql() const { return m_sql; }
    void setParams(const Params& params) { m_params = params; }
    // The table rows are written to, and its key. Without it the rows are read-only.
    void setUpdateTable(const QString& table, const QString& keyField);
    QString updateTable() const { return m_table; }
    QString keyField() const { return m_keyField; }
    // The connection; the data module's when not set.
    void setDatabase(Database* db) { m_db = db; }
    // Post every change at once (grids edited cell by cell).
    void setAutoPost(bool on) { m_autoPost = on; }

    // Close and run the select again. Database errors reach the caller as DbError.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Rows given directly (benchmarks, generated views).
    void setRows(const QStringList& fields, QList<QVariantList> rows);
    // Rows added at the end as they arrive from long work; then put into their final order
    // (`order` lists the rows' present positions in their new order).
    void appendRows(QList<QVariantList> rows);
    void reorder(const QList<int>& order);

    // An ORDER BY clause run after the statement; totals() leaves it out.
    void setOrderBy(const QString& orderBy) { m_orderBy = orderBy; }
    // Rows read a page at a time: open() reads the first `rows` rows and fetchMore() the
    // next page (views call it as they scroll); 0, the default, reads every row at open.
    // The rows must be ordered completely (an ORDER BY ending in a unique key) and the
    // statement carry no LIMIT of its own. Meant for rows that are browsed; with a key field
    // (setUpdateTable) a row a later page brings again is left out.
    void setFetchSize(int rows) { m_fetchSize = std::max(0, rows); }
    int fetchSize() const { return m_fetchSize; }
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // Reads every row not read yet, by one statement.
    void fetchAll();
    // The same read done elsewhere (long work on a connection of its own): the statement
    // reading every row not read yet (empty when none is left) with params(), then the rows
    // it gave, added as fetchAll() adds them.
    QString restStatement() const;
    Params params() const { return m_params; }
    void appendRest(QList<QVariantList> rows);
    // The number of rows and the sums of `fields` over every row of the statement, read or
    // not: added up in memory once every row is read, else by one aggregate statement
    // (kept until the rows change). A field the rows do not have sums to null.
    struct Totals {
        int rows = 0;
        QVariantList sums;
    };
    Totals totals(const QStringList& fields) const;

    int fieldCount() const { return m_fields.size(); }
    int fieldIndex(const QString& field) const;
    QString fieldName(int i) const { return m_fields.value(i); }
    QStringList fieldNames() const { return m_fields; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }
    // Changes the row in insert or edit state (any row when auto-posting).
    bool setValue(int row, const QString& field, const QVariant& value);

    State state() const { return m_state; }
    int editRow() const { return m_editRow; }
    int append();           // a new row at the end, in insert state; its index
    bool edit(int row);     // puts the row into edit state
    bool post();            // writes the row; false with lastError() when the database refuses
    void cancel();          // drops the new row or restores the edited one
    bool remove(int row);   // deletes the row; false, row kept, when the delete fails
    QString lastError() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Database& db() const;
    void resetRows(const QStringList& fields, QList<QVariantList> rows, bool more);
    // Reads up to `count` rows (all when 0) from `offset` on; true when more follow.
    QList<QVariantList> readRows(const QString& sql, QStringList* fields, int count, bool* more) const;
    void appendRead(QList<QVariantList> rows);
    void rowsChanged() { m_totals.reset(); }
    QString ordered() const { return m_orderBy.isEmpty() ? m_sql : m_sql + QLatin1Char(' ') + m_orderBy; }
    QVariant typed(const QString& column, const QVariant& v) const;
    static bool sameValue(const QVariant& a, const QVariant& b);

    Database* m_db = nullptr;
    QString m_sql, m_orderBy, m_table, m_keyField, m_error;
    Params m_params;
    bool m_open = false, m_autoPost = false;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    State m_state = Browse;
    int m_editRow = -1;
    QVariantList m_saved; // the edited row as it was
    int m_fetchSize = 0;
    int m_read = 0;       // rows read from the database (paged sets)
    bool m_more = false;  // rows left to read
    mutable std::optional<QPair<QStringList, Totals>> m_totals; // aggregate over unread rows
};
