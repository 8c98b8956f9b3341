/*
 * Turns a MasterDialogDef into a live edit dialog with one control per field, laid out in a grid
 * of label and control pairs. Each control's change is written straight into the edited row of the
 * bound ListTable. That table is boundTable() or else the owning TListWindow's table; with
 * neither, loads show empty values and stores do nothing. showEvent loads the row and applies the
 * rules' locks and focus, Enter walks the fields, and done() runs MasterRules::save. m_controls
 * and m_def.fields share one index.
 */
#include "masterdata/TMasterEditDialog.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "database/Schema.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/TListWindow.h"
#include "masterdata/LookupCombo.h"
#include "frameworks/ActionGuard.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include "frameworks/grid/NumberEditor.h"
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
EditDialogDef frameOf(const MasterDialogDef& d)
{
    // Only the caption, the size and the button captions go to the frame; the fields and rules
    // stay here and reach MasterRules at save.
    EditDialogDef e;
    e.caption = d.caption;
    e.clientSize = d.clientSize;
    e.saveAddCaption = d.saveAddCaption;
    e.saveExitCaption = d.saveExitCaption;
    e.exitCaption = d.exitCaption;
    return e;
}
} // namespace

TMasterEditDialog::TMasterEditDialog(const MasterDialogDef& def, QWidget* owner)
    : TListEditDialog(frameOf(def), owner), m_def(def), m_list(qobject_cast<TListWindow*>(owner))
{
    buildControls();
}

