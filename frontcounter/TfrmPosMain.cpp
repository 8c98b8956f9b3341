/*
 * Runs the front desk: the cashier reads a card or picks a member, sees the member's details and
 * last visits, and starts one of four jobs on that member. The member key in m_clientID is the
 * state everything shares. findMember, the member selector (through takeMember) and the tool
 * buttons all end in loadMember, which sets the key only when the panel loads, then fills the
 * remark box and the visits and shows the first visit's lines. Each job passes mayStart first; a
 * sale or a counted use opens its own dialog and then clears the member, while the two top-up jobs
 * reload it.
 */
#include "frontcounter/TfrmPosMain.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/BillLineTargets.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/GridColumn.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/CounterReceipt.h"
#include "frontcounter/PosReceipt.h"
#include "frontcounter/TfrmPosSellMain.h"
#include "frontcounter/TfrmPosSet.h"
#include "masterdata/selection/TSelectDialog.h"
#include "members/CountCardKinds.h"
#include "members/MemberInfoBox.h"
#include "members/MemberRules.h"
#include "members/TfrmClientMoney.h"
#include "members/TfrmClientPass.h"
#include "members/TfrmClientTime.h"
#include "members/TfrmSellTime.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmPosMain, "frmPosMain")

namespace {
// The member panel's captions, the header fields they show and the display format of each; a field
// with no format is shown as it comes.
QList<MemberInfoBox::Field> panelFields()
{
    return {{"会员卡号：", "FClientCode", {}},     {"车主姓名：", "FClientName", {}},   {"会员等级：", "FTypeName", {}},
            {"会员积分：", "FAllMark", fmt::count}, {"卡内余额：", "FCardMoney", fmt::money}, {"累计消费：", "FSellMoney", fmt::money},
            {"消费次数：", "FSellTime", fmt::count}, {"加入时间：", "FAddDate", {}},       {"单位职业：", "FWork", {}},
            {"固定电话：", "FPhone", {}},           {"移动电话：", "FMobile", {}},       {"车牌号码：", "FCarNum", {}},
            {"车辆品牌：", "FCarBrand", {}},        {"行驶里程：", "FRunNum", {}},       {"联系地址：", "FAddress", {}},
            {"发动机号码：", "FEngineNum", {}}};
}

// The ten newest visits: sales and uses of counted services, each part already cut to its ten newest.
const QString kVisits = QStringLiteral(
    "select * from ("
    "select * from (select '会员消费' FType,FBillID,FBillCode,FBillDate,FMakeTime,FDiscount,FAllMoney,"
    "CAST(NULL AS DOUBLE PRECISION) FAllAmount,FRemark from S_PosMain where FClientID=?"
    " order by FBillDate desc,FMakeTime desc limit 10) P"
    " union all "
    "select * from (select '计次消费' FType,FBillID,FBillCode,FBillDate,FMakeTime,CAST(NULL AS DOUBLE PRECISION) FDiscount,"
    "CAST(NULL AS DOUBLE PRECISION) FAllMoney,FAllAmount,FRemark from S_SellTimeMain where FClientID=?"
    " order by FBillDate desc,FMakeTime desc limit 10) T"
    ") A order by A.FBillDate desc,A.FMakeTime desc limit 10");

// Auto-default is switched off so that none of these buttons becomes the default button that Enter
// would press.
QPushButton* jobButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setMinimumSize(120, 34);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfrmPosMain::TfrmPosMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPosMain"));
    setWindowTitle(QStringLiteral("前台销售"));
    resize(1024, 700);
    // Registers this window among the selection callers for as long as it lives (the destructor
    // removes it); search hands callerKey() to the member selector and the chosen member comes
    // back through takeMember.
    SelectionCallers::add(this);

