/*
 * Runs the windowless decision steps of master-data dialogs: required and custom checks, the save
 * of the edited row through a ListTable, and the delete sequence. save() takes the edited row from
 * the table's RowSet, optionally begins a transaction and runs lockForSave, runs closeCheck, and
 * only then writes through ListTable::save. Refusals and database errors are shown through Prompt.
 * remove() tests in a fixed order: built-in key, references, the question, then the RowSet
 * removal.
 */
#include "masterdata/MasterRules.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"

#include <QCoreApplication>

const MasterField* MasterDialogDef::field(const QString& name) const
{
    for (const MasterField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

bool MasterRules::isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

QString MasterRules::trimmed(RowSet& rows, int row, const QString& field) { return rows.value(row, field).toString().trimmed(); }

bool MasterRules::takenByOther(const QString& table, const QString& keyField, const QVariant& key, const QString& field,
                               const QString& value)
{
    // Counts rows whose key differs and whose field equals the value; the text result is compared
    // with "0", so a count of 2 gives true. Table and field names go into the statement text, and
    // only the key and value are bound.
    return DM->QueryValue(QStringLiteral("Select Count(*) From %1 Where %2<>? And %3=?").arg(table, keyField, field),
                          {key.toString(), value})
        != QLatin1String("0");
}

std::optional<Refusal> MasterRules::closeCheck(const MasterDialogDef& dialog, RowSet& rows, int row)
{
    for (const MasterField& f : dialog.fields) {
        // Only the first blank required field is reported, in field order; its control name
        // becomes the focus.
        if (f.required.isEmpty() || !isBlank(rows.value(row, f.field))) continue;
        return Refusal{f.required, dialog.rules.requiredCaption, f.name};
    }
    if (dialog.rules.check) return dialog.rules.check(rows, row);
    return std::nullopt;
}

namespace {
void show(const Refusal& r) { Prompt::current().show(r.caption, r.message, Prompt::Information, Prompt::OkButton); }

void showError(const QString& text)
{
    Prompt::current().show(QCoreApplication::applicationName(), text, Prompt::Critical, Prompt::OkButton);
}
} // namespace

MasterRules::SaveResult MasterRules::save(const MasterDialogDef& dialog, ListTable& table, Refusal* refusal)
{
    // A default EditDialogDef is handed to table.save, as the required fields were already tested
    // by closeCheck.
    static const EditDialogDef noRequiredFields;
    RowSet& rows = table.rows();
    const int row = rows.editRow();
    // With no row in edit there is nothing to write, and that is reported as saved.
    if (row < 0) return SaveResult::Saved;
    Database& db = DM->AdoConn();
    const bool locked = bool(dialog.rules.lockForSave);
    std::optional<Refusal> refused;
    try {
        if (locked) {
            db.begin();
            dialog.rules.lockForSave(db);
        }
        refused = closeCheck(dialog, rows, row);
    } catch (const DbError& e) {
        if (locked) db.rollback();
        showError(e.message());
        return SaveResult::Failed;
    }
    // A refusal undoes the transaction, is shown, and is copied out so the caller can move the
    // focus.
    if (refused) {
        if (locked) db.rollback();
        show(*refused);
        if (refusal) *refusal = *refused;
        return SaveResult::Refused;
    }
    const ListTable::SaveResult saved = table.save(noRequiredFields);
    // Without a lock there is no transaction, and any table result but Saved becomes Failed.
    if (!locked) return saved == ListTable::SaveResult::Saved ? SaveResult::Saved : SaveResult::Failed;
    if (saved != ListTable::SaveResult::Saved) {
        db.rollback();
        return SaveResult::Failed;
    }
    try {
        db.commit();
    } catch (const DbError& e) {
        // The row was taken back by the database: show the list as it is.
        showError(e.message());
        // The commit failed after the row was written, so the list is reloaded to show the stored
        // state.
        table.load();
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

bool MasterRules::remove(const DeleteRules& rules, ListTable& table, int row)
{
    RowSet& rows = table.rows();
    if (rows.isEmpty() || row < 0) return false;
    const ListWindowDef& def = table.def();
    const QString key = rows.value(row, def.keyField).toString();
    // The built-in row is refused before any reference test or question.
    if (!rules.builtInKey.isEmpty() && key == rules.builtInKey) {
        Prompt::hint(rules.builtInMessage);
        return false;
    }
    // Without usedBy, references to the row's key are tested; otherwise each pair is tested in
    // order and the first use found stops the delete.
    if (rules.usedBy.isEmpty()) {
        if (DM->CheckDataUsed(def.table, def.keyField, true, key)) return false;
    } else {
        for (const auto& [refField, rowField] : rules.usedBy)
            if (DM->CheckDataUsed(def.table, refField, true, rows.value(row, rowField).toString())) return false;
    }
    const QString question = rules.question ? rules.question(rows, row) : QStringLiteral("是否删除当前记录?");
    if (!Prompt::ask(QStringLiteral("系统提示"), question)) return false;
    // The result of RowSet::remove is the result of the whole delete.
    return rows.remove(row);
}
