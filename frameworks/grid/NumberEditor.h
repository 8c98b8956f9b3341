#pragma once
#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

// The editor of number fields and number cells (数量, 单价, 折扣, 金额…): digits, a leading
// minus sign and, when the field has decimals, one decimal point; nothing else can be typed or
// pasted. Any grid delegate or dialog uses it:
//   QWidget* createEditor(...) const override { return NumberEditor::create(parent, 2); }
namespace NumberEditor {

// A right-aligned line edit restricted as above. `allowNegative` false refuses the sign.
// An entry with more than `decimals` places is rounded (half away from zero) when the editor
// is left, and value() returns it rounded.
QLineEdit* create(QWidget* parent, int decimals, bool allowNegative = true);
// Restricts an existing line edit the same way.
void restrict(QLineEdit* edit, int decimals, bool allowNegative = true);
// The same with the decimal places the shop set for the column (six when it follows none).
void restrictColumn(QLineEdit* edit, const QString& table, const QString& field, bool allowNegative = true);
// The editor's number, rounded to its places: null when it is empty or holds only a sign or a point.
QVariant value(const QWidget* editor);
// Puts a number into the editor as plain digits (no group separators); null clears it.
void setValue(QWidget* editor, const QVariant& v);

} // namespace NumberEditor
