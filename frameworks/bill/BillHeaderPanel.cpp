/*
 * Builds a bill's header box from a list of BillHeaderField descriptions, one labeled control per
 * field laid three to a row, and links each control to the BillSession header. Edits go to the
 * session through write, leaving a control runs left for the field's onLeave hook, showValues
 * copies session values back into the controls, and setEditing decides what may change. m_syncing
 * is raised while values are shown, so the controls' change signals do not write them back. Lookup
 * fields become a drop-down over the whole list or, for keyed lists, a search box.
 */
#include "frameworks/bill/BillHeaderPanel.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/bill/TfrmAllBillParent.h"
#include "frameworks/grid/NumberEditor.h"
#include "database/DecimalPlaces.h"
#include "printing/DisplayMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

namespace {
// Null gives an empty string.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Doubles print with up to 15 significant digits, so 2.5 shows as 2.5 and 3.0 as 3; other values
// print as text.
QString plainNumber(const QVariant& v) { return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : text(v); }

// A number field's text: its display format unless the box is being typed in.
QString numberText(const BillHeaderField& f, const QVariant& v, bool typing)
{
    // Plain while typing, without a format, or when empty, so an empty value is never formatted as
    // zero.
    if (f.displayFormat.isEmpty() || typing || text(v).trimmed().isEmpty()) return plainNumber(v);
    return DisplayMask::formatNumber(v.toDouble(), f.displayFormat);
}

// A lookup list as a drop-down shows it: the shown column titled with its caption.
class CaptionedList : public QIdentityProxyModel {
public:
    // Horizontal display headers show the caption when one is given, so the drop-down's column
    // title names the list.
    CaptionedList(QString caption, QObject* parent) : QIdentityProxyModel(parent), m_caption(std::move(caption)) {}
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && !m_caption.isEmpty()) return m_caption;
        return QIdentityProxyModel::headerData(section, o, role);
    }

private:
    QString m_caption;
};

// Calls `fn` on a double click (pickers) or when the control loses the focus (on leave).
class EventHook : public QObject {
public:
    EventHook(QObject* parent, QEvent::Type type, std::function<void()> fn) : QObject(parent), m_type(type), m_fn(std::move(fn)) {}
    // Only the given event type calls fn; double clicks are then consumed, while focus events pass
    // on to the control.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != m_type) return false;
        m_fn();
        return m_type == QEvent::MouseButtonDblClick;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_fn;
};

// The lookup row holding this value in field: the key field uses the list's own rowOf, any other
// field a text comparison over every row; an empty value or no match gives -1.
int rowOfValue(const LookupList& list, const QString& field, const QVariant& value)
{
    if (text(value).isEmpty()) return -1;
    if (field.compare(list.keyField(), Qt::CaseInsensitive) == 0) return list.rowOf(value);
    for (int r = 0; r < list.rowCount(); ++r)
        if (text(list.value(r, field)) == text(value)) return r;
    return -1;
}
} // namespace

// Builds a Lookup field over list that stores listValue and shows listShown; a non-empty picker
// makes a double click emit pickRequested.
BillHeaderField BillHeaderField::lookup(const QString& name, const QString& label, const QString& field, const QString& list,
                                        const QString& value, const QString& shown, const QString& caption,
                                        const QString& picker)
{
    BillHeaderField f{name, label, field, Lookup};
    f.list = list;
    f.listValue = value;
    f.listShown = shown;
    f.listCaption = caption;
    f.picker = picker;
    return f;
}

// The handler field: an employee lookup that stores and shows the name, with a selection window as
// its picker.
BillHeaderField BillHeaderField::handler()
{
    return lookup("cxUserName", "经 手 人：", "FUserName", "qryEmployee", "FName", "FName", "经手人", "TfrmSelEmployee");
}

BillHeaderField BillHeaderField::date(const QString& label) { return {"cxBillDate", label, "FBillDate", Date}; }

// span counts how many of a row's three slots the remark box takes.
BillHeaderField BillHeaderField::remark(int span)
{
    BillHeaderField f{"cxRemark", "备    注：", "FRemark", Text};
    f.span = span;
    return f;
}

