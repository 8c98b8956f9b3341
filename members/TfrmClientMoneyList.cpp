/*
 * A query window listing the top-ups of a date range, for every member or for one. The member is
 * held as three values kept together: m_clientID, the card number in the box and the name label;
 * setMember sets all three from a key, typing clears the key and the label, and resolveTyped turns
 * a typed card number into a key at query time. runQuery checks the dates, the period and the
 * member, then opens qryMain with a parameterised query. Printing builds its menu on demand, with
 * a title taken from printTitle.
 */
#include "members/TfrmClientMoneyList.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/SelectHelpers.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/PrintMenuHook.h"
#include "frameworks/list/DateBox.h"

#include <QAction>
#include <QCursor>
#include <QDateEdit>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QARVO_REGISTER_WINDOW(TfrmClientMoneyList, "frmClientMoneyList")

QueryWindowDef TfrmClientMoneyList::definition()
{
    QueryWindowDef d;
    d.windowKey = "frmClientMoneyList";
    d.caption = "会员充值查询";
    d.moduleCode = "Tj016";
    d.actions = {"act_Export", "act_Print"};
    d.columns = {GridColumn("FBillDate", "充值日期", 90).footer("合计"),
                 GridColumn("FClientCode", "会员卡号", 100).countFooter(),
                 GridColumn("FClientName", "会员姓名", 100),
                 GridColumn("FBankName", "收款帐户", 100),
                 GridColumn("FUserName", "经手人", 80),
                 GridColumn("FAllMoney", "充值金额", 100).right().fmt(fmt::money).sumFooter(),
                 GridColumn("FRemark", "备注", 160)};
    return d;
}

TfrmClientMoneyList::TfrmClientMoneyList(QWidget* owner) : TQueryWindow(definition(), owner)
{
    // The range starts as the first and last day of the server's current month.
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    FDate = new QDateEdit(TDM::MonthFirstDay(today), Panel1);
    EDate = new QDateEdit(TDM::MonthLastDay(today), Panel1);
    for (QDateEdit* e : {FDate, EDate}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    FDate->setObjectName(QStringLiteral("FDate"));
    EDate->setObjectName(QStringLiteral("EDate"));
    TxtClientCode = new QLineEdit(Panel1);
    TxtClientCode->setObjectName(QStringLiteral("TxtClientCode"));
    TxtClientCode->setPlaceholderText(QStringLiteral("全部会员"));
    TxtClientCode->setMaxLength(20);
    // The trailing button in the box opens the member selector; a double click does the same
    // through eventFilter.
    QAction* pick = TxtClientCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("选择会员"));
    connect(pick, &QAction::triggered, this, ActionGuard::slot([this] { selectMember(); }));
    TxtClientCode->installEventFilter(this);
    // Typing starts a new card number: the member chosen before no longer holds.
    connect(TxtClientCode, &QLineEdit::textEdited, this, [this] {
        m_clientID.clear();
        lblClientName->clear();
    });
    lblClientName = new QLabel(Panel1);
    lblClientName->setObjectName(QStringLiteral("lblClientName"));
    lblClientName->setMinimumWidth(80);
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    filters->addWidget(new QLabel(QStringLiteral("日期段"), Panel1));
    filters->addWidget(FDate);
    filters->addWidget(new QLabel(QStringLiteral("至"), Panel1));
    filters->addWidget(EDate);
    filters->addWidget(new QLabel(QStringLiteral("会员卡号"), Panel1));
    filters->addWidget(TxtClientCode);
    filters->addWidget(lblClientName);
    filters->addWidget(btnQuery);
    filters->addStretch();
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { runQuery(); }));
    connect(TxtClientCode, &QLineEdit::returnPressed, this, ActionGuard::slot([this] { runQuery(); }));
}

