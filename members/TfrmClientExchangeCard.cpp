/*
 * A dialog that shows one member's details read-only and collects a new card number, the old card
 * password and a new password typed twice, then hands them to Members::exchangeCard. setClientID
 * must be called before the dialog is shown: it loads the member's row into the read-only boxes,
 * and an unknown key leaves m_clientID empty so that showEvent closes the dialog. Enter in an
 * input box moves focus along m_inputs to the next box and finally to OK, through eventFilter. On
 * OK a refusal shows its message and focuses the box it names; success clears the password boxes
 * and accepts.
 */
#include "members/TfrmClientExchangeCard.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/GridColumn.h"
#include "members/MemberRules.h"
#include "frameworks/ActionGuard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmClientExchangeCard::TfrmClientExchangeCard(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmClientExchangeCard"));
    setWindowTitle(QStringLiteral("更换会员卡"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    auto* lay = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* shown = new QFormLayout(group);
    // Read-only boxes take no focus and are not put in m_inputs, so Tab and the Enter chain both
    // skip them.
    auto readOnly = [&](QLineEdit*& e, const char* name, const char* label) {
        e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        shown->addRow(QString::fromUtf8(label), e);
    };
    readOnly(TxtClientCode, "TxtClientCode", "会员卡号：");
    readOnly(TxtClientName, "TxtClientName", "会员姓名：");
    readOnly(TxtCardID, "TxtCardID", "身份证码：");
    readOnly(TxtTypeName, "TxtTypeName", "会员等级：");
    readOnly(TxtAllMark, "TxtAllMark", "会员积分：");
    readOnly(TxtCardMoney, "TxtCardMoney", "卡内余额：");
    lay->addWidget(group);

    auto* inputs = new QFormLayout;
    // Boxes join m_inputs in creation order, and that order is the Enter chain: new card number,
    // old password, new password, confirmation. Only the masked boxes get the 64-character limit
    // here.
    auto input = [&](QLineEdit*& e, const char* name, const char* label, bool masked) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (masked) {
            e->setEchoMode(QLineEdit::Password);
            e->setMaxLength(64);
        }
        e->installEventFilter(this);
        inputs->addRow(QString::fromUtf8(label), e);
        m_inputs << e;
    };
    input(TxtNewClientCode, "TxtNewClientCode", "新会员卡号：", false);
    input(TxtOldPass, "TxtOldPass", "旧卡密码：", true);
    input(TxtPass, "TxtPass", "新卡密码：", true);
    input(TxtPass1, "TxtPass1", "确认密码：", true);
    // The unmasked box gets no limit from the lambda, so its limit is set on its own.
    TxtNewClientCode->setMaxLength(50);
    lay->addLayout(inputs);

    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter in a box does not click a button; eventFilter moves focus
    // instead.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmClientExchangeCard::btnOKClick));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(340);
}

void TfrmClientExchangeCard::setClientID(const QString& clientID)
{
    m_clientID = clientID;
    // The member as it is shown; its password is never read here.
    const QList<QSqlRecord> rows = DM->OpenSQL(
        QStringLiteral("Select A.FClientID,A.FClientCode,A.FClientName,A.FCarNum,A.FCardID,B.FTypeName,A.FCardMoney,A.FAllMark "
                       "From Bs_ClientInfo A Left Join Bs_ClientType B On A.FTypeID=B.FTypeID Where A.FClientID=?"),
        {clientID});
    // With no matching row the key is cleared, so showEvent rejects the dialog and the boxes stay
    // empty.
    if (rows.isEmpty()) {
        m_clientID.clear();
        return;
    }
    const QSqlRecord& r = rows.first();
    // Indices follow the select list: 1 code, 2 name, 4 ID number, 5 type name, 6 card money, 7
    // points; 0 and 3 are selected but not shown.
    TxtClientCode->setText(r.value(1).toString());
    TxtClientName->setText(r.value(2).toString());
    TxtCardID->setText(r.value(4).toString());
    TxtTypeName->setText(r.value(5).toString());
    TxtAllMark->setText(DisplayFormat::apply(fmt::count, r.value(7).toDouble()));
    TxtCardMoney->setText(DisplayFormat::applyFor(QStringLiteral("FCardMoney"), fmt::money, r.value(6).toDouble()));
}

void TfrmClientExchangeCard::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_clientID.isEmpty()) {
        // Queued, so reject runs only once control is back in the event loop, after the show has
        // finished.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    TxtNewClientCode->setFocus();
}

void TfrmClientExchangeCard::btnOKClick()
{
    // The refusal's focus is an object name, matched by findChild against the names set in the
    // constructor, so those names must match what Members returns.
    const Members::Refusal r = Members::exchangeCard(
        {m_clientID, TxtNewClientCode->text(), TxtOldPass->text(), TxtPass->text(), TxtPass1->text()});
    if (r.refused()) {
        Prompt::hint(r.message);
        if (auto* e = findChild<QLineEdit*>(r.focus)) {
            e->setFocus();
            e->selectAll();
        }
        return;
    }
    // The passwords are wiped from the boxes before the dialog closes.
    for (QLineEdit* e : {TxtOldPass, TxtPass, TxtPass1}) e->clear();
    Prompt::hint(QStringLiteral("更换会员卡成功！"));
    accept();
}

bool TfrmClientExchangeCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // indexOf gives -1 for any object that is not an input box, and such objects fall through
        // to the base filter.
        const int i = int(m_inputs.indexOf(static_cast<QLineEdit*>(watched)));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && i >= 0) {
            // For example, Enter in TxtOldPass (index 1) focuses TxtPass (2), while Enter in
            // TxtPass1 (3, the last) focuses OK without clicking it; returning true consumes the
            // key.
            if (i + 1 < m_inputs.size()) m_inputs.at(i + 1)->setFocus();
            else btnOK->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
