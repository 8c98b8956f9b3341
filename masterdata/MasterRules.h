#pragma once
#include "frameworks/list/ListWindowDef.h"

#include <QStringList>
#include <functional>
#include <optional>

class Database;
class ListTable;
class RowSet;

// Why an edit dialog stays open: the message, its caption and the control that gets the
// focus (empty: the focus stays where it is).
struct Refusal {
    QString message;
    QString caption = QStringLiteral("系统提示");
    QString focus;
};

// One field of a master edit dialog. Besides the list pattern's kinds it knows fixed
// drop-down lists and dates ("yyyy-mm-dd", empty allowed).
struct MasterField {
    enum Kind { Text, Memo, Number, Check, Lookup, List, Date };
    QString name;     // control name, "cxStockName"
    QString label;    // "仓库名称"
    QString field;    // "FStockName"
    QString required; // message when left empty; empty: optional
    Kind kind = Text;
    QStringList items;   // List: the texts offered
    QString lookupList;  // Lookup: the data module's list, keyed by its key field
    QString lookupShown; // Lookup: the list's field shown
    QString suffix;      // text after the control ("%")
    bool inEnterOrder = true;
};

// What decides the outcome of a master edit dialog, callable without the dialog.
struct EditRules {
    // Caption of the required-field messages.
    QString requiredCaption = QStringLiteral("系统提示");
    // Checks after the required fields, in order: the first refusal.
    std::function<std::optional<Refusal>(RowSet& rows, int row)> check;
    // Controls disabled when the dialog opens on the row.
    std::function<QStringList(RowSet& rows, int row)> locked;
    // The control that gets the focus when the dialog opens; empty: the first field.
    std::function<QString(RowSet& rows, int row)> focus;
    // Run first inside the save transaction, before the checks: serialises saves whose
    // check must still hold when the row is written (one default warehouse).
    std::function<void(Database& db)> lockForSave;
};

// A master edit dialog as data.
struct MasterDialogDef {
    QString caption;
    QSize clientSize{385, 220};
    int formColumns = 1;
    QList<MasterField> fields; // in Enter order
    QStringList notes;         // lines of explanation under the fields
    bool enterMoves = true;    // Enter moves to the next field
    EditRules rules;
    QString saveAddCaption = QStringLiteral("保存新增(&N)");
    QString saveExitCaption = QStringLiteral("保存退出(&S)");
    QString exitCaption = QStringLiteral("取消退出(&Q)");

    const MasterField* field(const QString& name) const;
};

// How a delete of a master row is refused or confirmed.
struct DeleteRules {
    // The built-in row (key) is refused with this message before any other test.
    QString builtInKey;
    QString builtInMessage;
    // CheckDataUsed(table, reference field, with message, value of the row field), in order;
    // empty: the key.
    QList<QPair<QString, QString>> usedBy;
    // The question; empty: "是否删除当前记录?".
    std::function<QString(RowSet& rows, int row)> question;
};

namespace MasterRules {
// Empty, or blanks only.
bool isBlank(const QVariant& v);
QString trimmed(RowSet& rows, int row, const QString& field);
// The required fields in order, then the dialog's own checks.
// Another row than `key` has `value` in `field` (duplicate tests; an unchanged row passes).
bool takenByOther(const QString& table, const QString& keyField, const QVariant& key, const QString& field,
                  const QString& value);
std::optional<Refusal> closeCheck(const MasterDialogDef& dialog, RowSet& rows, int row);

enum class SaveResult { Saved, Refused, Failed };
// The dialog's save: checks (the refusal is shown with an information icon), then the
// row is written; with lockForSave both run in one transaction. `refusal` tells the focus.
SaveResult save(const MasterDialogDef& dialog, ListTable& table, Refusal* refusal = nullptr);

// The delete of a list row: built-in row, references, question, delete. True when it went.
bool remove(const DeleteRules& rules, ListTable& table, int row);
} // namespace MasterRules
