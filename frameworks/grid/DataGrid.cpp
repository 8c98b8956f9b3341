/*
 * A table widget built from a GridModel proxy, a GridTableView, a header that draws sort markers,
 * a row-colouring delegate and a footer painted under the columns. Column widths and visibility
 * live in the model's column list. Code changes them through setColumnWidth and setColumnVisible
 * with m_settingWidths raised, so the resulting header signals are not taken for user drags.
 * Dragged widths are collected and saved after 400 ms, or when the grid hides. Frozen columns are
 * a second QTableView laid over the left of the main view, sharing its model and selection model,
 * kept in step by syncFrozenColumns and layoutFrozen. On the first show, and as rows arrive,
 * columns widen to their titles and first rows, and the window widens to show them.
 */
#include "frameworks/grid/DataGrid.h"

#include "core/DataModule.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/UnseenColumns.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMenu>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used for the data rows, the title row and the footer alike.
constexpr int kRowHeight = 20;
// Columns widen to their title and the values of the first rows, up to a width.
constexpr int kFitRows = 20;
// No column is widened past this by fitting; a wider width set in code or by the user is kept.
constexpr int kFitMaxWidth = 360;

// Widens the columns narrower than their title or a value of the first rows; true when one
// was widened.
bool fitColumns(DataGrid* grid)
{
    // Each column needs its title width plus the margin, or the widest shown text of the first
    // min(rowCount, 20) rows if that is larger, capped at 360. A column is only ever widened.
    // Example: with a margin of 7, a title of 50 and a value of 120 need 127, so a 100-wide column
    // becomes 127.
    bool widened = false;
    QTableView* v = grid->view();
    const QFontMetrics titles = v->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = v->fontMetrics();
    const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + 3;
    const int rows = std::min(grid->rowCount(), kFitRows);
    for (int c = 0; c < grid->columnCount(); ++c) {
        const GridColumn& col = grid->columns().at(c);
        int need = titles.horizontalAdvance(col.caption.trimmed()) + margin;
        // Check-box columns are measured by their title only.
        if (!col.checkBox)
            for (int r = 0; r < rows; ++r) need = std::max(need, cells.horizontalAdvance(grid->gridModel()->displayText(r, c)) + margin);
        need = std::min(need, kFitMaxWidth);
        if (need > col.width) {
            grid->setColumnWidth(c, need);
            widened = true;
        }
    }
    return widened;
}

// On the grid's first show its window opens wide enough for the columns, as far as the
// screen allows (never narrower than designed).
void fitWindow(DataGrid* grid)
{
    fitColumns(grid); // the fonts are the shown ones now, the first rows read
    QWidget* win = grid->window();
    // Nothing is resized when the grid is its own window, the window is maximized, or its width is
    // fixed.
    if (win == grid || win->isMaximized() || win->minimumWidth() == win->maximumWidth()) return;
    QTableView* v = grid->view();
    const QRect screen = win->screen() ? win->screen()->availableGeometry() : QRect();
    // A splitter may give part of the growth to a side panel: measured again after each step.
    for (int step = 0; step < 10; ++step) {
        if (win->layout()) win->layout()->activate();
        int total = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!v->isColumnHidden(c)) total += v->columnWidth(c);
        // Rows beyond the visible ones bring the vertical scroll bar: its width is kept free.
        const bool barComing = !v->verticalScrollBar()->isVisible() && v->verticalHeader()->length() > v->viewport()->height();
        // Example: columns 900 wide in an 800-wide viewport, with a 17-pixel bar coming, give
        // extra 117, so a 1000-wide window grows to 1119, capped at the screen width.
        const int extra = total - v->viewport()->width() + (barComing ? v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v) : 0);
        if (extra <= 0) break;
        const int width = screen.isValid() ? std::min(win->width() + extra + 2, screen.width()) : win->width() + extra + 2;
        // Stops once the screen cap leaves no more room to grow.
        if (width <= win->width()) break;
        win->resize(width, win->height());
    }
    // A window pushed past the screen's right edge is moved left, but never past the screen's left
    // edge.
    if (screen.isValid() && win->frameGeometry().right() > screen.right())
        win->move(std::max(screen.left(), screen.right() - win->frameGeometry().width()), win->y());
}

