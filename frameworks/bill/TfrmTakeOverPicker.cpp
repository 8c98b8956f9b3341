#include "frameworks/bill/TfrmTakeOverPicker.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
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
    if (!k.partnerNameColumn.isEmpty()) c << GridColumn(k.partnerNameColumn.section('.', -1), k.partnerCaption, 100);
    c << GridColumn("FUserName", "经手人", 70) << GridColumn("FAllMoney", "总金额", 80).right().fmt(fmt::money);
    if (k.level == TakeOverKind::Level::Bills) c << GridColumn("FOpenAmount", "未结金额", 80).right().fmt(fmt::money);
    c << GridColumn("FRemark", "备注", 120);
    return c;
}

QList<GridColumn> TfrmTakeOverPicker::defaultLineColumns()
{
    return {GridColumn("FGoodsCode", "商品编号", 80),  GridColumn("FGoodsName", "商品名称", 120),
            GridColumn("FSpec", "规格型号", 80),       GridColumn("FChColourName", "颜色", 65),
            GridColumn("FChUnitName", "单位", 50),     GridColumn("FAmount", "数量", 65).right(),
            GridColumn("FOpenAmount", "未结数量", 65).right(), GridColumn("FPrice", "单价", 65).right(),
            GridColumn("FDiscount", "折扣率％", 65).right(), GridColumn("FAllMoney", "金额", 65).right(),
            GridColumn("FStockName", "仓库", 80),      GridColumn("FRemark", "备注", 120)};
}

TfrmTakeOverPicker::TfrmTakeOverPicker(const TakeOverKind& kind, QWidget* owner) : QDialog(owner), m_kind(kind)
{
    setObjectName(m_kind.pickerKey);
    setWindowTitle(m_kind.pickerCaption);
    resize(680, 460);
    setFont(QFont(QStringLiteral("宋体"), 9));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    act_Quote = ToolBar1->addAction(ToolbarImage(18), QStringLiteral("选中"));
    act_Quote->setObjectName(QStringLiteral("act_Quote"));
    act_Close = ToolBar1->addAction(ToolbarImage(5), QStringLiteral("关闭"));
    act_Close->setObjectName(QStringLiteral("act_Close"));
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
    qryList = new RowSet(this);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setWindowKey(m_kind.pickerKey);
    DBGridEh1->setSourceModel(qryMain);
    DBGridEh1->setFooterVisible(false);
    DBGridEh2 = new DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setWindowKey(m_kind.pickerKey + QStringLiteral("1"));
    DBGridEh2->setSourceModel(qryList);
    DBGridEh2->setFooterVisible(false);
    setColumns(defaultBillColumns(m_kind), defaultLineColumns());

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGridEh1);
    if (byBill()) {
        DBGridEh1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        DBGridEh2->hide();
    } else {
        auto* pages = new QTabWidget(this);
        pages->addTab(DBGridEh2, QStringLiteral("明细信息"));
        splitter->addWidget(pages);
        splitter->setSizes({200, 200});
    }

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ToolBar1);
    lay->addWidget(top);
    lay->addWidget(splitter, 1);

    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this, &TfrmTakeOverPicker::showLines);
    connect(qryMain, &QAbstractItemModel::modelReset, this, &TfrmTakeOverPicker::showLines);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) {
        ActionGuard::run([&] {
            if (byBill()) {
                if (m_target && m_target->isEditing() && row >= 0 && row < m_bills.size()) TakeOver::take(*m_target, m_set, m_kind, m_bills.at(row));
                close();
            } else {
                act_QuoteExecute();
            }
        });
    });
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, [this](int row) { ActionGuard::run([&] { takeLine(row); }); });
}

void TfrmTakeOverPicker::setColumns(const QList<GridColumn>& bills, const QList<GridColumn>& lines)
{
    DBGridEh1->setColumns(bills);
    DBGridEh2->setColumns(lines);
}

void TfrmTakeOverPicker::setTarget(BillSession* bill, int set)
{
    m_target = bill;
    m_set = set;
}

void TfrmTakeOverPicker::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    LoadGridColumns(DM->CurUserID, m_kind.pickerKey, DBGridEh1);
    if (!byBill()) LoadGridColumns(DM->CurUserID, m_kind.pickerKey + QStringLiteral("1"), DBGridEh2);
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    // Open bills may be old: the bill-level picker looks back a year.
    FDate->setDate(byBill() ? today.addYears(-1) : TDM::MonthFirstDay(today));
    EDate->setDate(TDM::MonthLastDay(today));
    ActionGuard::run([this] { btnQueryClick(); });
}

void TfrmTakeOverPicker::done(int r)
{
    m_partner.clear();
    QDialog::done(r);
}

void TfrmTakeOverPicker::btnQueryClick()
{
    TakeOver::Filter f;
    f.partner = m_partner;
    f.from = FDate->date();
    f.to = EDate->date();
    f.billCode = TxtBillCode->text();
    m_bills = TakeOver::bills(m_kind, f);
    fill(qryMain, m_bills);
}

QString TfrmTakeOverPicker::currentBillID() const
{
    const int row = DBGridEh1->currentSourceRow();
    return row < 0 ? QString() : qryMain->value(row, QStringLiteral("FBillID")).toString();
}

void TfrmTakeOverPicker::showLines()
{
    if (byBill()) return;
    const QString id = currentBillID();
    m_lines = id.isEmpty() ? QList<QSqlRecord>() : TakeOver::lines(m_kind, id);
    fill(qryList, m_lines);
}

bool TfrmTakeOverPicker::takeLine(int sourceRow)
{
    if (!m_target || !m_target->isEditing() || sourceRow < 0 || sourceRow >= m_lines.size()) return false;
    return TakeOver::take(*m_target, m_set, m_kind, m_lines.at(sourceRow));
}

void TfrmTakeOverPicker::act_QuoteExecute()
{
    if (byBill()) {
        if (m_target && m_target->isEditing()) {
            QList<int> rows;
            for (const QModelIndex& i : DBGridEh1->view()->selectionModel()->selectedRows())
                rows << DBGridEh1->gridModel()->sourceRow(i.row());
            if (rows.isEmpty() && DBGridEh1->currentSourceRow() >= 0) rows << DBGridEh1->currentSourceRow();
            std::sort(rows.begin(), rows.end());
            for (int r : rows)
                if (r < m_bills.size()) TakeOver::take(*m_target, m_set, m_kind, m_bills.at(r), rows.size() > 1);
        }
        close();
        return;
    }
    const QString id = currentBillID();
    if (!m_sources.isEmpty()) {
        // Several sets: a bill with nothing open adds nothing and the picker still closes.
        if (!id.isEmpty() && m_target && m_target->isEditing()) TakeOver::takeBillAll(*m_target, m_sources, id);
        close();
        return;
    }
    if (id.isEmpty() || m_lines.isEmpty()) return;
    if (m_target && m_target->isEditing()) TakeOver::takeBill(*m_target, m_set, m_kind, id);
    close();
}
