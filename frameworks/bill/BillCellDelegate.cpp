/*
 * Edits the cells of a LineGrid. createEditor picks a fixed-choice combo, a lookup combo or a line
 * edit from the column, setEditorData fills it from the grid's lines, and setModelData writes back
 * through BillLineSet rather than through the item model. The open editor is tracked in m_editor
 * so that Enter, caught in eventFilter, can commit it and hand control to the grid. Painting goes
 * to the wrapped delegate, with a button drawn over the picker column.
 */
#include "frameworks/bill/BillCellDelegate.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "database/DecimalPlaces.h"
#include "database/Schema.h"
#include "core/BillSession.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/NumberEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

namespace {
// Matches a display field of the lines by name, ignoring case; null when the column is not one,
// which makes it a text or choice cell.
const BillLineSet::DisplayField* displayField(const BillLineSet& lines, const QString& name)
{
    for (const BillLineSet::DisplayField& d : lines.displayFields())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

// True only for a schema column of Real or Int type; an unknown table or column counts as text.
bool isNumeric(const QString& table, const QString& field)
{
    const TableDef* t = Schema::instance().table(table);
    const ColumnDef* c = t ? t->column(field) : nullptr;
    return c && (c->type == ColType::Real || c->type == ColType::Int);
}

QString editText(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
} // namespace

BillCellDelegate::BillCellDelegate(LineGrid* grid, QAbstractItemDelegate* painter)
    : QStyledItemDelegate(grid), m_grid(grid), m_painter(painter)
{
}

// The button is up to 18 pixels wide against the cell's right edge, one pixel in from the top,
// right and bottom: a cell at x 0 of width 100 gives x 82, width 17.
QRect BillCellDelegate::buttonRect(const QRect& cell)
{
    const int w = std::min(18, cell.width());
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
}

// Only while the session edits, only when the grid defines a picker field, and only in the column
// bound to it.
bool BillCellDelegate::isGoodsButtonCell(const QModelIndex& index) const
{
    const QString field = m_grid->def().pickerField;
    if (field.isEmpty() || !m_grid->session().isEditing()) return false;
    return index.column() < m_grid->columnCount() && m_grid->columns().at(index.column()).field == field;
}

void BillCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_painter->paint(p, option, index);
    // The button is drawn only on the grid's current row.
    if (!isGoodsButtonCell(index) || index.row() != m_grid->currentRow()) return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, p, w);
}

bool BillCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // A press inside the button area of any picker cell, current row or not, moves to that row and
    // opens the goods picker; returning true marks the press handled.
    if (event->type() == QEvent::MouseButtonPress && isGoodsButtonCell(index)
        && buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        m_grid->setCurrentRow(index.row());
        m_grid->pickGoods();
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget* BillCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const GridColumn& column = m_grid->columns().at(index.column());
    QWidget* editor;
    if (!column.choices.isEmpty()) {
        // A fixed list: typed keys do not reach the value.
        auto* combo = new QComboBox(parent);
        combo->addItems(column.choices);
        editor = combo;
    } else if (const auto* d = displayField(m_grid->lines(), column.field)) {
        auto* combo = new QComboBox(parent);
        LookupList& list = DM->lookup(d->lookup);
        combo->setModel(&list);
        // A negative field index falls back to column 0 of the lookup list.
        combo->setModelColumn(std::max(0, list.fieldIndex(d->lookupField)));
        editor = combo;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // Quantities, prices and discounts take numbers only, rounded to the shop's places.
        if (isNumeric(m_grid->lines().table(), column.field))
            NumberEditor::restrictColumn(edit, m_grid->lines().table(), column.field);
        editor = edit;
    }
    // Kept so that commitOpenEditor and eventFilter act on this editor only.
    m_editor = editor;
    return editor;
}

void BillCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    BillLineSet& lines = m_grid->lines();
    // The view row goes through the grid model to the index of the line.
    const int row = m_grid->gridModel()->sourceRow(index.row());
    const GridColumn& column = m_grid->columns().at(index.column());
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !column.choices.isEmpty()) {
        combo->setCurrentIndex(combo->findText(lines.value(row, column.field).toString()));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const auto* d = displayField(lines, column.field);
        // The lookup row whose key matches the line's key field; -1 leaves the combo empty.
        combo->setCurrentIndex(d ? DM->lookup(d->lookup).rowOf(lines.value(row, d->keyField)) : -1);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // A key typed into a closed cell starts the edit and arrives after this.
        edit->setText(editText(lines.value(row, column.field)));
        edit->selectAll();
    }
}

void BillCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    BillSession& session = m_grid->session();
    // Outside editing nothing is written, whatever the editor holds.
    if (!session.isEditing()) return;
    BillLineSet& lines = m_grid->lines();
    const int row = m_grid->gridModel()->sourceRow(index.row());
    // A view row that maps outside the lines is dropped.
    if (row < 0 || row >= lines.lineCount()) return;
    const GridColumn& column = m_grid->columns().at(index.column());
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !column.choices.isEmpty()) {
        // Written only when an item is chosen and it differs from the stored text.
        if (combo->currentIndex() >= 0 && combo->currentText() != lines.value(row, column.field).toString())
            lines.setValue(row, column.field, combo->currentText());
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const auto* d = displayField(lines, column.field);
        if (!d || combo->currentIndex() < 0) return;
        const LookupList& list = DM->lookup(d->lookup);
        // The chosen lookup row's key goes into the line's key field; the display field itself is
        // not written.
        lines.setValue(row, d->keyField, list.value(combo->currentIndex(), list.keyField()));
        return;
    }
    const auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    const QString text = edit->text().trimmed();
    const QVariant old = lines.value(row, column.field);
    // Text equal to the stored value, spaces aside, writes nothing.
    if (text == editText(old).trimmed()) return;
    // The goods of a line taken over from another bill are not changed by typing a code.
    const QString source = session.lineKind(m_grid->set()).sourceBillField;
    if (column.codeEntry && !source.isEmpty() && !lines.value(row, source).toString().isEmpty()) {
        // The typed text is dropped, and mayPickGoods is called for the line instead.
        session.mayPickGoods(m_grid->set(), row);
        return;
    }
    if (isNumeric(lines.table(), column.field)) {
        if (text.isEmpty()) {
            lines.typeValue(row, column.field, QVariant());
            return;
        }
        bool ok = false;
        // The C locale is tried first, then the user's locale, so both "1.5" and a form such as
        // "1,5" parse; text that neither accepts writes nothing.
        double v = QLocale::c().toDouble(text, &ok);
        if (!ok) v = QLocale().toDouble(text, &ok);
        if (ok) lines.typeValue(row, column.field, DecimalPlaces::current().round(lines.table(), column.field, v));
        return;
    }
    lines.typeValue(row, column.field, text);
}

void BillCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Cleared here so that a later commitOpenEditor finds no editor.
    if (m_editor == editor) m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void BillCellDelegate::commitOpenEditor()
{
    if (!m_editor) return;
    // Copied first because closeEditor leads to destroyEditor, which clears m_editor.
    QWidget* editor = m_editor;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool BillCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && object == m_editor) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto* combo = qobject_cast<QComboBox*>(object);
        // Enter commits the cell, goes to the grid's enterPressed and is consumed; while a combo's
        // list is open it passes on to pick the item.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            commitOpenEditor();
            m_grid->enterPressed();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