    // Picture buttons: member list, member levels, current stock, sales bill query, exit.
    auto* bar = addToolBar(QStringLiteral("tools"));
    bar->setMovable(false);
    bar->setIconSize({32, 32});
    struct Tool { QStyle::StandardPixmap icon; QString tip, module, window; };
    const QList<Tool> tools = {{QStyle::SP_FileDialogContentsView, "会员信息", "Base002", "TfrmClientInfo"},
                               {QStyle::SP_FileDialogDetailedView, "会员等级", "Base003", "TfrmClientType"},
                               {QStyle::SP_DriveHDIcon, "现有库存", "Stock006", "TfrmStock"},
                               {QStyle::SP_FileDialogInfoView, "销售单据查询", "Sell005", "TfrmSellBillSearch"}};
    // Each picture button opens a registered window by name, behind the module's entry right.
    for (const Tool& t : tools) {
        QAction* a = bar->addAction(style()->standardIcon(t.icon), QString());
        a->setToolTip(t.tip);
        connect(a, &QAction::triggered, this, ActionGuard::slot([this, t] {
            // A true answer from CheckEnterRight means the entry is refused, and nothing opens.
            if (DM->CheckEnterRight(t.module, true)) return;
            if (!ModalWindow::open(t.window, this)) Prompt::info(QStringLiteral("该功能不可用！"));
            // The member on show is reloaded after the window closes, so changes made there, such
            // as a member's data or level, appear in the panel.
            if (!m_clientID.isEmpty()) loadMember(m_clientID);
        }));
    }
    // This workstation's receipts: printed, previewed or not at all.
    QAction* settings = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("前台设置"));
    settings->setToolTip(QStringLiteral("前台设置"));
    // When the settings dialog is accepted, the status-bar combo follows the mode it saved;
    // setting the index fires the combo's handler, which writes the same mode back.
    connect(settings, &QAction::triggered, this, ActionGuard::slot([this] {
        TfrmPosSet set(this);
        if (set.exec() == QDialog::Accepted) cbReceipt->setCurrentIndex(int(CounterReceipt::mode()));
    }));
    QAction* exit = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QString());
    exit->setToolTip(QStringLiteral("退出"));
    // Exit is not run through ActionGuard and needs the cashier's confirmation before the window
    // closes.
    connect(exit, &QAction::triggered, this, [this] {
        if (Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("是否退出前台销售！"))) close();
    });

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* entry = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("输入会员卡号(F1)："), central);
    QFont big = label->font();
    big.setPointSize(big.pointSize() + 4);
    label->setFont(big);
    TxtClientCode = new QLineEdit(central);
    TxtClientCode->setObjectName(QStringLiteral("TxtClientCode"));
    TxtClientCode->setFont(big);
    TxtClientCode->setMaximumWidth(260);
    SpeedButton1 = new QToolButton(central);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    btnSearch = jobButton(QStringLiteral("查询(F2)"), central);
    btnClear = jobButton(QStringLiteral("清除(F3)"), central);
    entry->addWidget(label);
    entry->addWidget(TxtClientCode);
    entry->addWidget(SpeedButton1);
    entry->addWidget(btnSearch);
    entry->addWidget(btnClear);
    entry->addStretch();

    panel = new MemberInfoBox(panelFields(), 4, central);
    panel->setObjectName(QStringLiteral("panel"));

    pages = new QTabWidget(central);
    auto* visits = new QWidget(pages);
    btnSell = jobButton(QStringLiteral("添加消费(F9)"), visits);
    btnSelltime = jobButton(QStringLiteral("计次消费(F10)"), visits);
    btnMoney = jobButton(QStringLiteral("会员续费(F11)"), visits);
    btnTimeMoney = jobButton(QStringLiteral("计次收费(F12)"), visits);
    auto* jobs = new QHBoxLayout;
    for (QPushButton* b : {btnSell, btnSelltime, btnMoney, btnTimeMoney}) jobs->addWidget(b);
    jobs->addStretch();

    qryMain = new RowSet(this);
    qryList = new RowSet(this);
    DBGridEh1 = new DataGrid(visits);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setWindowKey(QStringLiteral("frmPosMain"));
    // A sale visit has no FAllAmount and a counted use has no FAllMoney, so the money footer sums
    // sales only and the count footer sums counted uses only.
    DBGridEh1->setColumns({GridColumn("FBillDate", "消费日期", 90).footer("合计"), GridColumn("FBillCode", "单号", 130),
                           GridColumn("FType", "类型", 70),
                           GridColumn("FAllMoney", "消费金额", 90).right().fmt(fmt::money).sumFooter(),
                           GridColumn("FAllAmount", "消费次数", 70).right().fmt(fmt::quantity).sumFooter(),
                           GridColumn("FRemark", "备注", 160)});
    DBGridEh1->setSourceModel(qryMain);
    DBGridEh2 = new DataGrid(visits);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setWindowKey(QStringLiteral("frmPosMain1"));
    DBGridEh2->setColumns({GridColumn("FGoodsCode", "商品编号", 100).footer("合计"),
                           GridColumn("FGoodsName", "商品名称", 150).countFooter(), GridColumn("FSpec", "规格型号", 90),
                           GridColumn("FChColourName", "颜色", 50), GridColumn("FChUnitName", "单位", 50),
                           GridColumn("FAmount", "数量", 60).right().fmt(fmt::quantity).sumFooter(),
                           GridColumn("FPrice", "单价", 70).right().fmt("0.00"),
                           GridColumn("FDiscount", "折扣率％", 60).right().fmt("0.##"),
                           GridColumn("FAllMoney", "金额", 80).right().fmt("#,0.00").sumFooter(),
                           GridColumn("FRemark", "备注", 120)});
    DBGridEh2->setSourceModel(qryList);
    auto* split = new QSplitter(Qt::Vertical, visits);
    auto* g1 = new QWidget(split);
    auto* g1l = new QVBoxLayout(g1);
    g1l->setContentsMargins(0, 0, 0, 0);
    g1l->addWidget(new QLabel(QStringLiteral("会员消费列表"), g1));
    g1l->addWidget(DBGridEh1);
    auto* g2 = new QWidget(split);
    auto* g2l = new QVBoxLayout(g2);
    g2l->setContentsMargins(0, 0, 0, 0);
    g2l->addWidget(new QLabel(QStringLiteral("会员消费商品列表"), g2));
    g2l->addWidget(DBGridEh2);
    auto* vl = new QVBoxLayout(visits);
    vl->addLayout(jobs);
    vl->addWidget(split, 1);
    pages->addTab(visits, QStringLiteral("会员消费"));

    auto* remark = new QWidget(pages);
    TxtRemark = new QPlainTextEdit(remark);
    TxtRemark->setObjectName(QStringLiteral("TxtRemark"));
    btnSave = jobButton(QStringLiteral("保存"), remark);
    auto* rl = new QVBoxLayout(remark);
    rl->addWidget(TxtRemark, 1);
    auto* rb = new QHBoxLayout;
    rb->addStretch();
    rb->addWidget(btnSave);
    rl->addLayout(rb);
    pages->addTab(remark, QStringLiteral("备注"));

    auto* main = new QVBoxLayout(central);
    main->addLayout(entry);
    main->addWidget(panel);
    main->addWidget(pages, 1);

    cbReceipt = new QComboBox(this);
    cbReceipt->setObjectName(QStringLiteral("cbReceipt"));
    cbReceipt->addItems(CounterReceipt::modeCaptions());
    cbReceipt->setCurrentIndex(int(CounterReceipt::mode()));
    // The combo index is taken as the CounterReceipt mode itself, so the captions from
    // modeCaptions must stay in the order of the Mode values.
    connect(cbReceipt, &QComboBox::currentIndexChanged, this, [](int i) { CounterReceipt::setMode(CounterReceipt::Mode(i)); });
    statusBar()->addPermanentWidget(cbReceipt);
    statusBar()->showMessage(QStringLiteral("操作员：") + DM->CurUserName);

    // Enter on a blank card box does nothing; otherwise the untrimmed text is looked up.
    connect(TxtClientCode, &QLineEdit::returnPressed, this, ActionGuard::slot([this] {
        if (!TxtClientCode->text().trimmed().isEmpty()) findMember(TxtClientCode->text());
    }));
    // 查询 opens the selector with the typed text as its query, while the … button opens it with an
    // empty query.
    connect(btnSearch, &QPushButton::clicked, this, ActionGuard::slot([this] { search(TxtClientCode->text().trimmed()); }));
    connect(SpeedButton1, &QToolButton::clicked, this, ActionGuard::slot([this] { search({}); }));
    connect(btnClear, &QPushButton::clicked, this, [this] { clearMember(); });
    connect(btnSell, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmPosMain::btnSellClick));
    connect(btnSelltime, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmPosMain::btnSelltimeClick));
    connect(btnMoney, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmPosMain::btnMoneyClick));
    connect(btnTimeMoney, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmPosMain::btnTimeMoneyClick));
    connect(btnSave, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmPosMain::btnSaveClick));
    // Moving through the visits loads the lines of the visit under the cursor; a negative row,
    // meaning no current row, leaves the shown lines as they are.
    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        if (row >= 0) ActionGuard::run([this, row] { openVisit(row); });
    });

    // Each function key becomes a window-wide action, so the keys also work while focus is in a
    // grid or in the remark box.
    auto key = [this](QKeySequence k, std::function<void()> f) {
        auto* a = new QAction(this);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, ActionGuard::slot(f));
        addAction(a);
    };
    key(Qt::Key_F1, [this] { focusCard(); });
    key(Qt::Key_F2, [this] { btnSearch->click(); });
    key(Qt::Key_F3, [this] { clearMember(); });
    key(Qt::Key_F9, [this] { btnSellClick(); });
    key(Qt::Key_F10, [this] { btnSelltimeClick(); });
    key(Qt::Key_F11, [this] { btnMoneyClick(); });
    key(Qt::Key_F12, [this] { btnTimeMoneyClick(); });
    TxtClientCode->setFocus();
}

