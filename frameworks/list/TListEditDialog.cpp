/*
 * Builds an edit dialog from its EditDialogDef and ties each control to one field of a bound
 * ListTable row. The constructor makes one control per field, in order, so a field's index is also
 * its control's index in m_controls. Each control's change signal calls store with that index,
 * which writes the value straight into the row. bind calls load, which fills the controls while
 * m_loading holds those writes off. Enter moves focus in field order. done lets the dialog close
 * with OK or Yes only after ListTable::save reports the row saved.
 */
#include "frameworks/list/TListEditDialog.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"

#include <QCheckBox>
#include <QComboBox>
#include "frameworks/grid/NumberEditor.h"
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include "frameworks/list/DateBox.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TListEditDialog::TListEditDialog(const EditDialogDef& def, QWidget* owner) : TfrmAllForm_Edit(owner), m_def(def)
{
    setWindowTitle(def.caption);
    btnSaveAdd->setText(def.saveAddCaption);
    btnSaveExit->setText(def.saveExitCaption);
    btnExit->setText(def.exitCaption);

    auto* form = new QFormLayout(Body);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(8);
    for (int i = 0; i < def.fields.size(); ++i) {
        const EditField& f = def.fields.at(i);
        QWidget* w = nullptr;
        switch (f.kind) {
        case EditField::Text:
        case EditField::Number: {
            auto* e = new QLineEdit(Body);
            if (f.kind == EditField::Number) NumberEditor::restrictColumn(e, {}, f.field); // the shop's places, by field name
            // The index is captured by value, so each control always writes its own field.
            connect(e, &QLineEdit::textChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case EditField::Memo: {
            auto* e = new QPlainTextEdit(Body);
            e->setFixedHeight(60);
            connect(e, &QPlainTextEdit::textChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case EditField::Check: {
            auto* e = new QCheckBox(Body);
            connect(e, &QCheckBox::toggled, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case EditField::Lookup:
        case EditField::Choice: {
            auto* e = new QComboBox(Body);
            if (f.kind == EditField::Choice) e->addItems(f.choices);
            connect(e, &QComboBox::currentIndexChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case EditField::Date: {
            auto* e = new DateBox(Body);
            connect(e, &QDateEdit::dateChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        }
        // Read-only text boxes stay focusable and selectable; read-only controls of other kinds
        // are disabled instead.
        if (f.readOnly) {
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(true);
            else w->setEnabled(false);
        }
        w->setObjectName(f.name);
        // Key presses of every control pass through eventFilter for the Enter navigation.
        w->installEventFilter(this);
        if (f.button.isEmpty()) {
            form->addRow(new QLabel(f.label, Body), w);
        } else {
            auto* row = new QWidget(Body);
            auto* box = new QHBoxLayout(row);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(2);
            auto* b = new QToolButton(row);
            b->setObjectName(f.button);
            b->setText(QStringLiteral("…"));
            // The "…" button takes no focus, so Enter and Tab move only between the fields.
            b->setFocusPolicy(Qt::NoFocus);
            box->addWidget(w, 1);
            box->addWidget(b);
            form->addRow(new QLabel(f.label, Body), row);
        }
        m_controls << w;
    }
    const QSize body = form->sizeHint();
    // The dialog is at least the def's client size, grown to fit the form and the button row. For
    // example, the default 385x187 with a form hint of 300x220 and 30 px buttons gives 385x286
    // (220+30+36).
    setFixedSize(std::max(def.clientSize.width(), body.width() + 24),
                 std::max(def.clientSize.height(), body.height() + btnSaveAdd->sizeHint().height() + 36));
}

QWidget* TListEditDialog::control(const QString& name) const
{
    // Linear search by object name; the first match wins, and the result is null when none
    // matches.
    for (QWidget* w : m_controls)
        if (w->objectName() == name) return w;
    return nullptr;
}

void TListEditDialog::bind(ListTable* table, int row)
{
    m_table = table;
    m_row = row;
    load();
}

void TListEditDialog::load()
{
    // While set, store ignores the change signals that filling each control fires, so loading
    // never writes values back into the row.
    m_loading = true;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const EditField& f = m_def.fields.at(i);
        // With no bound table every value is null, which clears the controls.
        const QVariant v = m_table ? m_table->rows().value(m_row, f.field) : QVariant();
        QWidget* w = m_controls.at(i);
        // A date takes the first ten characters of its value's text, which drops a time part after
        // the date.
        if (auto* e = qobject_cast<DateBox*>(w)) e->setText(v.isNull() ? QString() : v.toString().left(10));
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v.toString());
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(v.toString());
        else if (auto* e = qobject_cast<QCheckBox*>(w)) e->setChecked(v.toInt() != 0);
        else if (auto* e = qobject_cast<QComboBox*>(w); e && f.kind == EditField::Choice) {
            // A value that is not among the choices gives index -1, which leaves nothing selected.
            e->setCurrentIndex(e->findText(v.toString()));
        } else if (auto* e = qobject_cast<QComboBox*>(w)) {
            // A lookup is rebuilt from the data module's list on every load. Each item's text is
            // the shown field and its data is the stored field, which is the list's key when
            // lookupKey is empty.
            e->clear();
            if (DM) {
                LookupList& list = DM->lookup(f.lookupList);
                for (int r = 0; r < list.rowCount(); ++r)
                    e->addItem(list.value(r, f.lookupShown).toString(),
                               list.value(r, f.lookupKey.isEmpty() ? list.keyField() : f.lookupKey));
            }
            // The item is matched by its data against the value's text; a null or unmatched value
            // leaves nothing selected.
            e->setCurrentIndex(v.isNull() ? -1 : e->findData(v.toString()));
        }
    }
    m_loading = false;
}

void TListEditDialog::store(int i)
{
    // Writes are skipped while controls are being filled and when no row is bound.
    if (m_loading || !m_table) return;
    const EditField& f = m_def.fields.at(i);
    QWidget* w = m_controls.at(i);
    QVariant v;
    // Empty texts are stored as null rather than as empty strings. A check box stores 1 or 0, and
    // a drop-down with nothing selected stores null.
    if (auto* e = qobject_cast<DateBox*>(w)) {
        if (!e->text().isEmpty()) v = e->text();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (f.kind == EditField::Number) v = NumberEditor::value(e);
        else if (!e->text().isEmpty()) v = e->text();
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        if (!e->toPlainText().isEmpty()) v = e->toPlainText();
    } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
        v = e->isChecked() ? 1 : 0;
    } else if (auto* e = qobject_cast<QComboBox*>(w); e && f.kind == EditField::Choice) {
        if (e->currentIndex() >= 0) v = e->currentText();
    } else if (auto* e = qobject_cast<QComboBox*>(w)) {
        if (e->currentIndex() >= 0) v = e->currentData();
    }
    // Each change goes into the row at once; undoing unsaved edits is left to the window's cancel.
    m_table->rows().setValue(m_row, f.field, v);
}

void TListEditDialog::focusControl(int i)
{
    if (i < 0 || i >= m_controls.size()) return;
    QWidget* w = m_controls.at(i);
    w->setFocus();
    // The text is selected, so typing replaces the old value.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->selectAll();
}

void TListEditDialog::showEvent(QShowEvent* e)
{
    TfrmAllForm_Edit::showEvent(e);
    // The first field takes focus each time the dialog is shown.
    focusControl(0);
}

bool TListEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int i = m_controls.indexOf(static_cast<QWidget*>(watched));
        // Enter in any field but a memo moves to the next field, and from the last field to
        // "保存新增"; the key is consumed. Memo fields keep Enter for new lines.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && i >= 0 && m_def.fields.at(i).kind != EditField::Memo) {
            if (i + 1 < m_controls.size()) focusControl(i + 1);
            else btnSaveAdd->setFocus();
            return true;
        }
    }
    return TfrmAllForm_Edit::eventFilter(watched, event);
}

void TListEditDialog::done(int r)
{
    // Only OK and Yes results save. Other results, or a dialog with no bound table, close without
    // saving.
    if ((r == mrOk || r == mrYes) && m_table) {
        int missing = -1;
        switch (m_table->save(m_def, &missing)) {
        case ListTable::SaveResult::Saved:
            break;
        case ListTable::SaveResult::Missing:
            // A missing required field keeps the dialog open, with focus on that field.
            focusControl(missing);
            return;
        case ListTable::SaveResult::Failed:
            // A failed save also keeps the dialog open.
            return;
        }
    }
    TfrmAllForm_Edit::done(r);
}
