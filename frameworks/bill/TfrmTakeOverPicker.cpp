/*
 * Builds the take-over picker: a bills grid above one tab of lines per source, or the bills grid
 * alone when the kind's level is Bills. On first show it loads the saved columns, sets the period
 * from the server date and queries. btnQueryClick fills m_bills and qryMain in the same row order,
 * and their reset or a move of the current row drives showLines, which refills every source's
 * m_lines and row set. Taking goes through TakeOver into m_target, only while it is set and
 * editing, so setTarget must be called before the user acts. m_sources, m_lineSets, m_lineGrids
 * and m_lines share one index per source.
 */
#include "frameworks/bill/TfrmTakeOverPicker.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "database/Schema.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/ToolbarImages.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Field names come from the first record only, and values are copied by position, so every record
// is taken to have the first one's layout; an empty list gives no fields and no rows.
void fill(RowSet* set, const QList<QSqlRecord>& records)
{
    QStringList fields;
    if (!records.isEmpty())
        for (int i = 0; i < records.first().count(); ++i) fields << records.first().fieldName(i);
    QList<QVariantList> rows;
    for (const QSqlRecord& r : records) {
        QVariantList row;
        for (int i = 0; i < r.count(); ++i) row << r.value(i);
        rows << row;
    }
    set->setRows(fields, rows);
}
} // namespace

QList<GridColumn> TfrmTakeOverPicker::defaultBillColumns(const TakeOverKind& k)
{
    QList<GridColumn> c = {GridColumn("FBillCode", "单号", 130), GridColumn("FBillDate", k.dateCaption, 80)};
    // section('.', -1) drops the table alias ("A.FPartnerName" becomes "FPartnerName"), since the
    // grid keys on the bare field name of the result.
    if (!k.partnerNameColumn.isEmpty()) c << GridColumn(k.partnerNameColumn.section('.', -1), k.partnerCaption, 100);
    c << GridColumn("FUserName", "经手人", 70) << GridColumn("FAllMoney", "总金额", 80).right().fmt(fmt::money);
    // Only the bill-level picker lists open amounts per bill; by line, the open amounts are shown
    // on the lines.
    if (k.level == TakeOverKind::Level::Bills) c << GridColumn("FOpenAmount", "未结金额", 80).right().fmt(fmt::money);
    c << GridColumn("FRemark", "备注", 120);
    return c;
}

QList<GridColumn> TfrmTakeOverPicker::defaultLineColumns(const TakeOverKind& k)
{
    const Schema& s = Schema::instance();
    const QString table = k.sourceLines;
    // With no source line table, every column counts as present, so the default goods columns
    // still include the warehouse.
    auto has = [&](const char* column) { return table.isEmpty() || s.hasColumn(table, QLatin1String(column)); };
    // A line table with FChargeID is a charge table: it gets the charge columns instead of the
    // goods columns.
    if (!table.isEmpty() && s.hasColumn(table, QStringLiteral("FChargeID")))
        return {GridColumn("FChargeCode", "费用编号", 80), GridColumn("FChargeName", "费用名称", 120).countFooter(),
                GridColumn("FAllMoney", "金额", 70).right().fmt(fmt::money).sumFooter(),
                GridColumn("FOpenAmount", "未结金额", 70).right().fmt(fmt::money).sumFooter(),
                GridColumn("FRemark", "备注", 120)};
    QList<GridColumn> c = {GridColumn("FGoodsCode", k.goodsCaption + QStringLiteral("编号"), 80),
                           GridColumn("FGoodsName", k.goodsCaption + QStringLiteral("名称"), 120).countFooter(),
                           GridColumn("FSpec", "规格型号", 80),
                           GridColumn("FChColourName", "颜色", 65),
                           GridColumn("FChUnitName", "单位", 50),
                           GridColumn("FAmount", k.amountCaption, 65).right().sumFooter(),
                           GridColumn("FOpenAmount", QStringLiteral("未结") + k.amountCaption, 65).right().sumFooter(),
                           GridColumn("FPrice", "单价", 65).right(),
                           GridColumn("FDiscount", "折扣率％", 65).right(),
                           GridColumn("FAllMoney", "金额", 65).right().sumFooter()};
    // has() is true for an empty table, so the extra isEmpty test keeps the settlement column out
    // when no line table is named.
    if (has("FType") && !table.isEmpty()) c << GridColumn("FType", "结算方式", 65);
    if (has("FStockID")) c << GridColumn("FStockName", "仓库", 80);
    c << GridColumn("FRemark", "备注", 120);
    return c;
}