TfrmPosMain::~TfrmPosMain() { SelectionCallers::remove(this); }

void TfrmPosMain::focusCard()
{
    TxtClientCode->setFocus();
    TxtClientCode->selectAll();
}

// Looks the typed text up through Members::findAtCounter and loads the single match; the card box
// is cleared only on that path.
bool TfrmPosMain::findMember(const QString& cardNumber)
{
    const QStringList found = Members::findAtCounter(cardNumber);
    // With several matches the result is whether any member is loaded once the selector closes,
    // which may still be the member shown before.
    if (found.size() > 1) {
        // One plate or name for several members: the cashier picks the one at the desk.
        search(cardNumber.trimmed());
        return !m_clientID.isEmpty();
    }
    if (found.isEmpty()) {
        focusCard();
        Prompt::hint(QStringLiteral("会员不存在，请重新查询！"));
        return false;
    }
    loadMember(found.first());
    TxtClientCode->clear();
    return true;
}

// A member whose panel fails to load clears the whole window, including any member shown before.
void TfrmPosMain::loadMember(const QString& clientID)
{
    if (!panel->load(clientID)) {
        clearMember();
        return;
    }
    m_clientID = clientID;
    TxtRemark->setPlainText(panel->member().value(QStringLiteral("FRemark")).toString());
    // The visits query has one placeholder in each half of its union, so the key is bound twice.
    qryMain->setSql(kVisits, {clientID, clientID});
    qryMain->open();
    if (!qryMain->isEmpty()) DBGridEh1->setCurrentSourceRow(0);
    // openVisit is also called directly, so the lines follow the first visit, or close when there
    // are none, whatever the grid signals.
    openVisit(qryMain->isEmpty() ? -1 : 0);
}

