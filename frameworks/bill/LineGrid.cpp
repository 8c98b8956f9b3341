/*
 * Drives the grid of one line set: it shows the session's lines for that set, opens cell editors
 * only while the session is editing, and turns Enter into either code entry or a move to the next
 * visible column. pickGoods commits the open editor, makes sure a line is current, then runs a
 * custom picker or the registered selector with the set's caller key. Chosen rows come back
 * through takeGoods while the grid is registered in BillLineTargets, from construction until
 * destruction.
 */
#include "frameworks/bill/LineGrid.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/BillCellDelegate.h"

#include <QKeyEvent>

namespace {
// A null value reads as an empty string, so a null cell and an empty cell both count as empty.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Enter in the line grid outside a cell editor.
class GridEnterFilter : public QObject {
public:
    GridEnterFilter(QObject* parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        m_fn();
        // Returning true swallows Enter so the view does not handle it as well; other keys pass
        // through.
        return true;
    }

private:
    std::function<void()> m_fn;
};
} // namespace

LineGrid::LineGrid(BillSession& session, int set, const LineGridDef& def, QWidget* parent)
    : DataGrid(parent), m_session(session), m_set(set), m_def(def)
{
    const LineSetKind& k = session.lineKind(set);
    setColumns(m_def.columns);
    setWindowKey(k.gridKey);
    setTitleSort(false);
    setSourceModel(&session.lines(set));
    setFrozenColumns(m_def.frozenColumns);
    view()->setToolTip(m_def.hint);
    m_delegate = new BillCellDelegate(this, view()->itemDelegate());
    view()->setItemDelegate(m_delegate);
    view()->installEventFilter(new GridEnterFilter(view(), [this] { ActionGuard::run([this] { enterPressed(); }); }));
    // Focus given to the grid goes to its cells: the cashier types a code at once.
    setFocusProxy(view());
    // Cells open editors while the bill is being entered, in a bill window or outside one.
    setEditable(session.isEditing());
    connect(&session, &BillSession::stateChanged, this, [this](bool editing) { setEditable(editing); });
    // Registered last, once fully set up; the destructor removes it, so find never returns a
    // destroyed grid.
    BillLineTargets::add(this);
}

LineGrid::~LineGrid() { BillLineTargets::remove(this); }

BillLineSet& LineGrid::lines() const { return m_session.lines(m_set); }

QString LineGrid::callerKey() const { return m_session.lineKind(m_set).callerKey; }

void LineGrid::commitOpenEditor() { m_delegate->commitOpenEditor(); }

void LineGrid::pickGoods()
{
    if (!m_session.isEditing() || m_def.pickerField.isEmpty()) return;
    commitOpenEditor();
    int row = currentSourceRow();
    if (row < 0) {
        // With no current row, a set without a blank line gives up; otherwise the blank line is
        // made and becomes current.
        if (!m_session.lineKind(m_set).blankLine) return;
        row = lines().ensureBlankLine();
        setCurrentSourceRow(row);
    }
    if (!m_session.mayPickGoods(m_set, row)) return;
    emit aboutToPick();
    // A custom picker replaces the selector. Otherwise the selector opens only if registered, and
    // is given this set's caller key so that its picks come back here.
    if (picker) {
        picker(*this);
    } else if (WindowRegistry::find(m_def.selector)) {
        ModalWindow::open(m_def.selector, window(), [this](QWidget* w) {
            if (auto* s = dynamic_cast<ServesCaller*>(w)) s->setCallerKey(callerKey());
        });
    }
    emit picked();
}

bool LineGrid::takeGoods(const QSqlRecord& goods, const QVariant& dialogDiscount)
{
    if (!m_session.isEditing()) return false;
    int row = currentSourceRow();
    // A line taken over from another bill keeps its goods: the pick goes to the blank line.
    const QString source = m_session.lineKind(m_set).sourceBillField;
    // If the current line came from another bill (its source field is filled), row -1 sends the
    // goods to the blank line instead.
    if (row >= 0 && !source.isEmpty() && !text(lines().value(row, source)).isEmpty()) row = -1;
    m_session.fillFromGoods(m_set, row, goods, dialogDiscount);
    setCurrentSourceRow(lines().lineCount() - 1);
    return true;
}

void LineGrid::enterPressed()
{
    const QModelIndex cur = view()->currentIndex();
    if (!cur.isValid()) return;
    const GridColumn& column = columns().at(cur.column());
    const int row = currentSourceRow();
    const LineSetKind& k = m_session.lineKind(m_set);
    // A set's own Enter handler goes first and ends the handling when it returns true.
    if (m_def.onEnter && m_def.onEnter(*this, row, column.field)) return;
    if (m_session.isEditing() && row >= 0 && column.codeEntry && k.hasCodeEntry()) {
        BillLineSet& set = lines();
        const QString typed = text(set.value(row, column.field)).trimmed();
        const QString source = k.sourceBillField;
        const bool takenOver = !source.isEmpty() && !text(set.value(row, source)).isEmpty();
        // The code the line's own row already has: Enter only moves on, the line keeps its values.
        QString own;
        // The line's own code is its key looked up in the lookup list, in the column's field.
        // Example: key mapping to code 1001, typed 1001, gives no code entry. With no lookup list,
        // own stays empty and any typed code counts as new.
        if (!k.codeEntry.lookup.isEmpty())
            own = text(DM->lookup(k.codeEntry.lookup).lookup(set.value(row, k.codeEntry.keyField), column.field));
        if (!typed.isEmpty() && !takenOver && typed != own) {
            if (!m_session.enterCode(m_set, row, column.field, typed)) return;
            // A rejected code leaves the cursor where it is. By default the cursor then goes to
            // the last line; codeStaysOnLine keeps it on the entered row and moves on to its next
            // column.
            if (!m_def.codeStaysOnLine) {
                setCurrentSourceRow(set.lineCount() - 1);
                return;
            }
            setCurrentSourceRow(row);
        }
    }
    moveToNextColumn();
}

void LineGrid::moveToNextColumn()
{
    QTableView* v = view();
    const QModelIndex cur = v->currentIndex();
    if (!cur.isValid()) return;
    int row = cur.row(), col = cur.column();
    // Skips hidden columns, wrapping to column 0 of the next row; past the last column of the last
    // row the cursor stays put.
    do {
        if (++col >= columnCount()) {
            if (row + 1 >= rowCount()) return;
            ++row;
            col = 0;
        }
    } while (v->isColumnHidden(col));
    const QModelIndex next = gridModel()->index(row, col);
    v->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->scrollTo(next);
}
