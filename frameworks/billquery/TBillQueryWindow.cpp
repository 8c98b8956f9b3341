/*
 * Builds a bill query window from one BillQueryDef on top of the shared query window. A panel of
 * period and text filters sits above the header grid, and each line table gets its own tab below
 * it. The query button, or Enter in a filter, checks the period, builds the header statement with
 * BillQuery::selection and opens qryMain. Moving the current header row reloads every line tab
 * with BillQuery::linesSql for that bill's kind and ID, unless that bill is already shown. A
 * double click either hands the row to a caller set through setCaller and closes, or opens the
 * bill and runs the query again with the cursor put back on that bill.
 */
#include "frameworks/billquery/TBillQueryWindow.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/Schema.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/BillOpener.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/billquery/BillQuery.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Column names as the schema declares them ("FBillCode"), by their lower-case form: the
// server may fold the names it returns.
const QHash<QString, QString>& declaredNames()
{
    // Built once, on first use, from the schema's tables. When two columns share a lower-case
    // name, the later insert replaces the earlier one.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> n;
        for (const TableDef& t : Schema::instance().tables())
            for (const ColumnDef& c : t.columns) n.insert(c.name.toLower(), c.name);
        return n;
    }();
    return names;
}
} // namespace

QueryWindowDef TBillQueryWindow::queryWindowDef(const BillQueryDef& def)
{
    QueryWindowDef d;
    d.windowKey = def.windowKey;
    d.caption = def.caption;
    // Without toolbar rights the base gets an empty module code.
    d.moduleCode = def.toolbarRights ? def.moduleCode : QString();
    d.size = def.size;
    d.columns = def.columns;
    d.actions = def.actions;
    return d;
}

void TBillQueryWindow::registerWindow(BillQueryDef (*define)())
{
    // define is called once here, for the registry's class name and key, and again for each window
    // the registry creates, so every window gets a fresh definition.
    const BillQueryDef def = define();
    WindowRegistry::add({def.className, def.windowKey, [define](QWidget* owner) -> QWidget* {
                             return new TBillQueryWindow(define(), owner);
                         }});
}

