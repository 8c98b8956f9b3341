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
class QToolBar;
class RowSet;

// The one take-over picker ("引单"): a partner's bills of a period over their lines. By
// line: a double click on a line takes it into the bill and the picker stays open; "选中"
// (or a double click on a bill) takes the rest of the bill and closes. By bill: every
// selected bill (a double click: that one) becomes a line of the bill, and it closes.
// Declared by a line set's TakeOverKind; a picker with its own window key derives from it.
class TfrmTakeOverPicker : public QDialog {
    Q_OBJECT
public:
    TfrmTakeOverPicker(const TakeOverKind& kind, QWidget* owner = nullptr);

    // The bill and line set that take the chosen lines; the partner filters the bills.
    void setTarget(BillSession* bill, int set);
    void setPartner(const QString& partner) { m_partner = partner; }
    // A bill whose sets take from one source bill each from its own line table (items,
    // parts, charges): "选中" takes the open lines of every set; the lines grid shows the first.
    void setSources(const QList<TakeOver::Source>& sources) { m_sources = sources; }
    QString partner() const { return m_partner; }
    const TakeOverKind& kind() const { return m_kind; }

    QToolBar* ToolBar1;
    QAction *act_Quote, *act_Close;
    QDateEdit *FDate, *EDate;
    QLineEdit* TxtBillCode;
    QPushButton* btnQuery;
    DataGrid* DBGridEh1; // the source bills
    DataGrid* DBGridEh2; // the lines of the current bill (by line)

    void btnQueryClick();
    // Double click in the lines grid.
    bool takeLine(int sourceRow);
    // "选中" and a double click in the bills grid.
    void act_QuoteExecute();

    static QList<GridColumn> defaultBillColumns(const TakeOverKind& k);
    static QList<GridColumn> defaultLineColumns();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void setColumns(const QList<GridColumn>& bills, const QList<GridColumn>& lines);

private:
    void showLines();
    QString currentBillID() const;
    bool byBill() const { return m_kind.level == TakeOverKind::Level::Bills; }

    TakeOverKind m_kind;
    RowSet* qryMain;
    RowSet* qryList;
    QList<QSqlRecord> m_bills;
    QList<QSqlRecord> m_lines;
    QString m_partner;
    QList<TakeOver::Source> m_sources;
    BillSession* m_target = nullptr;
    int m_set = 0;
    bool m_shown = false;
};
