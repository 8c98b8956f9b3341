#pragma once
#include "frameworks/bill/BillLineTargets.h"
#include "frameworks/bill/LineGridDef.h"
#include "frameworks/grid/DataGrid.h"

#include <functional>

class BillCellDelegate;
class BillLineSet;
class BillSession;

// The grid of one line set of a bill: cell editors that write typed values into the lines,
// Enter moving to the next column or entering a code in a code column, F7 and the button of
// the picker column opening the selector on the current line. The bill window has one per
// line set; the front counter, count cards and dispatch use it outside a bill window.
// While it lives, the selector finds it by its set's caller key.
class LineGrid : public DataGrid, public TakesLines {
    Q_OBJECT
public:
    LineGrid(BillSession& session, int set, const LineGridDef& def, QWidget* parent = nullptr);
    ~LineGrid() override;

    BillSession& session() const { return m_session; }
    int set() const { return m_set; }
    BillLineSet& lines() const;
    const LineGridDef& def() const { return m_def; }

    // Ends an open cell edit, keeping what was typed.
    void commitOpenEditor();
    // F7 / the picker column's button: the selector on the current line (the blank line
    // when none is current).
    void pickGoods();
    // Enter in the grid: code entry in a code column, otherwise the next column.
    void enterPressed();
    // Replaces what F7 opens (the charge selector, the employee selector).
    std::function<void(LineGrid&)> picker;

    // --- TakesLines
    QString callerKey() const override;
    BillSession& billSession() override { return m_session; }
    // Fills the current line (a filled line gets the new goods; the blank line is filled
    // and a new blank line follows), then puts the cursor on the last line.
    bool takeGoods(const QSqlRecord& goods, const QVariant& dialogDiscount = {}) override;

signals:
    // Around a selector: the window commits its header boxes before and shows them after.
    void aboutToPick();
    void picked();

private:
    void moveToNextColumn();

    BillSession& m_session;
    int m_set;
    LineGridDef m_def;
    BillCellDelegate* m_delegate;
};