// The base gets only the window-level fields; m_query keeps the whole definition, because requery,
// showLines and openRow read its filters, lines and orderBy.
TBillQueryWindow::TBillQueryWindow(const BillQueryDef& def, QWidget* owner)
    : TQueryWindow(queryWindowDef(def), owner), m_query(def)
{
    // A month may hold thousands of bills: a screenful and more is read at once, the rest as
    // the grid scrolls; the footers are added up by the database.
    qryMain->setFetchSize(kPage);
    // Filters: the period first, then the text filters, three to a row; "查询" on the right.
    auto* box = new QWidget(Panel1);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    auto* period = new QWidget(box);
    auto* p = new QHBoxLayout(period);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(new QLabel(QStringLiteral("日期段"), period));
    FDate = new DateBox(period);
    FDate->setObjectName(QStringLiteral("FDate"));
    p->addWidget(FDate);
    p->addWidget(new QLabel(QStringLiteral("至"), period));
    EDate = new DateBox(period);
    EDate->setObjectName(QStringLiteral("EDate"));
    p->addWidget(EDate);
    grid->addWidget(period, 0, 0, 1, 2);
    for (int i = 0; i < def.filters.size(); ++i) {
        const BillQueryFilter& f = def.filters.at(i);
        // Worked layout: filter 0 takes cell 1 (row 0, grid columns 2-3), filter 1 takes cell 2
        // (row 0, columns 4-5) and filter 2 takes cell 3 (row 1, columns 0-1). The period spans
        // columns 0-1 of row 0.
        const int cell = i + 1; // the period takes the first cell
        auto* label = new QLabel(f.label, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(f.name);
        edit->setFixedWidth(110);
        label->setBuddy(edit);
        grid->addWidget(label, cell / 3, 2 * (cell % 3));
        grid->addWidget(edit, cell / 3, 2 * (cell % 3) + 1);
        // Enter in any filter runs the same guarded query as the button.
        connect(edit, &QLineEdit::returnPressed, this, ActionGuard::slot(this, &TBillQueryWindow::btnQueryClick));
        // Kept in the order of def.filters; requery passes their texts to BillQuery::selection in
        // that same order.
        filterEdits << edit;
    }
    filters->addWidget(box);
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    filters->addWidget(btnQuery, 0, Qt::AlignBottom);
    filters->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot(this, &TBillQueryWindow::btnQueryClick));

    // Lines: one grid per line table, each on its page.
    pcLines = new QTabWidget;
    pcLines->setObjectName(QStringLiteral("pcLines"));
    // Index i of lineGrids, lineRows and m_query.lines is the same line table; showLines relies on
    // that match. Each grid keeps its column settings under windowKey plus the line's keySuffix.
    for (int i = 0; i < def.lines.size(); ++i) {
        const BillQueryLines& l = def.lines.at(i);
        auto* rows = new RowSet(this);
        rows->setObjectName(QStringLiteral("qryList%1").arg(i + 1));
        auto* g = new DataGrid(pcLines);
        g->setObjectName(QStringLiteral("DBGridEh%1").arg(i + 2));
        g->setColumns(l.columns);
        g->setWindowKey(def.windowKey + l.keySuffix);
        g->setSourceModel(rows);
        pcLines->addTab(g, l.caption);
        lineGrids << g;
        lineRows << rows;
    }
    setLowerPanel(pcLines, QStringLiteral("单据信息"));

    // The grid sends the source row, or -1 when no row is current, so showLines gets a row of
    // qryMain.
    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this, [this](int row) { ActionGuard::run([this, row] { showLines(row); }); });
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) { ActionGuard::run([this, row] { openRow(row); }); });

    // The default period runs from the first to the last day of the month of the date that
    // GetServerDate returns as ISO text.
    ActionGuard::run([this] {
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        FDate->setText(TDM::MonthFirstDay(today).toString(Qt::ISODate));
        EDate->setText(TDM::MonthLastDay(today).toString(Qt::ISODate));
    });
}

void TBillQueryWindow::showEvent(QShowEvent* e)
{
    // Saved column settings of the line grids are loaded only on the first show; later shows keep
    // whatever the grids then hold.
    if (!m_linesLoaded) {
        m_linesLoaded = true;
        ActionGuard::run([this] {
            for (DataGrid* g : std::as_const(lineGrids)) LoadGridColumns(DM->CurUserID, g->windowKey(), g);
        });
    }
    TQueryWindow::showEvent(e);
}

// A query started by the base goes through the button path, so no bill is reselected.
void TBillQueryWindow::runQuery() { btnQueryClick(); }

void TBillQueryWindow::btnQueryClick() { requery({}); }

void TBillQueryWindow::requery(const QString& billID)
{
    const QDate from = QDate::fromString(FDate->text(), Qt::ISODate);
    const QDate to = QDate::fromString(EDate->text(), Qt::ISODate);
    // The period goes through two checks. A non-empty message from BillQuery::periodError is shown
    // and stops the query; after that, PeriodRefused may stop it as well.
    const QString refused = BillQuery::periodError(from, to);
    if (!refused.isEmpty()) {
        Prompt::info(refused);
        return;
    }
    if (PeriodRefused(FDate, EDate)) return;
    QStringList texts;
    for (QLineEdit* e : std::as_const(filterEdits)) texts << e->text();
    const SearchFilter q = BillQuery::selection(m_query, DM->AdoConn().dialect(), texts, from, to);
    qryMain->setSql(q.sql, q.params);
    qryMain->setOrderBy(m_query.orderBy);
    // Cleared before the reopen, so the showLines call at the end reloads the lines even when the
    // same bill ends up current again.
    m_linesOf.clear();
    qryMain->open();
    // Finds the bill by scanning the rows read so far and reading another page when the scan
    // reaches the end. Example: with 200 rows to a page, a bill at row 450 is found after two
    // fetches. When the bill is no longer listed, the cursor stays where the reopen left it.
    if (!billID.isEmpty()) {
        const int key = qryMain->fieldIndex(QStringLiteral("FBillID"));
        for (int r = 0;; ++r) {
            if (r == qryMain->rowCount()) {
                if (!qryMain->canFetchMore()) break;
                qryMain->fetchMore();
                // A fetch that added no rows ends the search; otherwise the value of a row that
                // was never read would be asked for.
                if (r == qryMain->rowCount()) break;
            }
            if (qryMain->value(r, key).toString() == billID) {
                DBGridEh1->setCurrentSourceRow(r);
                break;
            }
        }
    }
    // When nothing is current, -1 clears every line tab.
    showLines(DBGridEh1->currentSourceRow());
}

