#pragma once
#include "core/LineTable.h"
#include "database/Database.h"
#include "database/Schema.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QVariantMap>

class Database;

// The lines of one line set of a bill while it is edited, held on the client. Changes touch
// no table until save() sends the pending deletes, updates and inserts — inside the
// caller's transaction, so header and lines are written together; markSaved() after the
// commit makes the sent state the stored one (a failed commit leaves everything pending).
// While a bill is edited the lines of a set that keeps one end with one blank line: the
// bill's key and the next line number, nothing in the `filledBy` column.
//
// Display fields (goods name, unit name, …) are not columns: they resolve through the
// data module's lookup lists by key, without a query per row.
class BillLineSet : public QAbstractTableModel, public LineTable {
    Q_OBJECT
public:
    struct DisplayField {
        QString name;        // "FGoodsName"
        QString lookup;      // "qryGoodsInfo"
        QString keyField;    // column of the line holding the key, "FGoodsID"
        QString lookupField; // field of the lookup list, "FGoodsName"
    };

    // How lines are keyed: `billKey` holds the header's FBillID, `keys` identify a stored
    // line, `listKey` numbers the lines within the other keys.
    struct Keys {
        QString billKey = QStringLiteral("FBillID");
        QStringList keys = {QStringLiteral("FBillID"), QStringLiteral("FListID")};
        QString listKey = QStringLiteral("FListID");
    };

    // `table` is a line table of the schema; `goodsKey` the column whose emptiness makes a
    // line blank (FGoodsID; charge lines FChargeID; worker lines FEmployeeID).
    BillLineSet(Database& db, const QString& table, const QString& goodsKey = QStringLiteral("FGoodsID"),
                QObject* parent = nullptr);
    BillLineSet(Database& db, const TableDef& table, const QString& goodsKey, QObject* parent = nullptr);
    BillLineSet(Database& db, const QString& table, const QString& goodsKey, const Keys& keys, QObject* parent = nullptr);

    // The usual display fields of goods lines: goods name, model, unit, colour, warehouse.
    static QList<DisplayField> goodsDisplayFields();
    void setDisplayFields(const QList<DisplayField>& fields);
    const QList<DisplayField>& displayFields() const { return m_display; }

    QString table() const { return m_table.name; }
    QString billID() const { return m_billID; }
    bool isOpen() const override { return m_open; }

    // Loads the stored lines of a bill in FListID order; drops pending changes.
    void open(const QString& billID);
    void close();

    // --- LineTable
    int lineCount() const override { return m_rows.size(); }
    QVariant lineValue(int row, const QString& field) const override { return value(row, field); }

    QVariant value(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& v);
    // A value the user typed into a cell: announced by lineTyped before it is set.
    void typeValue(int row, const QString& field, const QVariant& v);
    void setValues(int row, const QVariantMap& values);
    bool isBlank(int row) const;

    const Keys& keys() const { return m_k; }
    // Highest line number + 1 among the lines sharing the other keys in `values`; never the position.
    int nextListID(const QVariantMap& values = {}) const;
    int appendLine(const QVariantMap& values = {});
    // Appends the blank line unless the last line already is one; returns its row.
    int ensureBlankLine();
    void removeLine(int row);
    // Removes the blank last line (save does this first).
    void removeBlankLine();
    void removeAll();

    bool hasChanges() const;
    // Sends deletes, updates (changed columns only) and inserts; the caller holds the
    // transaction. Nothing is marked stored here: call markSaved() once it is committed.
    void save();
    // After the commit: the sent state is the stored one.
    void markSaved();
    // Forgets pending changes and reloads the stored lines.
    void cancel();

    double sum(const QString& field) const;

    // --- model
    QStringList fieldNames() const;
    int fieldIndex(const QString& field) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A column value of a line changed (amount, price, discount: the window recomputes money).
    void lineChanged(int row, const QString& field);
    // The user is typing a value into a column of a line (sent before the value is set).
    void lineTyped(int row, const QString& field);

private:
    struct Line {
        QVariantMap values;   // by schema column name
        QVariantMap stored;   // key values as stored; empty for a new line
        QSet<QString> changed; // columns set since it was read or stored
    };
    QString where() const;    // " WHERE k1=? AND k2=?"
    Params storedKey(const QVariantMap& stored) const;
    QString column(const QString& field) const; // schema spelling, or empty
    void updateFieldNames();
    QVariant display(int row, const DisplayField& d) const;
    // Fetches the lookup rows the lines show in one statement per list.
    void prefetchDisplay();

    Database& m_db;
    TableDef m_table;
    QString m_goodsKey;
    Keys m_k;
    QStringList m_kept; // columns the database keeps from other bills: never written here
    QList<DisplayField> m_display;
    QStringList m_fieldNames; // columns, then display fields
    QString m_billID;
    bool m_open = false;
    QList<Line> m_rows;
    QList<QVariantMap> m_deleted; // stored keys of removed lines
};