// Title row with one sort marker per column.
class GridHeader : public QHeaderView {
public:
    GridHeader(const DataGrid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setFixedHeight(kRowHeight);
        setDefaultAlignment(Qt::AlignCenter);
        setMinimumSectionSize(8);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        p->save();
        QHeaderView::paintSection(p, rect, logical);
        p->restore();
        const SortMarker m = m_grid->marker(logical);
        // No marker is drawn in sections narrower than 16 pixels.
        if (m == SortMarker::None || rect.width() < 16) return;
        // The triangle sits 9 pixels left of the right edge; ascending points up, descending
        // points down.
        const int x = rect.right() - 9, y = rect.center().y();
        QPolygon tri;
        if (m == SortMarker::Ascending) tri << QPoint(x - 4, y + 2) << QPoint(x + 4, y + 2) << QPoint(x, y - 3);
        else tri << QPoint(x - 4, y - 2) << QPoint(x + 4, y - 2) << QPoint(x, y + 3);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(90, 90, 90));
        p->drawPolygon(tri);
        p->restore();
    }

private:
    const DataGrid* m_grid;
};

// Current row in light cyan with black text; even record numbers in light yellow.
class RowColourDelegate : public QStyledItemDelegate {
public:
    RowColourDelegate(QTableView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The whole row with the current index counts as current. Colour priority: current row,
        // then the "headingRows" property, then even record numbers (0-based rows 1, 3, 5 and so
        // on).
        const bool current = m_view->currentIndex().isValid() && m_view->currentIndex().row() == index.row();
        QColor bg = opt.palette.color(QPalette::Base);
        if (current) bg = DataGrid::kCurrentRow;
        else if (m_view->property("headingRows").value<QList<int>>().contains(index.row())) bg = opt.palette.color(QPalette::Button);
        else if ((index.row() + 1) % 2 == 0) bg = DataGrid::kEvenRow;
        p->fillRect(opt.rect, bg);
        // Selection and focus states are cleared so the style draws over the chosen background
        // without its own highlight.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opt.backgroundBrush = bg;
        if (current) opt.palette.setColor(QPalette::Text, Qt::black);
        const QWidget* w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    }

private:
    QTableView* m_view;
};

} // namespace

// Frozen columns are always in sight: bringing one of them into view scrolls only vertically.
// A frozen cell is edited in this view: the overlay steps aside while its editor is open.
class GridTableView : public QTableView {
public:
    using QTableView::QTableView;
    // The number of frozen columns and the frozen view laid over this one, both set by
    // DataGrid::setFrozenColumns.
    int frozen = 0;
    QTableView* overlay = nullptr;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        // The horizontal position is remembered so that, for a frozen column, the base scroll's
        // sideways move can be undone.
        const int x = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        if (index.column() < frozen) {
            horizontalScrollBar()->setValue(x);
            return;
        }
        // A scrolling column is brought out from under the held ones, not just into the view.
        if (overlay && overlay->isVisible() && index.isValid()) {
            // Example: an overlay 150 wide over a column starting at x 100 means 50 pixels are
            // hidden, so the view scrolls 50 to the left.
            const int hidden = overlay->width() - columnViewportPosition(index.column());
            if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
        }
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // A frozen cell's editor belongs to this view: scrolling to 0 and hiding the overlay puts
        // the editor at the cell's real place in sight.
        if (!QTableView::edit(index, trigger, event)) return false;
        if (overlay && overlay->isVisible() && index.column() < frozen) {
            horizontalScrollBar()->setValue(0);
            overlay->hide();
            updateEditorGeometries();
        }
        return true;
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        QTableView::closeEditor(editor, hint);
        // The overlay comes back when the editor closes.
        if (overlay && frozen > 0 && !overlay->isVisible()) overlay->show();
    }
};

namespace {

// Applied to both views so they look and behave alike; cells cannot be edited until setEditable
// turns it on.
void setUpView(QTableView* v)
{
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setWordWrap(false);
    v->setShowGrid(true);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(kRowHeight);
    v->verticalHeader()->setMinimumSectionSize(kRowHeight);
    v->setItemDelegate(new RowColourDelegate(v));
}

} // namespace

