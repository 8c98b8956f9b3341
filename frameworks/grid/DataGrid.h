#pragma once
#include "frameworks/grid/GridColumn.h"
#include "frameworks/grid/GridModel.h"

#include <QTableView>
#include <QWidget>

class GridFooter;
class QTimer;
class QMenu;

// The one grid of every list, bill, statistics and query window: declared columns, a
// footer row, frozen leading columns, title-click sort cycle with a marker per title, the
// shop's row colours and the "设置列..." popup over the user's column settings.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kCurrentRow{159, 251, 253};
    static inline const QColor kEvenRow{250, 247, 206};

    explicit DataGrid(QWidget* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_model->columns(); }
    int columnCount() const { return m_model->columns().size(); }
    int columnOf(const QString& caption) const; // by trimmed title, -1 when missing

    void setSourceModel(QAbstractItemModel* source);
    QAbstractItemModel* sourceModel() const { return m_model->sourceModel(); }
    GridModel* gridModel() const { return m_model; }
    QTableView* view() const { return m_view; }

    // The first `count` declared columns stay in place while the others scroll.
    void setFrozenColumns(int count);
    // Rows painted in the footer's colour (headings among the rows), by row as shown.
    void setHighlightedRows(const QList<int>& rows);
    int frozenColumns() const { return m_frozen; }
    // The key of the user's column settings; set, the popup "设置列..." is offered.
    void setWindowKey(const QString& key) { m_windowKey = key; }
    QString windowKey() const { return m_windowKey; }
    void setFooterVisible(bool on);
    void setEditable(bool on);
    // Title clicks sort (default); bill lines keep their line order.
    void setTitleSort(bool on) { m_titleSort = on; }

    void setColumnVisible(int col, bool visible);
    bool isColumnVisible(int col) const;
    void setColumnWidth(int col, int width);
    int columnWidth(int col) const;

    int rowCount() const { return m_model->rowCount(); }
    int currentRow() const;           // row as shown, -1 when none
    int currentSourceRow() const;     // the source row under the cursor, -1 when none
    void setCurrentSourceRow(int sourceRow);
    void setCurrentRow(int row);

    // Title click: no marker -> ascending -> descending -> none. Other titles keep their
    // markers; lookup columns sort by their key, computed and blob columns not at all.
    void sortByTitle(int col);
    SortMarker marker(int col) const { return m_markers.value(col, SortMarker::None); }

    QString footerText(int col) const { return m_model->footerText(col); }
    QMenu* columnMenu() const { return m_pmColumn; }

    // Writes the widths the user dragged since the last save into the user's column settings.
    void saveDraggedWidths();

signals:
    void rowDoubleClicked(int sourceRow);
    void currentSourceRowChanged(int sourceRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onSectionResized(int col, int newSize);
    void layoutFrozen();
    void syncFrozenColumns();
    void refitWindow(bool needed = true);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

    GridModel* m_model;
    QTableView* m_view;
    QTableView* m_frozenView = nullptr;
    bool m_refitPending = false;
    bool m_scrolls = false;
    GridFooter* m_footer;
    QMenu* m_pmColumn;
    QString m_windowKey;
    QList<SortMarker> m_markers;
    int m_frozen = 0;
    bool m_titleSort = true;
    bool m_settingWidths = false; // widths set by the program, not dragged
    QList<int> m_dragged;         // columns whose dragged width is not saved yet
    QTimer* m_saveWidths;
};