void TMasterEditDialog::buildControls()
{
    auto* box = new QWidget(Body);
    m_grid = new QGridLayout(box);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    // The grid is added as one full-width row of the Body's form layout.
    static_cast<QFormLayout*>(Body->layout())->addRow(box);

    // A formColumns below 1 still gives one pair; each pair takes two grid columns, the label at
    // 2*pair and the control at 2*pair+1.
    const int pairs = std::max(1, m_def.formColumns);
    int gridRow = 0, pair = 0;
    // Moves to a fresh grid row only when the current one is partly filled, so two calls in a row
    // add no blank line.
    auto nextRow = [&] {
        if (pair != 0) {
            ++gridRow;
            pair = 0;
        }
    };
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const MasterField& f = m_def.fields.at(i);
        QWidget* w = nullptr;
        switch (f.kind) {
        case MasterField::Text:
        case MasterField::Number: {
            auto* e = new QLineEdit(box);
            if (f.kind == MasterField::Number) NumberEditor::restrictColumn(e, {}, f.field);
            // Each change is stored at once, so the row always holds what is shown; store ignores
            // the changes that loadValues makes.
            connect(e, &QLineEdit::textChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case MasterField::Memo: {
            auto* e = new QPlainTextEdit(box);
            e->setFixedHeight(56);
            connect(e, &QPlainTextEdit::textChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case MasterField::Check: {
            auto* e = new QCheckBox(f.label, box);
            connect(e, &QCheckBox::toggled, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case MasterField::Lookup: {
            auto* e = new LookupCombo(box);
            connect(e, &LookupCombo::keyChanged, this, [this, i] { store(i); });
            // Keys typed into the combo arrive at its line edit, so that edit must be filtered
            // too.
            e->lineEdit()->installEventFilter(this);
            w = e;
            break;
        }
        case MasterField::List: {
            auto* e = new QComboBox(box);
            e->addItems(f.items);
            connect(e, &QComboBox::currentIndexChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        case MasterField::Date: {
            auto* e = new DateBox(box);
            connect(e, &QDateEdit::dateChanged, this, [this, i] { store(i); });
            w = e;
            break;
        }
        }
        w->setObjectName(f.name);
        w->installEventFilter(this);
        // The control is appended at index i, matching m_def.fields.at(i).
        m_controls << w;
        // Texts no longer than their columns.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && f.kind == MasterField::Text && m_list) {
            const TableDef* t = Schema::instance().table(m_list->def().table);
            const ColumnDef* c = t ? t->column(f.field) : nullptr;
            if (c && c->type == ColType::Text && c->size > 0) e->setMaxLength(c->size);
        }

        QWidget* cell = w;
        if (!f.suffix.isEmpty()) {
            cell = new QWidget(box);
            auto* h = new QHBoxLayout(cell);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            h->addWidget(new QLabel(f.suffix, cell));
        }
        // A memo starts a row of its own and spans every column after the label (with two pairs,
        // columns 1 to 3); the next field starts on the row after it.
        if (f.kind == MasterField::Memo) {
            nextRow();
            m_grid->addWidget(new QLabel(f.label, box), gridRow, 0, Qt::AlignRight | Qt::AlignTop);
            m_grid->addWidget(cell, gridRow, 1, 1, pairs * 2 - 1);
            ++gridRow;
            continue;
        }
        // A check box carries its own label, so its label column stays empty.
        if (f.kind != MasterField::Check) m_grid->addWidget(new QLabel(f.label, box), gridRow, pair * 2, Qt::AlignRight);
        m_grid->addWidget(cell, gridRow, pair * 2 + 1);
        // With formColumns 2, fields fill pairs 0 and 1 and then wrap to the next row.
        if (++pair == pairs) nextRow();
    }
    nextRow();
    for (const QString& note : m_def.notes) {
        auto* l = new QLabel(note, box);
        l->setWordWrap(true);
        m_grid->addWidget(l, gridRow++, 0, 1, pairs * 2);
    }
    // Only the control columns stretch; the label columns keep their natural width.
    for (int c = 0; c < pairs; ++c) m_grid->setColumnStretch(c * 2 + 1, 1);

    const QSize body = Body->layout()->sizeHint();
    // The dialog is never smaller than clientSize, and it grows to fit the body, its margins and
    // the button row.
    setFixedSize(std::max(m_def.clientSize.width(), body.width() + 24),
                 std::max(m_def.clientSize.height(), body.height() + btnSaveAdd->sizeHint().height() + 36));
}

int TMasterEditDialog::nextGridRow() const { return m_grid->rowCount(); }

QWidget* TMasterEditDialog::field(const QString& name) const
{
    for (QWidget* w : m_controls)
        if (w->objectName() == name) return w;
    // Controls that are not in m_controls, such as those added by heirs, are looked up by object
    // name among the children.
    return findChild<QWidget*>(name);
}

// The table given by boundTable() wins over the owning list window's table.
ListTable* TMasterEditDialog::listTable() const { return boundTable() ? boundTable() : m_list ? &m_list->table() : nullptr; }

RowSet* TMasterEditDialog::rows() const { return listTable() ? &listTable()->rows() : nullptr; }

int TMasterEditDialog::row() const { return listTable() ? listTable()->rows().editRow() : -1; }

void TMasterEditDialog::loadValues()
{
    RowSet* set = rows();
    const int r = row();
    m_loading = true;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const MasterField& f = m_def.fields.at(i);
        // Without a row in edit, each control is set from a null value and so appears empty.
        const QVariant v = set && r >= 0 ? set->value(r, f.field) : QVariant();
        QWidget* w = m_controls.at(i);
        // LookupCombo is tested before QComboBox, because the QComboBox test would also match it.
        if (auto* e = qobject_cast<LookupCombo*>(w)) {
            // The lookup entries are refilled from the data module's list on every load, before
            // the row's key is set.
            if (DM) e->fill(DM->lookup(f.lookupList), f.lookupShown);
            e->setKey(v);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(v.toString());
        } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            e->setPlainText(v.toString());
        } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
            e->setChecked(v.toInt() != 0);
        } else if (auto* e = qobject_cast<DateBox*>(w)) {
            e->setText(v.toString());
        } else if (auto* e = qobject_cast<QComboBox*>(w)) {
            // A stored value the list does not offer is shown and kept until another is picked.
            const QString text = v.toString();
            if (e->findText(text) < 0) e->addItem(text);
            e->setCurrentIndex(e->findText(text));
        }
    }
    m_loading = false;
}

void TMasterEditDialog::store(int i)
{
    RowSet* set = rows();
    const int r = row();
    // Stores are skipped while values are loading and when no row is in edit.
    if (m_loading || !set || r < 0) return;
    const MasterField& f = m_def.fields.at(i);
    QWidget* w = m_controls.at(i);
    QVariant v;
    if (auto* e = qobject_cast<LookupCombo*>(w)) {
        v = e->key();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // A cleared text or memo stores null rather than an empty string; numbers are read through
        // NumberEditor.
        if (!e->text().isEmpty()) v = f.kind == MasterField::Number ? NumberEditor::value(e) : QVariant(e->text());
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        if (!e->toPlainText().isEmpty()) v = e->toPlainText();
    } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
        // A check box is stored as 1 or 0, matching loadValues, which treats any nonzero value as
        // checked.
        v = e->isChecked() ? 1 : 0;
    } else if (auto* e = qobject_cast<DateBox*>(w)) {
        if (!e->text().isEmpty()) v = e->text();
    } else if (auto* e = qobject_cast<QComboBox*>(w)) {
        // A fixed list stores its shown text, including a stored value that loadValues added to
        // it.
        v = e->currentText();
    }
    set->setValue(r, f.field, v);
}

void TMasterEditDialog::focusField(const QString& name)
{
    QWidget* w = field(name);
    if (!w) return;
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->selectAll();
    else if (auto* e = qobject_cast<QComboBox*>(w); e && e->isEditable()) e->lineEdit()->selectAll();
}

void TMasterEditDialog::showEvent(QShowEvent* e)
{
    // Heirs may have added controls after the size was fixed.
    const QSize hint = sizeHint();
    // The size only grows, so controls added by heirs fit inside the fixed size.
    if (hint.width() > width() || hint.height() > height())
        setFixedSize(std::max(width(), hint.width()), std::max(height(), hint.height()));
    TListEditDialog::showEvent(e);
    RowSet* set = rows();
    const int r = row();
    QString focus;
    // Loading, locking and the rules' focus run together; a locked name with no matching control
    // is ignored.
    ActionGuard::run([&] {
        loadValues();
        if (set && r >= 0) {
            if (m_def.rules.locked)
                for (const QString& name : m_def.rules.locked(*set, r))
                    if (QWidget* w = field(name)) w->setEnabled(false);
            if (m_def.rules.focus) focus = m_def.rules.focus(*set, r);
        }
    });
    // Without a focus from the rules, the first enabled control takes the focus, so a locked first
    // field is skipped.
    if (focus.isEmpty()) {
        for (QWidget* w : std::as_const(m_controls))
            if (w->isEnabled()) {
                focus = w->objectName();
                break;
            }
    }
    focusField(focus);
}

bool TMasterEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_def.enterMoves) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* w = static_cast<QWidget*>(watched);
        // Keys typed into an editable combo come from its line edit; mapping that edit to the
        // combo lets indexOf find the field.
        if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w) w = combo;
        const int i = m_controls.indexOf(w);
        // A memo keeps Enter for new lines.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && i >= 0 && m_def.fields.at(i).kind != MasterField::Memo) {
            // Enter while the completer popup is visible is left to the popup to take the
            // highlighted entry.
            if (auto* combo = qobject_cast<LookupCombo*>(w); combo && combo->completer()->popup()->isVisible())
                return false;
            for (int n = i + 1; n < m_controls.size(); ++n) {
                const MasterField& f = m_def.fields.at(n);
                // Fields outside the Enter order and disabled controls are passed over; for
                // example, if field 2 is locked, Enter on field 1 moves to field 3.
                if (f.inEnterOrder && m_controls.at(n)->isEnabled()) {
                    focusField(f.name);
                    return true;
                }
            }
            // Past the last eligible field, Enter focuses the save-and-add button without pressing
            // it.
            btnSaveAdd->setFocus();
            return true;
        }
    }
    return TListEditDialog::eventFilter(watched, event);
}

void TMasterEditDialog::done(int r)
{
    // Only mrOk and mrYes with a row in edit go through the save; any other result closes at once.
    if ((r == mrOk || r == mrYes) && listTable() && rows()->editRow() >= 0) {
        Refusal refusal;
        switch (MasterRules::save(m_def, *listTable(), &refusal)) {
        case MasterRules::SaveResult::Saved:
            break;
        case MasterRules::SaveResult::Refused:
            // A refusal keeps the dialog open and moves the focus to the refused control when one
            // is named.
            if (!refusal.focus.isEmpty()) focusField(refusal.focus);
            return;
        case MasterRules::SaveResult::Failed:
            // A failure that leaves the row in edit keeps the dialog open; once the row is no
            // longer in edit, the dialog closes as cancelled.
            if (rows()->editRow() >= 0) return;
            TListEditDialog::done(mrCancel);
            return;
        }
    }
    TListEditDialog::done(r);
}