// The footer row, drawn under the columns as they lie, frozen ones in place.
class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid* grid) : QWidget(grid), m_grid(grid) { setFixedHeight(kRowHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        const QTableView* v = m_grid->view();
        const QHeaderView* h = v->horizontalHeader();
        // The viewport's origin in grid coordinates lines the footer cells up with the columns
        // above them.
        const int offset = v->viewport()->mapTo(m_grid, QPoint(0, 0)).x();
        auto paintCell = [&](int col, int x) {
            const QRect r(x, 0, h->sectionSize(col), height() - 1);
            p.fillRect(r, palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(0, 0, -1, 0));
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r.adjusted(3, 0, -3, 0), int(m_grid->columns().at(col).alignment), m_grid->footerText(col));
        };
        const int n = m_grid->columnCount();
        // Scrolling columns are painted first, at their scrolled position; frozen columns are
        // painted last, at their fixed position, so they cover whatever scrolled under them.
        for (int c = m_grid->frozenColumns(); c < n; ++c)
            if (!h->isSectionHidden(c)) paintCell(c, offset + h->sectionViewportPosition(c));
        for (int c = 0; c < std::min(m_grid->frozenColumns(), n); ++c)
            if (!h->isSectionHidden(c)) paintCell(c, offset + h->sectionPosition(c));
    }

private:
    DataGrid* m_grid;
};

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), m_model(new GridModel(this)), m_view(new GridTableView(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    setUpView(m_view);
    m_view->setHorizontalHeader(new GridHeader(this, m_view));
    m_view->setModel(m_model);
    lay->addWidget(m_view);
    m_footer = new GridFooter(this);
    lay->addWidget(m_footer);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (m_titleSort) sortByTitle(col);
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int newSize) { onSectionResized(col, newSize); });
    // Single shot and restarted on every resize, so one drag's many signals end in a single save.
    m_saveWidths = new QTimer(this);
    m_saveWidths->setSingleShot(true);
    m_saveWidths->setInterval(400);
    connect(m_saveWidths, &QTimer::timeout, this, &DataGrid::saveDraggedWidths);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &GridModel::footersChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { emit rowDoubleClicked(m_model->sourceRow(i.row())); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);
    // Rows arriving may widen a column or bring the vertical scroll bar, which narrows the grid:
    // the window is fitted again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns(this);
        refitWindow();
        // After a reset the first row becomes current when no row is.
        if (m_model->rowCount() > 0 && !m_view->currentIndex().isValid()) setCurrentRow(0);
    });
    // Lines typed into a bill fit it again only when a value widened its column, so a window
    // the user narrowed stays so.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        // Rows inserted at or after row 20 cannot change the fit, which measures only the first
        // 20.
        if (first >= kFitRows) return;
        const bool widened = fitColumns(this);
        // Only a widened column, or rows arriving from the top, refit the window.
        refitWindow(widened || first == 0);
    });
    // The vertical scroll bar appearing narrows the grid by its width.
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        // Only a change in whether the view scrolls matters; a refit is asked for only when the
        // bar appears.
        const bool scrolls = max > 0;
        if (scrolls == m_scrolls) return;
        m_scrolls = scrolls;
        refitWindow(scrolls);
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        if (from.row() < kFitRows) refitWindow(fitColumns(this));
    });
    // This filter catches the grid's first Show in eventFilter.
    installEventFilter(this);

    m_pmColumn = new QMenu(this);
    m_pmColumn->setObjectName(QStringLiteral("pmColumn"));
    QAction* n3 = m_pmColumn->addAction(QStringLiteral("设置列..."));
    n3->setObjectName(QStringLiteral("N3"));
    connect(n3, &QAction::triggered, this, [this] { ShowColumnSetup(DM->CurUserID, m_windowKey, this); });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!m_windowKey.isEmpty() && DM) m_pmColumn->popup(m_view->viewport()->mapToGlobal(pos));
    });
    // The viewport and view filters feed layoutFrozen on resizes and pass input-method text into
    // editors.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model->setColumns(columns);
    // Sort markers and pending dragged widths refer to the old columns, so both start over.
    m_markers = QList<SortMarker>(columns.size(), SortMarker::None);
    m_dragged.clear();
    // Until this scope ends, resize signals from the widths set below are not recorded as drags.
    const QScopedValueRollback<bool> programmatic(m_settingWidths, true);
    for (int c = 0; c < columns.size(); ++c) {
        m_view->setColumnWidth(c, columns.at(c).width);
        m_view->setColumnHidden(c, !columns.at(c).visible);
    }
    fitColumns(this);
    refitWindow();
    syncFrozenColumns();
    m_footer->update();
}