BillHeaderPanel::BillHeaderPanel(BillSession& session, TfrmAllBillParent& window, const QList<BillHeaderField>& fields,
                                 bool defaultDiscount, QWidget* parent)
    : QFrame(parent), m_session(session), m_window(window), m_fields(fields)
{
    setObjectName(QStringLiteral("Panel2"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 6, 8, 6);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(6);
    int cell = 0;
    // Lays fields three to a row, each slot a label column and a control column; cell counts
    // slots. A field that would cross the row's end starts a new row: at cell 2, span 2 moves cell
    // to 3, giving row 1, the label at column 0, the control over columns 1 to 3, then cell 5.
    auto place = [&](const QString& label, QWidget* control, int span, const QString& style) {
        if (cell % 3 + span > 3) cell += 3 - cell % 3;
        const int row = cell / 3, col = (cell % 3) * 2;
        auto* l = new QLabel(label, this);
        if (!style.isEmpty()) l->setStyleSheet(style);
        m_grid->addWidget(l, row, col);
        m_grid->addWidget(control, row, col + 1, 1, span * 2 - 1);
        cell += span;
    };
    for (const BillHeaderField& f : m_fields) {
        QWidget* control = build(f);
        control->setObjectName(f.name);
        // Controls are keyed by field, or by name for a field with none; control() looks them up
        // ignoring case.
        m_controls.insert(f.field.isEmpty() ? f.name : f.field, control);
        place(f.label, control, f.span, f.labelStyle);
    }
    if (defaultDiscount) {
        m_discount = new QLineEdit(this);
        m_discount->setObjectName(QStringLiteral("TxtDiscount"));
        NumberEditor::restrict(m_discount, 2, false);
        // The default discount goes straight into the session, not through write: text the C
        // locale cannot parse, empty text included, sets it to null.
        connect(m_discount, &QLineEdit::textChanged, this, [this](const QString& t) {
            bool ok = false;
            const double d = QLocale::c().toDouble(t.trimmed(), &ok);
            m_session.defaultDiscount = ok ? QVariant(d) : QVariant();
        });
        place(QStringLiteral("默认折扣："), m_discount, 1, {});
    }
    // Only the control columns 1, 3 and 5 stretch; the labels keep their width.
    for (int c = 1; c < 6; c += 2) m_grid->setColumnStretch(c, 1);
}

void BillHeaderPanel::write(const BillHeaderField& f, const QVariant& value)
{
    // Nothing is written while values are being shown, or for a field with no header column.
    if (m_syncing || f.field.isEmpty()) return;
    // A field the lines depend on refuses while lines exist: the box shows the value again.
    if (!m_session.setHeader(f.field, value)) QTimer::singleShot(0, this, [this] { showValues(); });
}

void BillHeaderPanel::left(const BillHeaderField& f)
{
    // onLeave runs only while editing and never during showValues.
    if (m_syncing || !m_session.isEditing()) return;
    if (f.onLeave) ActionGuard::run([&] { f.onLeave(m_window); });
    setEditing(m_editing); // "enabled when" may have changed
}

QWidget* BillHeaderPanel::build(const BillHeaderField& f)
{
    QWidget* control = nullptr;
    switch (f.kind) {
    case BillHeaderField::Lookup: {
        // Keyed lists get a search box; every other list gets a drop-down over all its rows.
        const bool keyed = DM->lookup(f.list).mode() == LookupList::Mode::Keyed;
        control = keyed ? buildSearch(f) : buildLookup(f);
        break;
    }
    case BillHeaderField::Date: {
        auto* date = new QDateEdit(this);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The lowest date stands for none and shows blank.
        date->setMinimumDate(QDate(1900, 1, 1));
        date->setSpecialValueText(QStringLiteral(" "));
        connect(date, &QDateEdit::dateChanged, this, [this, f, date](const QDate& d) {
            // The minimum date writes an empty string; any other date writes its ISO form.
            write(f, d == date->minimumDate() ? QString() : d.toString(Qt::ISODate));
        });
        connect(date, &QDateEdit::editingFinished, this, [this, f] { left(f); });
        control = date;
        break;
    }
    case BillHeaderField::Text:
    case BillHeaderField::Number:
    case BillHeaderField::Entry: {
        auto* edit = new QLineEdit(this);
        // Number boxes take the limits that NumberEditor sets for the header table's column.
        if (f.kind == BillHeaderField::Number) NumberEditor::restrictColumn(edit, m_session.kind().headerTable, f.field);
        // textEdited fires only on typing, so setText from showValues writes nothing here; Entry
        // boxes never write.
        connect(edit, &QLineEdit::textEdited, this, [this, f, edit](const QString& t) {
            if (f.kind == BillHeaderField::Text) write(f, t);
            else if (f.kind == BillHeaderField::Number) write(f, NumberEditor::value(edit));
        });
        // Enter in an Entry box hands the trimmed text to onEnter; Entry boxes have no leave
        // handling.
        if (f.kind == BillHeaderField::Entry)
            connect(edit, &QLineEdit::returnPressed, this, [this, f, edit] {
                if (f.onEnter) ActionGuard::run([&] { f.onEnter(m_window, edit->text().trimmed()); });
            });
        else
            connect(edit, &QLineEdit::editingFinished, this, [this, f] { left(f); });
        if (!f.picker.isEmpty())
            edit->installEventFilter(new EventHook(edit, QEvent::MouseButtonDblClick, [this, field = f.field] { emit pickRequested(field); }));
        if (f.kind == BillHeaderField::Number && !f.displayFormat.isEmpty()) {
            // Typed as a plain number, shown formatted otherwise.
            auto show = [this, f, edit](bool typing) {
                // m_syncing is restored rather than cleared, so a call made inside showValues
                // leaves it set.
                const bool was = m_syncing;
                m_syncing = true;
                edit->setText(numberText(f, m_session.header(f.field), typing && !edit->isReadOnly()));
                m_syncing = was;
            };
            edit->installEventFilter(new EventHook(edit, QEvent::FocusIn, [show] { show(true); }));
            // After the box has finished its own leaving (the typed number written).
            edit->installEventFilter(new EventHook(edit, QEvent::FocusOut, [show, edit] {
                QTimer::singleShot(0, edit, [show, edit] {
                    // Skipped when the focus has come back to the box in the meantime.
                    if (!edit->hasFocus()) show(false);
                });
            }));
        }
        control = edit;
        break;
    }
    case BillHeaderField::Memo: {
        auto* memo = new QPlainTextEdit(this);
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(48);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, f, memo] {
            // textChanged also fires on setPlainText, so values being shown, and edits outside
            // editing, are ignored.
            if (!m_syncing && m_session.isEditing()) write(f, memo->toPlainText());
        });
        // A memo has no editingFinished, so leaving is taken from its focus-out.
        memo->installEventFilter(new EventHook(memo, QEvent::FocusOut, [this, f] { left(f); }));
        control = memo;
        break;
    }
    case BillHeaderField::Choice:
    case BillHeaderField::Values: {
        auto* combo = new QComboBox(this);
        // Values boxes are editable and write on each keystroke, their items coming from
        // showValues; Choice boxes offer only their fixed items.
        combo->setEditable(f.kind == BillHeaderField::Values);
        if (f.kind == BillHeaderField::Choice) combo->addItems(f.choices);
        if (combo->isEditable()) {
            combo->setInsertPolicy(QComboBox::NoInsert);
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, f](const QString& t) { write(f, t); });
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, f] { left(f); });
        }
        // Choosing an item writes it and leaves at once.
        connect(combo, &QComboBox::activated, this, [this, f, combo](int row) {
            write(f, combo->itemText(row));
            left(f);
        });
        control = combo;
        break;
    }
    case BillHeaderField::Check: {
        auto* box = new QCheckBox(this);
        connect(box, &QCheckBox::toggled, this, [this, f](bool on) {
            // Stored as 1 or 0; showValues treats any nonzero value as checked.
            write(f, on ? 1 : 0);
            left(f);
        });
        control = box;
        break;
    }
    }
    return control;
}