TfrmTakeOverPicker::TfrmTakeOverPicker(const TakeOverKind& kind, QWidget* owner) : QDialog(owner)
{
    // A single source starts in set 0; setTarget may change it later.
    m_sources = {{0, kind}};
    build();
}

TfrmTakeOverPicker::TfrmTakeOverPicker(const QList<TakeOver::Source>& sources, QWidget* owner)
    : QDialog(owner), m_sources(sources)
{
    // An empty list is replaced by one default kind, so kind(), which reads m_sources.first(),
    // always has an element.
    if (m_sources.isEmpty()) m_sources = {{0, TakeOverKind()}};
    build();
}

// Source 0 gets the picker key followed by "1", source 1 the key followed by "2", and so on.
QString TfrmTakeOverPicker::lineKey(int source) const { return kind().pickerKey + QString::number(source + 1); }

void TfrmTakeOverPicker::build()
{
    const TakeOverKind& k = kind();
    setObjectName(k.pickerKey);
    setWindowTitle(k.pickerCaption);
    // The window is made larger when there are several sources, to leave room for the tabs of
    // lines.
    resize(m_sources.size() > 1 ? 760 : 680, m_sources.size() > 1 ? 520 : 460);
    setFont(QFont(QStringLiteral("宋体"), 9));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    act_Quote = ToolBar1->addAction(ToolbarImage(18), QStringLiteral("选中"));
    act_Quote->setObjectName(QStringLiteral("act_Quote"));
    act_Close = ToolBar1->addAction(ToolbarImage(5), QStringLiteral("关闭"));
    act_Close->setObjectName(QStringLiteral("act_Close"));
    // Both query and take run under ActionGuard::run, so a failing statement is reported and the
    // picker stays open.
    connect(act_Quote, &QAction::triggered, this, [this] { ActionGuard::run([this] { act_QuoteExecute(); }); });
    connect(act_Close, &QAction::triggered, this, &QWidget::close);

    auto* top = new QWidget(this);
    auto* topLay = new QHBoxLayout(top);
    topLay->setContentsMargins(6, 4, 6, 4);
    FDate = new QDateEdit(top);
    EDate = new QDateEdit(top);
    for (QDateEdit* d : {FDate, EDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    FDate->setObjectName(QStringLiteral("FDate"));
    EDate->setObjectName(QStringLiteral("EDate"));
    TxtBillCode = new QLineEdit(top);
    TxtBillCode->setObjectName(QStringLiteral("TxtBillCode"));
    btnQuery = new QPushButton(QStringLiteral("查询"), top);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setDefault(true);
    connect(btnQuery, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { btnQueryClick(); }); });
    topLay->addWidget(new QLabel(QStringLiteral("日期段"), top));
    topLay->addWidget(FDate);
    topLay->addWidget(new QLabel(QStringLiteral("至"), top));
    topLay->addWidget(EDate);
    topLay->addWidget(new QLabel(QStringLiteral("单号"), top));
    topLay->addWidget(TxtBillCode, 1);
    topLay->addWidget(btnQuery);

    qryMain = new RowSet(this);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setWindowKey(k.pickerKey);
    DBGridEh1->setSourceModel(qryMain);
    DBGridEh1->setFooterVisible(false);
    DBGridEh1->setColumns(defaultBillColumns(k));

    const bool several = m_sources.size() > 1;
    for (int i = 0; i < m_sources.size(); ++i) {
        auto* rows = new RowSet(this);
        auto* grid = new DataGrid(this);
        // Names continue after DBGridEh2: source 1 gets "DBGridEh3", source 2 gets "DBGridEh4".
        grid->setObjectName(i == 0 ? QStringLiteral("DBGridEh2") : QStringLiteral("DBGridEh%1").arg(i + 2));
        grid->setWindowKey(lineKey(i));
        grid->setSourceModel(rows);
        grid->setColumns(defaultLineColumns(m_sources.at(i).kind));
        // Footers are shown only when there are several sources.
        grid->setFooterVisible(several);
        connect(grid, &DataGrid::rowDoubleClicked, this, [this, i](int row) { ActionGuard::run([&] { takeLine(i, row); }); });
        m_lineSets << rows;
        m_lineGrids << grid;
        // Each source gets an empty entry in m_lines here, so showLines and takeLine can index it
        // before the first query.
        m_lines << QList<QSqlRecord>();
    }
    DBGridEh2 = m_lineGrids.first();

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGridEh1);
    // By bill, several bills may be selected at once. The lines grid is hidden and never added to
    // the splitter, and pcLines stays null.
    if (byBill()) {
        DBGridEh1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        DBGridEh2->hide();
    } else {
        pcLines = new QTabWidget(this);
        pcLines->setObjectName(QStringLiteral("pcLines"));
        for (int i = 0; i < m_lineGrids.size(); ++i) pcLines->addTab(m_lineGrids.at(i), m_sources.at(i).kind.linesCaption);
        splitter->addWidget(pcLines);
        splitter->setSizes({200, 200});
    }

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ToolBar1);
    lay->addWidget(top);
    lay->addWidget(splitter, 1);

    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this, &TfrmTakeOverPicker::showLines);
    // A new query resets the model, which refreshes the lines even when the current row number
    // stays the same.
    connect(qryMain, &QAbstractItemModel::modelReset, this, &TfrmTakeOverPicker::showLines);
    // By bill, a double click takes only the clicked bill, not the selection, and closes even when
    // nothing could be taken. By line, it takes the rest of the current bill as "选中" does.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) {
        ActionGuard::run([&] {
            if (byBill()) {
                if (m_target && m_target->isEditing() && row >= 0 && row < m_bills.size())
                    TakeOver::take(*m_target, m_sources.first().set, kind(), m_bills.at(row));
                close();
            } else {
                act_QuoteExecute();
            }
        });
    });
}

