#include "purchasing/TfrmSelBuy.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ToolbarImages.h"
#include "purchasing/ReturnTakeOver.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSelBuy, "frmSelBuy")

namespace {
const QString kBills = QStringLiteral("select A.*,B.FProviderName from B_BuyMain A\n"
                                      "left join Bs_ProviderInfo B on A.FProviderID=B.FProviderID\n"
                                      "where 1=1");
}

TfrmSelBuy::TfrmSelBuy(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSelBuy"));
    setWindowTitle(QStringLiteral("选择采购进货单"));
    resize(562, 422);
    setFont(QFont(QStringLiteral("宋体"), 9));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    act_Quote = ToolBar1->addAction(ToolbarImage(18), QStringLiteral("选中"));
    act_Quote->setObjectName(QStringLiteral("act_Quote"));
    act_Close = ToolBar1->addAction(ToolbarImage(5), QStringLiteral("关闭"));
    act_Close->setObjectName(QStringLiteral("act_Close"));
    connect(act_Quote, &QAction::triggered, this, &TfrmSelBuy::act_QuoteExecute);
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
    connect(btnQuery, &QPushButton::clicked, this, &TfrmSelBuy::btnQueryClick);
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
    DBGridEh1->setWindowKey(QStringLiteral("frmSelBuy"));
    DBGridEh1->setColumns({GridColumn("FBillCode", "单号", 80), GridColumn("FBillDate", "收货日期", 80),
                           GridColumn("FProviderName", "供应商", 80), GridColumn("FUserName", "经手人", 80),
                           GridColumn("FAllMoney", "总金额", 80).right(), GridColumn("FRemark", "备注", 120)});
    DBGridEh1->setSourceModel(qryMain);
    DBGridEh1->setFooterVisible(false);
    DBGridEh2 = new DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setWindowKey(QStringLiteral("frmSelBuy1"));
    DBGridEh2->setColumns({GridColumn("FGoodsCode", "商品编号", 80), GridColumn("FGoodsName", "商品名称", 80),
                           GridColumn("FSpec", "规格型号", 80), GridColumn("FChColourName", "颜色", 65),
                           GridColumn("FChUnitName", "单位", 50), GridColumn("FAmount", "数量", 65).right(),
                           GridColumn("FPrice", "单价", 65).right(), GridColumn("FDiscount", "折扣率％", 65).right(),
                           GridColumn("FAllMoney", "金额", 65).right(), GridColumn("FStockName", "进货仓库", 80),
                           GridColumn("FRemark", "备注", 120)});
    DBGridEh2->setSourceModel(qryList);
    DBGridEh2->setFooterVisible(false);

    auto* pages = new QTabWidget(this);
    pages->addTab(DBGridEh2, QStringLiteral("明细信息"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGridEh1);
    splitter->addWidget(pages);
    splitter->setSizes({200, 170});

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ToolBar1);
    lay->addWidget(top);
    lay->addWidget(splitter, 1);

    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this, &TfrmSelBuy::showLines);
    connect(qryMain, &QAbstractItemModel::modelReset, this, &TfrmSelBuy::showLines);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { act_QuoteExecute(); });
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, [this](int row) { takeLine(row); });
}

void TfrmSelBuy::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    LoadGridColumns(DM->CurUserID, QStringLiteral("frmSelBuy"), DBGridEh1);
    LoadGridColumns(DM->CurUserID, QStringLiteral("frmSelBuy1"), DBGridEh2);
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    FDate->setDate(TDM::MonthFirstDay(today));
    EDate->setDate(TDM::MonthLastDay(today));
    btnQueryClick();
}

void TfrmSelBuy::done(int r)
{
    m_providerID.clear();
    QDialog::done(r);
}

void TfrmSelBuy::btnQueryClick()
{
    QString sql = kBills;
    Params params;
    if (!m_providerID.isEmpty()) {
        sql += QStringLiteral(" and A.FProviderID=?");
        params << m_providerID;
    }
    const QString code = TxtBillCode->text().trimmed();
    if (!code.isEmpty()) {
        sql += QStringLiteral(" and A.FBillCode like ?");
        params << QStringLiteral("%") + code + QStringLiteral("%");
    }
    sql += QStringLiteral(" and A.FBillDate>=? and A.FBillDate<=? order by A.FBillDate,A.FBillCode");
    params << FDate->date().toString(Qt::ISODate) << EDate->date().toString(Qt::ISODate);
    qryMain->setSql(sql, params);
    qryMain->open();
}

QString TfrmSelBuy::currentBillID() const
{
    const int row = DBGridEh1->currentSourceRow();
    return row < 0 ? QString() : qryMain->value(row, QStringLiteral("FBillID")).toString();
}

void TfrmSelBuy::showLines()
{
    const QString id = currentBillID();
    m_lines = id.isEmpty() ? QList<QSqlRecord>() : ReturnTakeOver::purchaseLines(id);
    QStringList fields;
    if (!m_lines.isEmpty())
        for (int i = 0; i < m_lines.first().count(); ++i) fields << m_lines.first().fieldName(i);
    QList<QVariantList> rows;
    for (const QSqlRecord& r : std::as_const(m_lines)) {
        QVariantList row;
        for (int i = 0; i < r.count(); ++i) row << r.value(i);
        rows << row;
    }
    qryList->setRows(fields, rows);
}

bool TfrmSelBuy::takeLine(int sourceRow)
{
    if (!m_target || !m_target->isEditing() || sourceRow < 0 || sourceRow >= m_lines.size()) return false;
    return ReturnTakeOver::takeLine(*m_target, m_lines.at(sourceRow));
}

void TfrmSelBuy::act_QuoteExecute()
{
    const QString id = currentBillID();
    if (id.isEmpty() || m_lines.isEmpty()) return;
    if (m_target && m_target->isEditing()) ReturnTakeOver::takeBill(*m_target, id);
    close();
}