QWidget* BillHeaderPanel::buildLookup(const BillHeaderField& f)
{
    auto* combo = new QComboBox(this);
    LookupList& list = DM->lookup(f.list);
    auto* view = new QTreeView(combo);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->header()->setStretchLastSection(true);
    combo->setView(view);
    combo->setModel(new CaptionedList(f.listCaption, combo));
    // The identity proxy keeps the list's rows, so combo rows equal lookup rows in activated and
    // commitLookup.
    static_cast<QIdentityProxyModel*>(combo->model())->setSourceModel(&list);
    // A negative field index falls back to column 0.
    const int shown = std::max(0, list.fieldIndex(f.listShown));
    combo->setModelColumn(shown);
    auto hideOthers = [view, combo, shown] {
        for (int c = 0; c < combo->model()->columnCount(); ++c) view->setColumnHidden(c, c != shown);
    };
    hideOthers();
    // Columns are hidden again after every reset of the list.
    connect(combo->model(), &QAbstractItemModel::modelReset, combo, hideOthers);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setPlaceholderText(f.listCaption);
    connect(combo, &QComboBox::activated, this, [this, f, combo](int row) {
        // Stores the row's listValue column and shows the row's shown text.
        write(f, DM->lookup(f.list).value(row, f.listValue));
        combo->lineEdit()->setText(combo->itemText(row));
        left(f);
    });
    // Typed text must name a row; empty text clears the field.
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, f] {
        // Typed text that matches no item leaves the header unchanged, and showValues puts the
        // stored value's text back.
        if (m_syncing || !m_session.isEditing()) return;
        commitLookup(f);
        showValues();
        left(f);
    });
    if (!f.picker.isEmpty())
        combo->lineEdit()->installEventFilter(
            new EventHook(combo, QEvent::MouseButtonDblClick, [this, field = f.field] { emit pickRequested(field); }));
    return combo;
}

