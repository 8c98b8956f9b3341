#pragma once
#include "core/LineTable.h"
#include "database/Schema.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QVariantMap>

class Database;

// The lines of one bill while it is edited, held on the client. Changes touch no table
// until save() sends the pending deletes, updates and inserts — inside the caller's
// transaction, so header and lines are written together. While a bill is edited its lines
// end with one blank line: FBillID and the next FListID, no goods.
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

    // `table` is a line table of the schema; `goodsKey` the column whose emptiness makes a
    // line blank (FGoodsID; charge lines FChargeID; worker lines FEmployeeID).
    BillLineSet(Database& db, const QString& table, const QString& goodsKey = QStringLiteral("FGoodsID"),
                QObject* parent = nullptr);
    BillLineSet(Database& db, const TableDef& table, const QString& goodsKey, QObject* parent = nullptr);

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
    void setValues(int row, const QVariantMap& values);
    bool isBlank(int row) const;

    int nextListID() const; // highest FListID + 1, never the position
    int appendLine(const QVariantMap& values = {});
    // Appends the blank line unless the last line already is one; returns its row.
    int ensureBlankLine();
    void removeLine(int row);
    // Removes the blank last line (save does this first).
    void removeBlankLine();
    void removeAll();

    bool hasChanges() const;
    // Sends deletes, updates and inserts; the caller holds the transaction. After success
    // the stored state equals the client state.
    void save();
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

private:
    struct Line {
        QVariantMap values;   // by schema column name
        QVariantMap stored;   // key values as stored; empty for a new line
        bool dirty = false;
    };
    QString column(const QString& field) const; // schema spelling, or empty
    void updateFieldNames();
    QVariant display(int row, const DisplayField& d) const;

    Database& m_db;
    TableDef m_table;
    QString m_goodsKey;
    QStringList m_keys;
    QStringList m_kept; // columns the database keeps from other bills: never written here
    QList<DisplayField> m_display;
    QStringList m_fieldNames; // columns, then display fields
    QString m_billID;
    bool m_open = false;
    QList<Line> m_rows;
    QList<QVariantMap> m_deleted; // stored keys of removed lines
};
