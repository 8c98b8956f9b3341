/*
 * Applies a list window's rules to the RowSet it is given. The constructor points the rows at the
 * definition's select, update table and key, and each action goes through the rows' insert or edit
 * state. beginAdd or beginEdit must come before save, and cancel drops whichever is open.
 */
#include "frameworks/list/ListTable.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/Schema.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/PagedQuery.h"

#include <QCoreApplication>
#include <QRegularExpression>

ListTable::ListTable(const ListWindowDef& def, RowSet& rows) : m_def(def), m_rows(rows)
{
    m_rows.setSql(def.sql);
    m_rows.setUpdateTable(def.table, def.keyField);
}

void ListTable::load()
{
    // The rows are replaced only once the query has run: a failing one leaves them shown.
    if (m_paging) m_paging->reopen();
    else m_rows.open();
}

int ListTable::beginAdd()
{
    // Mode 0 gives the key, and mode 1 the code, which is asked for only when the window has a
    // code field. Either one coming back empty stops before a row is appended, so no half-made row
    // is left.
    const QString key = DM->GetBillCode(m_def.table, m_def.keyField, 0);
    if (key.isEmpty()) return -1;
    QString code;
    if (!m_def.codeField.isEmpty()) {
        code = DM->GetBillCode(m_def.table, m_def.keyField, 1);
        if (code.isEmpty()) return -1;
    }
    const int row = m_rows.append();
    // Schema defaults go in first, then the key, the code and the window's own defaults, so a
    // later value replaces an earlier one for the same field.
    fillSchemaDefaults(row);
    m_rows.setValue(row, m_def.keyField, key);
    if (!code.isEmpty()) m_rows.setValue(row, m_def.codeField, code);
    if (m_def.defaults) m_def.defaults(m_rows, row);
    return row;
}

void ListTable::fillSchemaDefaults(int row)
{
    // Literal defaults only (numbers, quoted texts): the dialog shows what the row will hold.
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    static const QRegularExpression quoted(QStringLiteral("^'(.*)'$"));
    const TableDef* t = Schema::instance().table(m_def.table);
    if (!t) return;
    for (const ColumnDef& c : t->columns) {
        if (c.defaultSql.isEmpty() || m_rows.fieldIndex(c.name) < 0) continue;
        // For example, a default of 0 or -1.5 is set as a number, and 'it''s' becomes the text
        // it's. Expressions such as function calls match neither pattern and are not set here.
        if (number.match(c.defaultSql).hasMatch())
            m_rows.setValue(row, c.name, c.defaultSql.toDouble());
        else if (const auto m = quoted.match(c.defaultSql); m.hasMatch())
            m_rows.setValue(row, c.name, m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
    }
}

bool ListTable::beginEdit(int row) { return !m_rows.isEmpty() && m_rows.edit(row); }

ListTable::SaveResult ListTable::save(const EditDialogDef& dialog, int* missing)
{
    const int row = m_rows.editRow();
    // The fields are checked in dialog order. A null value or one that is only spaces stops the
    // save at the first such field.
    for (int i = 0; i < dialog.fields.size(); ++i) {
        const EditField& f = dialog.fields.at(i);
        if (f.required.isEmpty()) continue;
        const QVariant v = m_rows.value(row, f.field);
        if (v.isNull() || v.toString().trimmed().isEmpty()) {
            Prompt::hint(f.required);
            if (missing) *missing = i;
            return SaveResult::Missing;
        }
    }
    if (!m_rows.post()) {
        Prompt::current().show(QCoreApplication::applicationName(), m_rows.lastError(), Prompt::Critical, Prompt::OkButton);
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

void ListTable::cancel() { m_rows.cancel(); }

bool ListTable::remove(int row)
{
    if (m_rows.isEmpty() || row < 0) return false;
    const QString key = m_rows.value(row, m_def.keyField).toString();
    // The reference check runs before the question, so a row other data refer to is refused
    // without the prompt.
    if (DM->CheckDataUsed(m_def.table, m_def.keyField, true, key)) return false;
    if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除当前记录?"))) return false;
    return m_rows.remove(row);
}

void ListTable::closed()
{
    if (!m_def.lookupToReopen.isEmpty() && DM) DM->reopenLookup(m_def.lookupToReopen);
}
