/*
 * Sells counted services to a member in a modal window built around a BillSession of the
 * CountCardKinds::sale kind. The first page edits the new bill's lines through a LineGrid bound to
 * that session. The second page shows the member's earlier counted services that still have uses
 * left, from a query set up in setClientID. open checks the member, then builds the window and
 * calls setClientID before exec. save commits the grid, saves the session and passes the bill to
 * CounterReceipt::afterSave; reject cancels an unsaved bill.
 */
#include "members/TfrmClientTime.h"

#include "core/BillSession.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/CounterReceipt.h"
#include "frameworks/TfrmChargeMoney.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/grid/RowSet.h"
#include "members/CountCardKinds.h"
#include "members/CounterTemplates.h"
#include "members/MemberInfoBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The registration key is the same string as the object name set below.
QARVO_REGISTER_WINDOW(TfrmClientTime, "frmClientTime")

TfrmClientTime::TfrmClientTime(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmClientTime"));
    setWindowTitle(QStringLiteral("计次收费"));
    TfrmChargeMoney::useAsService();
    m_bill = new BillSession(CountCardKinds::sale(), this);
    member = new MemberInfoBox(MemberInfoBox::cardFields(), 3, this);

    pages = new QTabWidget(this);
    auto* add = new QWidget(pages);
    LineGridDef def;
    // Only the use count, the money and the remark can be typed into. The count and money columns
    // sum into the footer, which the code column labels.
    def.columns = {GridColumn("FGoodsCode", "商品编号", 100).code().footer("合计："),
                   GridColumn("FGoodsName", "商品名称", 150),
                   GridColumn("FChUnitName", "单位", 50),
                   GridColumn("FSpec", "规格型号", 90),
                   GridColumn("FChColourName", "颜色", 50),
                   GridColumn("FAmount", "使用次数", 70).right().fmt(fmt::quantity).sumFooter().editable(),
                   GridColumn("FAllMoney", "金额", 90).right().fmt(fmt::money).sumFooter().editable(),
                   GridColumn("FPriceFrom", "价格来源", 130),
                   GridColumn("FRemark", "备注", 140).editable()};
    def.frozenColumns = 0; // the cursor starts in the code column
    DBGridEh1 = new LineGrid(*m_bill, 0, def, add);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    RzButton1 = new QPushButton(QStringLiteral("删除"), add);
    btnSaveExit = new QPushButton(QStringLiteral("保存"), add);
    btnExit = new QPushButton(QStringLiteral("取消"), add);
    // None of these buttons becomes the default, so Enter does not delete a line or save the bill.
    for (QPushButton* b : {RzButton1, btnSaveExit, btnExit}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzButton1);
    buttons->addWidget(btnSaveExit);
    buttons->addWidget(btnExit);
    auto* addLayout = new QVBoxLayout(add);
    addLayout->addWidget(DBGridEh1);
    addLayout->addLayout(buttons);
    pages->addTab(add, QStringLiteral("添加计次信息"));

    qryUse = new RowSet(this);
    DBGridEh2 = new DataGrid(pages);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setWindowKey(QStringLiteral("frmClientTime2"));
    DBGridEh2->setColumns({GridColumn("FBillDate", "开单日期", 80), GridColumn("FUserName", "操作员", 60),
                           GridColumn("FGoodsCode", "商品编号", 90), GridColumn("FGoodsName", "商品名称", 130),
                           GridColumn("FSpec", "规格型号", 80), GridColumn("FChColourName", "颜色", 50),
                           GridColumn("FChUnitName", "单位", 50), GridColumn("FAmount", "次数", 50).right().fmt(fmt::quantity),
                           GridColumn("FAllMoney", "金额", 80).right().fmt(fmt::money),
                           GridColumn("FUseAmount", "已使用次数", 70).right().fmt(fmt::quantity),
                           GridColumn("FUnAmount", "剩余次数", 60).right().fmt(fmt::quantity),
                           GridColumn("FRemark", "备注", 120)});
    DBGridEh2->setSourceModel(qryUse);
    pages->addTab(DBGridEh2, QStringLiteral("已存在计次信息"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(member);
    main->addWidget(pages, 1);
    resize(800, 520);

    // Deletes the grid's current line, taken as a row of the session's lines rather than of the
    // view.
    connect(RzButton1, &QPushButton::clicked, this, ActionGuard::slot([this] {
        m_bill->deleteLine(DBGridEh1->currentSourceRow());
    }));
    connect(btnSaveExit, &QPushButton::clicked, this, ActionGuard::slot([this] { save(); }));
    // Ctrl+S saves from the grid: the cashier's hands stay on the keyboard.
    btnSaveExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    btnSaveExit->setToolTip(QStringLiteral("Ctrl+S"));
    // F7: the goods selector on the current line, as in the bill windows.
    auto* pick = new QAction(this);
    pick->setShortcut(Qt::Key_F7);
    // With window context, F7 works from any widget in this window, not only from the grid.
    pick->setShortcutContext(Qt::WindowShortcut);
    connect(pick, &QAction::triggered, this, ActionGuard::slot([this] { DBGridEh1->pickGoods(); }));
    addAction(pick);
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmClientTime::setClientID(const QString& clientID)
{
    member->load(clientID);
    // Lists each earlier counted-service line of this member, with uses left computed with nulls
    // as 0. A line bought 10 times with no uses recorded gives 10 and is shown; one bought 5 times
    // with 5 used gives 0 and is left out. The oldest bill comes first.
    qryUse->setSql(QStringLiteral(
                       "select A.FBillID,A.FListID,B.FBillDate,B.FMakeTime,B.FUserName,C.FGoodsCode,C.FGoodsName,C.FSpec,"
                       "D.FChColourName,E.FChUnitName,A.FAmount,A.FAllMoney,A.FUseAmount,"
                       "coalesce(A.FAmount,0)-coalesce(A.FUseAmount,0) FUnAmount,A.FRemark from S_TimeList A"
                       " left join S_TimeMain B on A.FBillID=B.FBillID"
                       " left join Bs_GoodsInfo C on A.FGoodsID=C.FGoodsID"
                       " left join Bs_Colour D on A.FColourID=D.FColourID"
                       " left join Bs_Unit E on A.FUnitID=E.FUnitID"
                       " where coalesce(A.FAmount,0)-coalesce(A.FUseAmount,0)>0 and B.FClientID=?"
                       " order by B.FBillDate,B.FMakeTime"),
                   {clientID});
    qryUse->open();
    // A sale already being edited is kept, so calling this again does not throw away typed lines.
    if (!m_bill->isEditing()) CountCardKinds::startSale(*m_bill, clientID);
    DBGridEh1->setCurrentSourceRow(0);
    DBGridEh1->setFocus();
}

void TfrmClientTime::open(const QString& clientID, QWidget* owner)
{
    // A non-empty reason means no sale: the cashier sees it and no window opens.
    const QString why = CountCardKinds::saleRefusal(clientID);
    if (!why.isEmpty()) {
        Prompt::hint(why);
        return;
    }
    TfrmClientTime w(owner);
    w.setClientID(clientID);
    w.exec();
}

void TfrmClientTime::save()
{
    // Writes a cell still open in an editor into the session, so the value being typed is saved
    // too.
    DBGridEh1->commitOpenEditor();
    // A failed save leaves the window open with its lines.
    if (!m_bill->save()) return;
    const QString id = m_bill->billID();
    accept();
    // The receipt step gets the parent window as owner, because this dialog has already been
    // accepted.
    CounterReceipt::afterSave(objectName(), CounterTemplates::kCountCardReceipt, CounterTemplates::countCardSale(id), parentWidget());
}

// The cashier types into the lines as soon as the window is up.
void TfrmClientTime::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    DBGridEh1->setFocus();
}

void TfrmClientTime::reject()
{
    // Escape, the 取消 button and closing the window all come here; cancelling drops the unsaved
    // bill from the session.
    if (m_bill->isEditing()) m_bill->cancel();
    QDialog::reject();
}