// A box over a list too large to load (members): typing offers the first matches by name
// or code; the header keeps the chosen row's key.
QWidget* BillHeaderPanel::buildSearch(const BillHeaderField& f)
{
    auto* edit = new QLineEdit(this);
    edit->setPlaceholderText(f.listCaption);
    auto* model = new QStandardItemModel(edit);
    auto* completer = new QCompleter(model, edit);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    edit->setCompleter(completer);
    // Without a code field, the search looks twice in the shown field.
    const QString code = f.listCode.isEmpty() ? f.listShown : f.listCode;
    // At most 30 rows that match the typed text in the name or code field.
    auto matches = [f, code](const QString& typed) { return DM->lookup(f.list).search({f.listShown, code}, typed, 30); };
    connect(edit, &QLineEdit::textEdited, this, [model, matches, f](const QString& t) {
        // The offers are rebuilt on every keystroke; empty text offers none.
        model->clear();
        if (t.trimmed().isEmpty()) return;
        ActionGuard::run([&] {
            for (const QSqlRecord& r : matches(t.trimmed())) {
                // Each offer shows name and code two spaces apart and keeps the row's key in
                // UserRole for activated.
                auto* item = new QStandardItem(r.value(f.listShown).toString() + QStringLiteral("  ")
                                               + r.value(f.listCode.isEmpty() ? f.listShown : f.listCode).toString());
                item->setData(r.value(DM->lookup(f.list).keyField()), Qt::UserRole);
                model->appendRow(item);
            }
        });
    });
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this, f](const QModelIndex& i) {
        write(f, i.data(Qt::UserRole));
        showValues();
        left(f);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, f, edit] {
        // While the popup is open, the choice is left to activated.
        if (m_syncing || !m_session.isEditing() || edit->completer()->popup()->isVisible()) return;
        const QString typed = edit->text().trimmed();
        // Empty text clears the field; other text not chosen from the offers writes nothing, and
        // showValues restores the stored name.
        if (typed.isEmpty()) write(f, QString());
        showValues();
        left(f);
    });
    if (!f.picker.isEmpty())
        edit->installEventFilter(new EventHook(edit, QEvent::MouseButtonDblClick, [this, field = f.field] { emit pickRequested(field); }));
    return edit;
}

// Writes the item whose text equals the typed text, ignoring case, or clears the field when
// nothing is typed; text matching no item writes nothing.
void BillHeaderPanel::commitLookup(const BillHeaderField& f)
{
    auto* combo = qobject_cast<QComboBox*>(control(f.field));
    if (!combo || !combo->lineEdit()) return;
    const QString typed = combo->lineEdit()->text().trimmed();
    if (typed.isEmpty()) {
        write(f, QString());
        return;
    }
    const int row = combo->findText(typed, Qt::MatchFixedString);
    if (row >= 0) write(f, DM->lookup(f.list).value(row, f.listValue));
}