// Rows read or columns shown after the window opened (long work, batches, a filter that shows
// a column) widen it as they would have at its opening.
void DataGrid::refitWindow(bool needed)
{
    // Only grids that are shown and already had their first fit take part, and only one refit is
    // queued at a time; it runs on the next event-loop pass.
    if (!needed || !isVisible() || !property("windowFitted").toBool() || m_refitPending) return;
    m_refitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refitPending = false;
        fitWindow(this);
    });
}

int DataGrid::columnOf(const QString& caption) const
{
    // Returns the first column whose trimmed title equals the trimmed caption, or -1 when none
    // does.
    for (int c = 0; c < columnCount(); ++c)
        if (columns().at(c).caption.trimmed() == caption.trimmed()) return c;
    return -1;
}

void DataGrid::setHighlightedRows(const QList<int>& rows)
{
    // The delegate reads this property; it is set on both views so frozen cells match.
    m_view->setProperty("headingRows", QVariant::fromValue(rows));
    if (m_frozenView) m_frozenView->setProperty("headingRows", QVariant::fromValue(rows));
    m_view->viewport()->update();
}

void DataGrid::setSourceModel(QAbstractItemModel* source)
{
    m_model->setSourceModel(source);
    if (m_model->rowCount() > 0) setCurrentRow(0);
    m_footer->update();
}

void DataGrid::setFooterVisible(bool on) { m_footer->setVisible(on); }

void DataGrid::setEditable(bool on)
{
    m_view->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
}

void DataGrid::setColumnVisible(int col, bool visible)
{
    if (col < 0 || col >= columnCount()) return;
    // Columns listed in UnseenColumns for this window stay hidden whatever is asked.
    if (UnseenColumns::contains(m_windowKey, columns().at(col).caption)) visible = false;
    m_model->column(col).visible = visible;
    const QScopedValueRollback<bool> programmatic(m_settingWidths, true);
    m_view->setColumnHidden(col, !visible);
    // The designed width is restored, since a hidden section may report another width.
    if (visible) m_view->setColumnWidth(col, columns().at(col).width); // not the width it had when hidden
    syncFrozenColumns();
    m_footer->update();
    refitWindow(visible);
}

bool DataGrid::isColumnVisible(int col) const { return col >= 0 && col < columnCount() && columns().at(col).visible; }

void DataGrid::setColumnWidth(int col, int width)
{
    if (col < 0 || col >= columnCount() || width <= 0) return;
    // A window refit is asked for only when a visible column got wider.
    const bool wider = width > m_model->column(col).width;
    m_model->column(col).width = width;
    const QScopedValueRollback<bool> programmatic(m_settingWidths, true);
    m_view->setColumnWidth(col, width);
    syncFrozenColumns();
    refitWindow(wider && columns().at(col).visible);
}

void DataGrid::onSectionResized(int col, int newSize)
{
    // Widths set by code, and columns out of range, are ignored. Each dragged column is recorded
    // once, and every drag restarts the timer.
    if (m_settingWidths || col < 0 || col >= columnCount() || newSize <= 0) return;
    m_model->column(col).width = newSize;
    syncFrozenColumns();
    if (!m_dragged.contains(col)) m_dragged << col;
    m_saveWidths->start();
}

void DataGrid::saveDraggedWidths()
{
    m_saveWidths->stop();
    // Taking the list empties it, so the timer and hideEvent never save the same drag twice.
    const QList<int> dragged = std::exchange(m_dragged, {});
    if (dragged.isEmpty() || m_windowKey.isEmpty() || !DM || DM->CurUserID.isEmpty()) return;
    // The first saved setting of a window seeds a row per column, as "设置列..." does.
    QList<TDM::ColumnSetting> seed;
    for (const GridColumn& c : columns())
        if (!UnseenColumns::contains(m_windowKey, c.caption)) seed.append({c.caption.trimmed(), c.width, c.visible});
    try {
        DM->SeedColumnSettings(DM->CurUserID, m_windowKey, seed);
        for (int c : dragged)
            DM->SaveColumnSetting(DM->CurUserID, m_windowKey, {columns().at(c).caption.trimmed(), columns().at(c).width,
                                                               columns().at(c).visible});
    } catch (const DbError&) {
        // A width that cannot be kept is not worth interrupting the user.
    }
}

