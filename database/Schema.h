#pragma once
#include "database/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

// The schema, declared once as data; the DDL of both backends is generated from it.
enum class ColType {
    Text,     // VARCHAR(size) / TEXT
    Int,      // INTEGER
    Flag,     // INTEGER 0/1
    Real,     // quantities and money: double precision
    Date,     // 'yyyy-mm-dd'
    Moment,   // 'yyyy-mm-dd hh:mm:ss'
    Identity, // auto-increment integer key
    Blob,
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Text;
    int size = 0;
    QString defaultSql; // SQL literal, empty = none
    QString fillFrom;   // when the column is added to an existing table: its value, an expression over the row
};

struct IndexDef {
    QStringList columns;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<IndexDef> indexes;

    const ColumnDef* column(const QString& name) const;
};

// Short constructors for the declarations.
namespace col {
inline ColumnDef text(const QString& n, int size, const QString& def = {}) { return {n, ColType::Text, size, def}; }
inline ColumnDef integer(const QString& n, const QString& def = {}) { return {n, ColType::Int, 0, def}; }
inline ColumnDef flag(const QString& n, const QString& def = QStringLiteral("0")) { return {n, ColType::Flag, 0, def}; }
inline ColumnDef real(const QString& n, const QString& def = {}) { return {n, ColType::Real, 0, def}; }
inline ColumnDef date(const QString& n) { return {n, ColType::Date, 10, {}}; }
inline ColumnDef moment(const QString& n) { return {n, ColType::Moment, 19, {}}; }
inline ColumnDef identity(const QString& n) { return {n, ColType::Identity, 0, {}}; }
inline ColumnDef blob(const QString& n) { return {n, ColType::Blob, 0, {}}; }
// Keys of master rows and bills: text of 20 everywhere they are used.
inline ColumnDef key(const QString& n) { return {n, ColType::Text, 20, {}}; }
// Header columns every bill kind has.
inline QList<ColumnDef> billHeader()
{
    return {key("FBillID"), text("FBillCode", 20), date("FBillDate"), moment("FMakeTime"), text("FUserName", 100),
            real("FAllMoney", "0"), text("FRemark", 200)};
}
// Line columns of goods bills.
inline QList<ColumnDef> goodsLine()
{
    return {key("FBillID"), integer("FListID"), key("FGoodsID"), text("FGoodsCode", 20), text("FBarCode", 20),
            key("FUnitID"), key("FColourID"), key("FStockID"), real("FAmount", "0"), real("FPrice", "0"),
            real("FDiscount"), real("FAllMoney", "0")};
}
} // namespace col

class Schema {
public:
    // Raised whenever a table or column is added; an account set with a lower
    // version is upgraded by QarvoSetup.
    static constexpr int kVersion = 19;

    static const Schema& instance();

    const QList<TableDef>& tables() const { return m_tables; }
    const TableDef* table(const QString& name) const;
    bool hasColumn(const QString& table, const QString& column) const;

    // DDL for one backend.
    QString createTableSql(const TableDef& t, const Dialect& d) const;
    QString columnSql(const ColumnDef& c, const Dialect& d) const;
    QStringList createIndexSql(const TableDef& t) const;

    void add(const TableDef& t);

private:
    Schema();
    QList<TableDef> m_tables;
};

// Each area declares its tables in one function (database/schema/*.cpp).
void declareSystemTables(Schema& s);
void declareMasterTables(Schema& s);
void declarePartnerTables(Schema& s);
void declareMemberTables(Schema& s);
void declarePurchaseTables(Schema& s);
void declareSalesTables(Schema& s);
void declareStockTables(Schema& s);
void declarePrintingTables(Schema& s);
void declareRepairTables(Schema& s);
void declareFrontCounterTables(Schema& s);
void declarePromotionTables(Schema& s);
void declareAftercareTables(Schema& s);
void declareReminderTables(Schema& s);
void declareAccountTables(Schema& s);