// Commits the typed text of each Lookup drop-down, then shows the session's values; search boxes
// are not combos and are left alone.
void BillHeaderPanel::commitTyped()
{
    if (!m_session.isEditing()) return;
    for (const BillHeaderField& f : m_fields)
        if (f.kind == BillHeaderField::Lookup) commitLookup(f);
    showValues();
}

// A linear search ignoring case; null when no control has this key.
QWidget* BillHeaderPanel::control(const QString& field) const
{
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) return it.value();
    return nullptr;
}

QWidget* BillHeaderPanel::firstControl() const
{
    // Uses the constructor's key rule: the field, or the name when the field is empty.
    return m_fields.isEmpty() ? nullptr : control(m_fields.first().field.isEmpty() ? m_fields.first().name : m_fields.first().field);
}

void BillHeaderPanel::showValues()
{
    m_syncing = true;
    for (const BillHeaderField& f : m_fields) {
        if (f.field.isEmpty()) continue;
        QWidget* w = control(f.field);
        const QVariant v = m_session.header(f.field);
        switch (f.kind) {
        case BillHeaderField::Lookup:
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                const int row = rowOfValue(DM->lookup(f.list), f.listValue, v);
                combo->setCurrentIndex(row);
                // With no matching row, the edit text is emptied along with the selection.
                combo->lineEdit()->setText(row >= 0 ? combo->itemText(row) : QString());
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                // A search box shows the listShown value looked up from the stored key.
                edit->setText(text(DM->lookup(f.list).lookup(v, f.listShown)));
            }
            break;
        case BillHeaderField::Date: {
            auto* date = static_cast<QDateEdit*>(w);
            // Only the first ten characters are read, so a stored time part is ignored; an invalid
            // or empty date shows as the blank minimum.
            const QDate d = QDate::fromString(text(v).left(10), Qt::ISODate);
            date->setDate(d.isValid() ? d : date->minimumDate());
            break;
        }
        case BillHeaderField::Text:
        case BillHeaderField::Number: {
            auto* edit = static_cast<QLineEdit*>(w);
            // A focused box shows the plain number only while editing.
            edit->setText(numberText(f, v, edit->hasFocus() && m_editing));
            break;
        }
        case BillHeaderField::Memo: static_cast<QPlainTextEdit*>(w)->setPlainText(text(v)); break;
        case BillHeaderField::Choice:
        case BillHeaderField::Values: {
            auto* combo = static_cast<QComboBox*>(w);
            // Values suggestions load once, from the first column of valuesSql, the first time
            // values are shown while editing.
            if (f.kind == BillHeaderField::Values && m_editing && !f.valuesSql.isEmpty() && combo->count() == 0)
                for (const QSqlRecord& r : DM->OpenSQL(f.valuesSql)) combo->addItem(text(r.value(0)));
            const int row = combo->findText(text(v));
            combo->setCurrentIndex(row);
            // Editable boxes show the stored text even when no item matches it.
            if (combo->isEditable()) combo->setEditText(text(v));
            break;
        }
        case BillHeaderField::Check: static_cast<QCheckBox*>(w)->setChecked(v.toInt() != 0); break;
        case BillHeaderField::Entry: break;
        }
    }
    m_syncing = false;
}

void BillHeaderPanel::setEditing(bool editing)
{
    m_editing = editing;
    for (const BillHeaderField& f : m_fields) {
        QWidget* w = control(f.field.isEmpty() ? f.name : f.field);
        // Entry boxes stay usable outside editing; other controls need editing, a header the
        // session has not fixed, and a passing enabledWhen.
        const bool on = f.kind == BillHeaderField::Entry
            ? true
            : editing && !m_session.headerFixed(f.field) && (!f.enabledWhen || f.enabledWhen(m_session));
        // Line, date and memo boxes go read-only; every other control is disabled.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(!on);
        else if (auto* date = qobject_cast<QDateEdit*>(w)) date->setReadOnly(!on);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) memo->setReadOnly(!on);
        else w->setEnabled(on);
    }
}