// Shows the lines of visit row: sale lines come from S_PosList, counted-use lines from
// S_SellTimeList, and a row out of range closes the lines.
void TfrmPosMain::openVisit(int row)
{
    if (row < 0 || row >= qryMain->rowCount()) {
        qryList->close();
        return;
    }
    // The type is the literal written by the visits query, so the two texts must stay the same.
    const bool sale = qryMain->value(row, QStringLiteral("FType")).toString() == QStringLiteral("会员消费");
    // Counted-use lines get null price, discount and money, so both inner queries yield the same
    // columns for the outer join and for the second grid's columns.
    const QString lines = sale ? QStringLiteral("select FListID,FGoodsID,FColourID,FUnitID,FAmount,FPrice,FDiscount,FAllMoney,FRemark"
                                                " from S_PosList where FBillID=?")
                               : QStringLiteral("select FListID,FGoodsID,FColourID,FUnitID,FAmount,"
                                                "CAST(NULL AS DOUBLE PRECISION) FPrice,CAST(NULL AS DOUBLE PRECISION) FDiscount,"
                                                "CAST(NULL AS DOUBLE PRECISION) FAllMoney,FRemark from S_SellTimeList where FBillID=?");
    // %1 is one of the two fixed inner queries; the bill key itself is bound as a parameter and
    // the result is ordered by FListID.
    qryList->setSql(QStringLiteral("select A.*,B.FGoodsCode,B.FGoodsName,B.FSpec,C.FChColourName,D.FChUnitName from (%1) A"
                                   " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID"
                                   " left join Bs_Colour C on A.FColourID=C.FColourID"
                                   " left join Bs_Unit D on A.FUnitID=D.FUnitID order by A.FListID")
                        .arg(lines),
                    {qryMain->value(row, QStringLiteral("FBillID"))});
    qryList->open();
}

