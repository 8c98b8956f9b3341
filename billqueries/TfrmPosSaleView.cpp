/*
 * A read-only dialog for one counter sale. The constructor loads the bill header from S_PosMain
 * with its member, warehouse and account names, and lays out thirteen caption and value label
 * pairs three to a row. It then opens the caller's line statement, bound to the same bill ID, into
 * a grid. shown() reads a value back by its caption, because each value label is named after its
 * caption.
 */
#include "billqueries/TfrmPosSaleView.h"

#include "core/DataModule.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/RowSet.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPosSaleView::TfrmPosSaleView(const QString& billID, const QString& linesSql, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPosSaleView"));
    setWindowTitle(QStringLiteral("前台销售"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(760, 480);
    // An unknown bill gives an empty list. head.value(0) then returns an empty QSqlRecord, and
    // text and money return empty strings, so every field is blank.
    const QList<QSqlRecord> head = DM->OpenSQL(
        QStringLiteral("select A.FBillCode,A.FBillDate,A.FMakeTime,A.FUserName,A.FAllMoney,A.FCardMoney,A.FCashMoney,"
                       "A.FZeroMoney,A.FPayMoney,A.FRemark,B.FClientCode,B.FClientName,B.FCarNum,C.FStockName,D.FBankName"
                       " from S_PosMain A left join Bs_ClientInfo B on A.FClientID=B.FClientID"
                       " left join Bs_StockInfo C on A.FStockID=C.FStockID"
                       " left join Bs_BankInfo D on A.FBankID=D.FBankID where A.FBillID=?"),
        {billID});
    const QSqlRecord r = head.value(0);
    auto text = [&](const char* field) { return r.isEmpty() ? QString() : r.value(QLatin1String(field)).toString(); };
    auto money = [&](const char* field) {
        return r.isEmpty() ? QString() : DisplayFormat::apply(fmt::money, r.value(QLatin1String(field)).toDouble());
    };
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("单    号："), text("FBillCode")},   {QStringLiteral("开单日期："), text("FBillDate")},
        {QStringLiteral("经 手 人："), text("FUserName")},   {QStringLiteral("会员卡号："), text("FClientCode")},
        {QStringLiteral("车主姓名："), text("FClientName")}, {QStringLiteral("车牌号码："), text("FCarNum")},
        {QStringLiteral("应收金额："), money("FAllMoney")},  {QStringLiteral("存储卡结帐："), money("FCardMoney")},
        {QStringLiteral("实    收："), money("FCashMoney")}, {QStringLiteral("找    零："), money("FZeroMoney")},
        {QStringLiteral("帐    户："), text("FBankName")},   {QStringLiteral("仓    库："), text("FStockName")},
        {QStringLiteral("备    注："), text("FRemark")}};
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Places three pairs per row: item i goes to row i/3, with its caption at column 2*(i%3) and
    // its value beside it. For example, i=7 lands on row 2, columns 2 and 3, and the thirteenth
    // item sits alone on row 4.
    for (int i = 0; i < fields.size(); ++i) {
        auto* label = new QLabel(fields.at(i).first, this);
        auto* value = new QLabel(fields.at(i).second, this);
        // shown() finds a value label by this object name, which is the caption with its padding
        // spaces.
        value->setObjectName(fields.at(i).first);
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(130);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, i / 3, 2 * (i % 3));
        grid->addWidget(value, i / 3, 2 * (i % 3) + 1);
    }
    lay->addLayout(grid);

    qryList = new RowSet(this);
    // billID is the only bound value, so linesSql takes a single ? placeholder, like the line
    // statements in BillQueries.
    qryList->setSql(linesSql, {billID});
    qryList->open();
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({GridColumn("FGoodsCode", "商品编号", 90).footer("合计"),
                           GridColumn("FGoodsName", "商品名称", 140).countFooter(),
                           GridColumn("FSpec", "规格型号", 70),
                           GridColumn("FChColourName", "颜色", 50),
                           GridColumn("FChUnitName", "单位", 45),
                           GridColumn("FAmount", "数量", 60).right().fmt(fmt::quantity).sumFooter(),
                           GridColumn("FPrice", "单价", 60).right().fmt(fmt::quantity),
                           GridColumn("FDiscount", "折扣率％", 60).right(),
                           GridColumn("FAllMoney", "金额", 80).right().fmt(fmt::money).sumFooter(),
                           GridColumn("FRemark", "备注", 150)});
    DBGridEh1->setSourceModel(qryList);
    // A stretch of 1 gives the grid the extra height when the dialog grows.
    lay->addWidget(DBGridEh1, 1);
    auto* buttons = new QDialogButtonBox(this);
    // The button has the reject role, so clicking it emits rejected, which closes the dialog
    // through reject.
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
}

QString TfrmPosSaleView::shown(const QString& label) const
{
    // findChild searches every descendant by object name, so label must match a caption exactly,
    // such as "单    号：" with its spaces. An unknown caption returns an empty string.
    const auto* value = findChild<QLabel*>(label);
    return value ? value->text() : QString();
}
