/*
 * Holds the declared tables as one process-wide Schema and turns each TableDef into DDL text for a
 * given Dialect. The single instance is built on first use by calling each area's declare
 * function, which appends its tables through add(). Table and column lookups scan the lists in
 * order, ignore case and return null when nothing matches. columnSql renders one column,
 * createTableSql joins those with the primary key, and createIndexSql gives one statement per
 * declared index.
 */
#include "database/Schema.h"

const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

Schema::Schema()
{
    // The declare calls run in this order, so tables() lists the areas' tables in it and
    // SchemaManager creates them in it.
    declareSystemTables(*this);
    declareMasterTables(*this);
    declarePartnerTables(*this);
    declareMemberTables(*this);
    declarePurchaseTables(*this);
    declareSalesTables(*this);
    declareStockTables(*this);
    declarePrintingTables(*this);
    declareRepairTables(*this);
    declareFrontCounterTables(*this);
    declarePromotionTables(*this);
    declareAftercareTables(*this);
    declareReminderTables(*this);
    declareAccountTables(*this);
}

const Schema& Schema::instance()
{
    // A function-local static: built once, on the first call, and shared by every caller
    // afterwards.
    static const Schema s;
    return s;
}

void Schema::add(const TableDef& t) { m_tables << t; }

const TableDef* Schema::table(const QString& name) const
{
    for (const TableDef& t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

bool Schema::hasColumn(const QString& table, const QString& column) const
{
    const TableDef* t = this->table(table);
    return t && t->column(column);
}

QString Schema::columnSql(const ColumnDef& c, const Dialect& d) const
{
    QString type;
    switch (c.type) {
    case ColType::Text: type = d.textType(c.size); break;
    case ColType::Int:
    case ColType::Flag: type = QStringLiteral("INTEGER"); break;
    case ColType::Real: type = d.realType(); break;
    case ColType::Date: type = d.textType(10); break;
    case ColType::Moment: type = d.textType(19); break;
    // Identity returns early: the dialect's identity text stands for the whole type, and no
    // default is added.
    case ColType::Identity: return c.name + ' ' + d.identityColumn();
    case ColType::Blob: type = d.blobType(); break;
    }
    QString sql = c.name + ' ' + type;
    // defaultSql goes into the DDL verbatim, so it must already be a valid SQL literal or
    // expression.
    if (!c.defaultSql.isEmpty()) sql += " DEFAULT " + c.defaultSql;
    return sql;
}

QString Schema::createTableSql(const TableDef& t, const Dialect& d) const
{
    QStringList parts;
    for (const ColumnDef& c : t.columns) parts << columnSql(c, d);
    // With no declared key columns, the table gets no PRIMARY KEY clause.
    if (!t.primaryKey.isEmpty()) parts << "PRIMARY KEY (" + t.primaryKey.join(',') + ')';
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, parts.join(QStringLiteral(",\n  ")));
}

QStringList Schema::createIndexSql(const TableDef& t) const
{
    QStringList out;
    for (const IndexDef& ix : t.indexes) {
        // Index names join kind, table and columns: a unique index of T on FA,FB becomes
        // "ux_T_FA_FB"; IF NOT EXISTS lets this run again on every upgrade.
        const QString name = QStringLiteral("%1_%2_%3").arg(ix.unique ? "ux" : "ix", t.name, ix.columns.join('_'));
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), name, t.name, ix.columns.join(','));
    }
    return out;
}