void TBillQueryWindow::showLines(int sourceRow)
{
    const QString kind = sourceRow < 0 ? QString() : qryMain->value(sourceRow, QStringLiteral("FBillType")).toString();
    const QString billID = sourceRow < 0 ? QString() : qryMain->value(sourceRow, QStringLiteral("FBillID")).toString();
    // Combining kind and ID treats the same ID under two kinds as two bills. The key is empty when
    // there is no row or the ID is empty.
    const QString shown = billID.isEmpty() ? QString() : kind + QLatin1Char('\n') + billID;
    // An empty key always passes this check, so the tabs still get closed when no bill is current.
    if (shown == m_linesOf && !shown.isEmpty()) return;
    m_linesOf = shown;
    for (int i = 0; i < lineRows.size(); ++i) {
        RowSet* rows = lineRows.at(i);
        const QString sql = BillQuery::linesSql(m_query.lines.at(i), kind);
        // A tab whose line table has no statement for this kind, or any tab when there is no bill,
        // is closed rather than left showing the previous bill's lines.
        if (billID.isEmpty() || sql.isEmpty()) {
            rows->close();
            continue;
        }
        // The bill ID is the statement's only bound parameter.
        rows->setSql(sql, {billID});
        rows->open();
    }
}

void TBillQueryWindow::act_PrintExecute()
{
    // The printout lists every bill of the query, not only those read so far (read off the
    // window's thread by the base).
    TQueryWindow::act_PrintExecute();
}

QVariantMap TBillQueryWindow::rowValues(int sourceRow) const
{
    QVariantMap row;
    // Keys use the schema's spelling when the lower-case name is known, and the name as returned
    // otherwise. Example: "fbillcode" becomes "FBillCode".
    for (int c = 0; c < qryMain->fieldCount(); ++c) {
        const QString name = qryMain->fieldName(c);
        row.insert(declaredNames().value(name.toLower(), name), qryMain->value(sourceRow, c));
    }
    return row;
}

void TBillQueryWindow::setCaller(const QString& callerKey, std::function<void(const QVariantMap& row)> take)
{
    // A non-empty take changes what a double click does: it hands rows over instead of opening
    // bills.
    m_callerKey = callerKey;
    m_take = std::move(take);
}

void TBillQueryWindow::openRow(int sourceRow)
{
    // A click on no row, or on an empty result, does nothing.
    if (sourceRow < 0 || qryMain->isEmpty()) return;
    if (m_take) {
        // The caller gets the row before the window closes.
        m_take(rowValues(sourceRow));
        close();
        return;
    }
    const QString billID = qryMain->value(sourceRow, QStringLiteral("FBillID")).toString();
    // BillQuery::openKind maps the row's FBillType to the kind that is opened; heirs can handle
    // extra kinds through the virtual openBill.
    openBill(BillQuery::openKind(m_query, qryMain->value(sourceRow, QStringLiteral("FBillType")).toString()), billID);
    // The bill may have been changed or deleted meanwhile.
    requery(billID);
}

void TBillQueryWindow::openBill(const QString& kind, const QString& billID) { OpenBill(kind, billID, this); }
