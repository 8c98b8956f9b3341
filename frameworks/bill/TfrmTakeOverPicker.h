#pragma once
#include "core/TakeOver.h"
#include "core/TakeOverKind.h"
#include "frameworks/grid/GridColumn.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>

class BillSession;
class DataGrid;
class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class RowSet;

// The one take-over picker ("引单"): a partner's bills of a period over their lines. By
// line: a double click on a line takes it into the bill and the picker stays open; "选中"
// (or a double click on a bill) takes the rest of the bill and closes. By bill: every
// selected bill (a double click: that one) becomes a line of the bill, and it closes.
// Declared by a line set's TakeOverKind, or by several sets that take from one source bill,
// each from its own line table (items, parts, charges): then every set has its tab of lines,
// a double click takes the line into its own set and "选中" takes the open lines of all.
// A picker with its own window key derives from it.
class TfrmTakeOverPicker : public QDialog {
    Q_OBJECT
public:
    TfrmTakeOverPicker(const TakeOverKind& kind, QWidget* owner = nullptr);
    TfrmTakeOverPicker(const QList<TakeOver::Source>& sources, QWidget* owner = nullptr);

    // The bill that takes the chosen lines; with one source, `set` is the line set taking
    // them (several sources name their own sets). The partner filters the bills.
    void setTarget(BillSession* bill, int set = -1);
    void setPartner(const QString& partner) { m_partner = partner; }
    QString partner() const { return m_partner; }
    const TakeOverKind& kind() const { return m_sources.first().kind; }
    const QList<TakeOver::Source>& sources() const { return m_sources; }

    QToolBar* ToolBar1;
    QAction *act_Quote, *act_Close;
    QDateEdit *FDate, *EDate;
    QLineEdit* TxtBillCode;
    QPushButton* btnQuery;
    DataGrid* DBGridEh1;          // the source bills
    DataGrid* DBGridEh2;          // the lines of the current bill (the first source's)
    QTabWidget* pcLines = nullptr; // one tab of lines per source (by line)
    // The lines grid of source i (window key + "1", "2", …).
    DataGrid* lineGrid(int source) const { return m_lineGrids.value(source); }
    int lineGridCount() const { return m_lineGrids.size(); }

    void btnQueryClick();
    // Double click in a lines grid: that line into its source's set.
    bool takeLine(int sourceRow) { return takeLine(0, sourceRow); }
    bool takeLine(int source, int sourceRow);
    // "选中" and a double click in the bills grid.
    void act_QuoteExecute();

    static QList<GridColumn> defaultBillColumns(const TakeOverKind& k);
    // The columns of a source's lines: charges or goods, with the warehouse and the
    // settlement type where the source line table has them.
    static QList<GridColumn> defaultLineColumns(const TakeOverKind& k = {});

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    // The bills grid and the first source's lines grid.
    void setColumns(const QList<GridColumn>& bills, const QList<GridColumn>& lines);
    void setBillColumns(const QList<GridColumn>& bills);

private:
    void build();
    void showLines();
    QString currentBillID() const;
    bool byBill() const { return kind().level == TakeOverKind::Level::Bills; }
    QString lineKey(int source) const;

    QList<TakeOver::Source> m_sources;
    RowSet* qryMain;
    QList<RowSet*> m_lineSets;
    QList<DataGrid*> m_lineGrids;
    QList<QSqlRecord> m_bills;
    QList<QList<QSqlRecord>> m_lines; // per source
    QString m_partner;
    BillSession* m_target = nullptr;
    bool m_shown = false;
};