void DataGrid::hideEvent(QHideEvent* event)
{
    // Saves drags whose timer has not fired yet, before the grid goes away.
    saveDraggedWidths();
    QWidget::hideEvent(event);
}

// Reads the width from the model's column list, not the view; 0 when out of range.
int DataGrid::columnWidth(int col) const { return col >= 0 && col < columnCount() ? columns().at(col).width : 0; }

int DataGrid::currentRow() const { return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1; }

int DataGrid::currentSourceRow() const
{
    const int r = currentRow();
    return r < 0 ? -1 : m_model->sourceRow(r);
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    // Keep the cursor's column; else the first visible column that scrolls.
    int col = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    // Scanning from the last column down leaves col on the lowest visible column at or after
    // m_frozen. Example: with 2 frozen and all visible, col is 2. With no such column it falls
    // back to the highest visible frozen column, and with none visible it uses 0.
    if (col < 0) {
        for (int c = columnCount() - 1; c >= 0; --c)
            if (!m_view->isColumnHidden(c) && (c >= m_frozen || col < 0)) col = c;
        col = std::max(col, 0);
    }
    const QModelIndex i = m_model->index(row, col);
    m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(i);
}

// setCurrentRow ignores any row outside 0..rowCount-1.
void DataGrid::setCurrentSourceRow(int sourceRow) { setCurrentRow(m_model->rowOfSource(sourceRow)); }

void DataGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Moving within the same row neither repaints nor emits.
    if (current.row() != previous.row()) {
        // Only the rows leaving and taking the cursor change colour.
        for (QTableView* v : {m_view, m_frozenView}) {
            if (!v) continue;
            // Only the two affected rows are repainted in each view, not the whole viewport.
            for (const int row : {previous.row(), current.row()})
                if (row >= 0) v->viewport()->update(QRect(0, v->rowViewportPosition(row), v->viewport()->width(), v->rowHeight(row)));
        }
        emit currentSourceRowChanged(current.isValid() ? m_model->sourceRow(current.row()) : -1);
    }
}

void DataGrid::sortByTitle(int col)
{
    if (col < 0 || col >= columnCount() || !sourceModel()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every return path, including a refused sort.
    struct Restore { ~Restore() { QApplication::restoreOverrideCursor(); } } restore;
    // Each click moves the marker through None, then Ascending, then Descending, then back to
    // None.
    const SortMarker next = marker(col) == SortMarker::None      ? SortMarker::Ascending
                          : marker(col) == SortMarker::Ascending ? SortMarker::Descending
                                                                 : SortMarker::None;
    const int keep = currentSourceRow();
    // When the model refuses the sort, the marker stays as it was.
    if (!m_model->sortBy(col, next)) return;
    m_markers[col] = next;
    m_view->horizontalHeader()->viewport()->update();
    if (m_frozenView) m_frozenView->horizontalHeader()->viewport()->update();
    // The same source row stays current after sorting; if none was current, row 0 becomes current.
    if (keep >= 0) setCurrentSourceRow(keep);
    else if (m_model->rowCount() > 0) setCurrentRow(0);
}

// --- frozen columns: a second view over the same model lies on the left of the first

void DataGrid::setFrozenColumns(int count)
{
    // Negative counts become 0, which hides an existing frozen view.
    m_frozen = std::max(0, count);
    static_cast<GridTableView*>(m_view)->frozen = m_frozen;
    if (m_frozen > 0 && !m_frozenView) {
        // As a child of the main view it lies over the main view. Sharing the selection model
        // means both views have one current row.
        m_frozenView = new QTableView(m_view);
        static_cast<GridTableView*>(m_view)->overlay = m_frozenView;
        setUpView(m_frozenView);
        m_frozenView->setHorizontalHeader(new GridHeader(this, m_frozenView));
        m_frozenView->setModel(m_model);
        m_frozenView->setSelectionModel(m_view->selectionModel());
        m_frozenView->setFocusPolicy(Qt::NoFocus);
        m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->setFrameShape(QFrame::NoFrame);
        m_frozenView->setStyleSheet(QStringLiteral("QTableView{border-right:1px solid gray;}"));
        // The two-way link cannot loop, because a scroll bar emits valueChanged only when its
        // value actually changes.
        connect(m_frozenView->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(), &QScrollBar::setValue);
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozenView->verticalScrollBar(), &QScrollBar::setValue);
        connect(m_frozenView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
            if (m_titleSort) sortByTitle(col);
        });
        connect(m_frozenView, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
            // A double click on a frozen cell edits it in the main view when double clicks edit.
            if (m_view->editTriggers() & QAbstractItemView::DoubleClicked) m_view->edit(i);
            emit rowDoubleClicked(m_model->sourceRow(i.row()));
        });
        // Keys typed after a click on a frozen cell reach the scrolling view, which edits it.
        connect(m_frozenView, &QTableView::pressed, m_view, [this] { m_view->setFocus(); });
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] { syncFrozenColumns(); });
        // A width dragged on a frozen title is the column's width.
        connect(m_frozenView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int newSize) {
            // A drag on a frozen title resizes the main view's column, and onSectionResized
            // records it as any drag.
            if (!m_settingWidths && newSize > 0) m_view->setColumnWidth(col, newSize);
        });
        m_frozenView->viewport()->installEventFilter(this);
        m_view->installEventFilter(this);
    }
    if (m_frozenView) m_frozenView->setVisible(m_frozen > 0);
    syncFrozenColumns();
    m_footer->update();
}