void TfrmClientMoneyList::setMember(const QString& clientID)
{
    // Everything is cleared first, so an empty or unknown key leaves the window on all members.
    m_clientID.clear();
    TxtClientCode->clear();
    lblClientName->clear();
    if (clientID.isEmpty()) return;
    const QList<QSqlRecord> rows =
        DM->OpenSQL(QStringLiteral("select FClientCode,FClientName from Bs_ClientInfo where FClientID=?"), {clientID});
    if (rows.isEmpty()) return;
    m_clientID = clientID;
    TxtClientCode->setText(rows.first().value(0).toString());
    lblClientName->setText(rows.first().value(1).toString());
}

void TfrmClientMoneyList::selectMember()
{
    // Closing the selector without a choice keeps the member as it was.
    const QString id = RunSelector(QStringLiteral("TfrmSelClient"), this);
    if (!id.isEmpty()) setMember(id);
    // Focus returns to the box whether or not a member was chosen.
    TxtClientCode->setFocus();
}

bool TfrmClientMoneyList::resolveTyped()
{
    const QString card = TxtClientCode->text().trimmed();
    // An empty or all-space box means all members, and any stale name is cleared.
    if (card.isEmpty()) {
        m_clientID.clear();
        lblClientName->clear();
        return true;
    }
    // A set key means the box text came from setMember; textEdited fires only on user edits, so
    // any typing since then would have cleared the key.
    if (!m_clientID.isEmpty()) return true;
    // An exact card-number match; when none is found the query stops with focus and selection on
    // the box.
    const QString id = DM->QueryValue(QStringLiteral("select FClientID from Bs_ClientInfo where FClientCode=?"), {card});
    if (id.isEmpty()) {
        TxtClientCode->setFocus();
        TxtClientCode->selectAll();
        Prompt::hint(QStringLiteral("会员不存在，请重新查询！"));
        return false;
    }
    setMember(id);
    return true;
}

bool TfrmClientMoneyList::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TxtClientCode && e->type() == QEvent::MouseButtonDblClick) {
        ActionGuard::run([this] { selectMember(); });
        // The double click is consumed so the box does not also act on it.
        return true;
    }
    return TQueryWindow::eventFilter(watched, e);
}

QList<QPair<QString, QString>> TfrmClientMoneyList::printTitle() const
{
    return {{QStringLiteral("开始日期"), FDate->date().toString(Qt::ISODate)},
            {QStringLiteral("结束日期"), EDate->date().toString(Qt::ISODate)},
            {QStringLiteral("会员卡号"), m_clientID.isEmpty() ? QString() : TxtClientCode->text()}};
}

void TfrmClientMoneyList::act_PrintExecute()
{
    // An empty list prints nothing; the menu is refilled on each call and pops up only when it has
    // entries.
    if (qryMain->isEmpty()) return;
    FillPrintMenu(pm_printview, def().windowKey, DBGridEh1, windowTitle(), [this] { return printTitle(); });
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}

void TfrmClientMoneyList::runQuery()
{
    const QString from = FDate->date().toString(Qt::ISODate), to = EDate->date().toString(Qt::ISODate);
    // An invalid date converts to an empty string, which is refused here.
    if (from.isEmpty() || to.isEmpty()) {
        Prompt::info(QStringLiteral("日期段不能为空!"));
        return;
    }
    // A true result from PeriodRefused ends the query.
    if (PeriodRefused(FDate, EDate)) return;
    if (!resolveTyped()) return;
    QString sql = QStringLiteral("select A.*,B.FClientCode,B.FClientName,C.FBankName from S_ClientMoney A"
                                 " left join Bs_ClientInfo B on A.FClientID=B.FClientID"
                                 " left join Bs_BankInfo C on A.FBankID=C.FBankID"
                                 " where A.FBillDate>=? and A.FBillDate<=?");
    // Parameters follow the placeholders: start date, end date, then the member's key when one is
    // set; both date bounds are inclusive and the newest top-ups come first.
    Params params{from, to};
    if (!m_clientID.isEmpty()) {
        sql += QStringLiteral(" and A.FClientID=?");
        params << m_clientID;
    }
    sql += QStringLiteral(" order by A.FBillDate desc,A.FMakeTime desc");
    qryMain->setSql(sql, params);
    qryMain->open();
}