void TfrmTakeOverPicker::setColumns(const QList<GridColumn>& bills, const QList<GridColumn>& lines)
{
    DBGridEh1->setColumns(bills);
    DBGridEh2->setColumns(lines);
}

void TfrmTakeOverPicker::setBillColumns(const QList<GridColumn>& bills) { DBGridEh1->setColumns(bills); }

void TfrmTakeOverPicker::setTarget(BillSession* bill, int set)
{
    m_target = bill;
    // The set applies only with one source; several sources keep their own sets. The default of -1
    // leaves the set unchanged.
    if (m_sources.size() == 1 && set >= 0) m_sources.first().set = set;
}

void TfrmTakeOverPicker::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Columns, dates and the first query are set up only on the first show, so showing the picker
    // again keeps the user's period and rows.
    if (m_shown) return;
    m_shown = true;
    LoadGridColumns(DM->CurUserID, kind().pickerKey, DBGridEh1);
    if (!byBill())
        for (int i = 0; i < m_lineGrids.size(); ++i) LoadGridColumns(DM->CurUserID, lineKey(i), m_lineGrids.at(i));
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    // Open bills may be old: the bill-level picker looks back a year.
    FDate->setDate(byBill() ? today.addYears(-1) : TDM::MonthFirstDay(today));
    EDate->setDate(TDM::MonthLastDay(today));
    ActionGuard::run([this] { btnQueryClick(); });
}