// Forgets the member, empties the panel, visits, lines, remark and card box, and returns focus to
// the card box for the next customer.
void TfrmPosMain::clearMember()
{
    m_clientID.clear();
    panel->clear();
    qryMain->close();
    qryList->close();
    TxtRemark->clear();
    TxtClientCode->clear();
    TxtClientCode->setFocus();
}

// Opens the member selector modally; the setup callback gives it this window's caller key and
// prefills its query text, and an empty text starts an open search.
void TfrmPosMain::search(const QString& text)
{
    ModalWindow::open(QStringLiteral("TfrmSelClient"), this, [&](QWidget* w) {
        if (auto* s = dynamic_cast<ServesCaller*>(w)) s->setCallerKey(callerKey());
        if (auto* d = qobject_cast<TSelectDialog*>(w)) d->cxQuery->setText(text);
    });
}

// Only FClientID of the chosen record is used; everything shown is read again by loadMember.
void TfrmPosMain::takeMember(const QSqlRecord& member)
{
    loadMember(member.value(QStringLiteral("FClientID")).toString());
    TxtClientCode->clear();
}

// The right is checked before the member, so a refused job never asks for a card; a true answer
// from CheckRight means the job is refused.
bool TfrmPosMain::mayStart(const QString& job)
{
    if (DM->CheckRight(QStringLiteral("Sell001"), job, true)) return false;
    if (m_clientID.isEmpty()) {
        focusCard();
        Prompt::hint(QStringLiteral("请输入会员卡号！"));
        return false;
    }
    return true;
}

void TfrmPosMain::btnSellClick()
{
    if (!mayStart(QStringLiteral("添加消费"))) return;
    // A member with a password must confirm it before the sale dialog opens; a failed or cancelled
    // confirmation ends the job.
    if (Members::hasPassword(m_clientID) && !TfrmClientPass::confirm(m_clientID, this)) return;
    {
        // The dialog lives only inside this block, so it is gone before the member is cleared.
        TfrmPosSellMain w(this);
        // When the sale cannot start for this member, the job ends with the member still shown.
        if (!w.setClientID(m_clientID)) return;
        w.exec();
    }
    // Whether the sale was saved or cancelled, the window clears for the next card.
    clearMember();
}

void TfrmPosMain::btnSelltimeClick()
{
    if (!mayStart(QStringLiteral("计次消费"))) return;
    // A member with no open counted-service lines is stopped before any other check.
    if (CountCardKinds::openLines(m_clientID) == 0) {
        Prompt::hint(QStringLiteral("该会员的计次消费已用完！"));
        return;
    }
    // useRefusal gives the reason the member may not use counted services now; an empty text lets
    // the job go on.
    const QString why = CountCardKinds::useRefusal(m_clientID);
    if (!why.isEmpty()) {
        Prompt::hint(why);
        return;
    }
    if (Members::hasPassword(m_clientID) && !TfrmClientPass::confirm(m_clientID, this)) return;
    {
        TfrmSellTime w(this);
        if (!w.setClientID(m_clientID)) return;
        w.exec();
    }
    clearMember();
}

void TfrmPosMain::btnMoneyClick()
{
    if (!mayStart(QStringLiteral("会员续费"))) return;
    // The member is reloaded only when the top-up window reports true, so a cancelled top-up
    // leaves the panel untouched.
    if (TfrmClientMoney::open(m_clientID, this)) loadMember(m_clientID);
}

void TfrmPosMain::btnTimeMoneyClick()
{
    if (!mayStart(QStringLiteral("计次收费"))) return;
    // The member is reloaded however the counted-service sale window closes.
    TfrmClientTime::open(m_clientID, this);
    loadMember(m_clientID);
}

void TfrmPosMain::btnSaveClick()
{
    if (m_clientID.isEmpty()) return;
    // Saving the remark needs the member-info module's 修改 right; a true answer from CheckRight
    // stops here.
    if (DM->CheckRight(QStringLiteral("Base002"), QStringLiteral("修改"), true)) return;
    Database& db = DM->AdoConn();
    const int n = db.exec(QStringLiteral("update Bs_ClientInfo set FRemark=? where FClientID=?"),
                          {TxtRemark->toPlainText(), m_clientID})
                      .numRowsAffected();
    // Exactly one changed row means the remark was stored; zero rows means no member with this key
    // remains.
    if (n == 1) Prompt::hint(QStringLiteral("保存成功！"));
    else Prompt::hint(QStringLiteral("保存失败，该会员已不存在！"), Prompt::Warning);
}