void DataGrid::syncFrozenColumns()
{
    if (!m_frozenView || m_frozen == 0) return;
    const QScopedValueRollback<bool> programmatic(m_settingWidths, true);
    for (int c = 0; c < columnCount(); ++c) {
        // The frozen view shows only the first m_frozen columns that are visible, at the model's
        // widths.
        m_frozenView->setColumnHidden(c, c >= m_frozen || !columns().at(c).visible);
        m_frozenView->setColumnWidth(c, columns().at(c).width);
    }
    layoutFrozen();
}

void DataGrid::layoutFrozen()
{
    if (!m_frozenView || m_frozen == 0) return;
    // The overlay is as wide as the visible frozen columns and as tall as the header plus the
    // viewport, inside the frame. It is raised above the main view's children.
    int width = 0;
    for (int c = 0; c < std::min(m_frozen, columnCount()); ++c)
        if (!m_view->isColumnHidden(c)) width += m_view->columnWidth(c);
    m_frozenView->setGeometry(m_view->frameWidth(), m_view->frameWidth(), width,
                              m_view->viewport()->height() + m_view->horizontalHeader()->height());
    m_frozenView->raise();
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // After the window's own first show (its opening query) has run.
    if (watched == this && event->type() == QEvent::Show && !property("windowFitted").toBool()) {
        // Set on the first Show only; refitWindow does nothing until it is set.
        setProperty("windowFitted", true);
        fitColumns(this);
        // Deferred one event-loop pass so the window's layout settles before it is measured.
        QTimer::singleShot(0, this, [this] { fitWindow(this); });
    }
    // Chinese typed into a closed cell: the input method's text opens the cell's editor and goes
    // into it, as a typed key does (the view alone would drop it).
    if (watched == m_view && event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QModelIndex cur = m_view->currentIndex();
        // Only committed or pre-edit text counts, and only on a closed current cell of a grid that
        // opens an editor on any key.
        if ((!im->commitString().isEmpty() || !im->preeditString().isEmpty()) && cur.isValid() && !m_view->indexWidget(cur)
            && (m_view->editTriggers() & QAbstractItemView::AnyKeyPressed)) {
            m_view->edit(cur);
            if (QWidget* editor = m_view->indexWidget(cur)) {
                QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
                QApplication::sendEvent(target, event);
                // The event is consumed because the editor already received it.
                return true;
            }
        }
    }
    // The overlay's size follows the main view and its viewport.
    if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) layoutFrozen();
    if (event->type() == QEvent::Resize && watched == m_view->viewport()) layoutFrozen();
    return QWidget::eventFilter(watched, event);
}