void TfrmTakeOverPicker::done(int r)
{
    // Clearing the partner on every close means a reused picker needs setPartner again before it
    // is shown.
    m_partner.clear();
    QDialog::done(r);
}

void TfrmTakeOverPicker::btnQueryClick()
{
    // When PeriodRefused returns true, nothing is queried and the grids keep their rows.
    if (PeriodRefused(FDate, EDate)) return;
    TakeOver::Filter f;
    f.partner = m_partner;
    f.from = FDate->date();
    f.to = EDate->date();
    f.billCode = TxtBillCode->text();
    // m_bills is kept beside qryMain in the same order, so a source row of the bills grid indexes
    // m_bills directly.
    m_bills = TakeOver::bills(kind(), f);
    fill(qryMain, m_bills);
}

QString TfrmTakeOverPicker::currentBillID() const
{
    const int row = DBGridEh1->currentSourceRow();
    // No current row (-1) gives an empty ID, which showLines turns into empty line grids.
    return row < 0 ? QString() : qryMain->value(row, QStringLiteral("FBillID")).toString();
}

void TfrmTakeOverPicker::showLines()
{
    if (byBill()) return;
    const QString id = currentBillID();
    for (int i = 0; i < m_sources.size(); ++i) {
        // Every source reads the lines of the same current bill, each through its own kind.
        m_lines[i] = id.isEmpty() ? QList<QSqlRecord>() : TakeOver::lines(m_sources.at(i).kind, id);
        fill(m_lineSets.at(i), m_lines.at(i));
    }
}

bool TfrmTakeOverPicker::takeLine(int source, int sourceRow)
{
    if (!m_target || !m_target->isEditing() || source < 0 || source >= m_sources.size()) return false;
    const QList<QSqlRecord>& lines = m_lines.at(source);
    // The row is checked against m_lines of that source, which fill loaded in the same order as
    // the grid's row set.
    if (sourceRow < 0 || sourceRow >= lines.size()) return false;
    const TakeOver::Source& s = m_sources.at(source);
    return TakeOver::take(*m_target, s.set, s.kind, lines.at(sourceRow));
}

void TfrmTakeOverPicker::act_QuoteExecute()
{
    if (byBill()) {
        if (m_target && m_target->isEditing()) {
            QList<int> rows;
            // Selected view rows are mapped to source rows because the grid's model may order its
            // rows differently from qryMain and m_bills.
            for (const QModelIndex& i : DBGridEh1->view()->selectionModel()->selectedRows())
                rows << DBGridEh1->gridModel()->sourceRow(i.row());
            // With no selection, the current row is taken. The rows are sorted so bills are taken
            // in query order.
            if (rows.isEmpty() && DBGridEh1->currentSourceRow() >= 0) rows << DBGridEh1->currentSourceRow();
            std::sort(rows.begin(), rows.end());
            for (int r : rows)
                if (r < m_bills.size()) TakeOver::take(*m_target, m_sources.first().set, kind(), m_bills.at(r), rows.size() > 1);
        }
        close();
        return;
    }
    const QString id = currentBillID();
    if (m_sources.size() > 1) {
        // Several sets: a bill with nothing open adds nothing and the picker still closes.
        if (!id.isEmpty() && m_target && m_target->isEditing()) TakeOver::takeBillAll(*m_target, m_sources, id);
        close();
        return;
    }
    // With one source, the picker stays open when there is no current bill or it has no lines to
    // take. Otherwise it closes, even when the target is not editing.
    if (id.isEmpty() || m_lines.first().isEmpty()) return;
    if (m_target && m_target->isEditing()) TakeOver::takeBill(*m_target, m_sources.first().set, kind(), id);
    close();
}
