#pragma once
#include <QList>
#include <QString>

// Which data refer to which master rows. sp_A_Correlate walks this table before a master
// row is deleted; each area adds the references of its tables here.
struct Reference {
    QString masterTable;
    QString masterField;
    QString table;     // referring table
    QString column;    // referring column
    QString what;      // the referring data in the shop's words, shown in the refusal
    QString condition; // extra SQL condition on the referring row, may be empty
    // When the referring column holds another column of the master row than its key
    // (bills keep the handling employee by name): that column.
    QString masterValueColumn = {};
};

namespace References {
const QList<Reference>& all();
// The workshop's part of all().
QList<Reference> workshop();
} // namespace References
