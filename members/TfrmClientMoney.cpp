/*
 * A top-up dialog for one member's card. The static open first asks TopUp::refusal and shows the
 * reason instead of the dialog when there is one; otherwise it shows the dialog modally.
 * setClientID stores the key and loads the member into the info box. Both buttons go through the
 * done override: OK runs TopUp::run with the typed amount and remark, stays open with the amount
 * selected when it fails, and prints the receipt then closes when it succeeds.
 */
#include "members/TfrmClientMoney.h"

#include "core/Prompt.h"
#include "core/TopUp.h"
#include "frameworks/CounterReceipt.h"
#include "frameworks/EnterFocus.h"
#include "frameworks/TfrmChargeMoney.h"
#include "frameworks/WindowRegistry.h"
#include "members/CounterTemplates.h"
#include "members/MemberInfoBox.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmClientMoney, "frmClientMoney")

TfrmClientMoney::TfrmClientMoney(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmClientMoney"));
    setWindowTitle(QStringLiteral("会员续费"));
    TfrmChargeMoney::useAsService();
    member = new MemberInfoBox(MemberInfoBox::cardFields(), 2, this);
    TxtAllMoney = new QLineEdit(this);
    TxtAllMoney->setObjectName(QStringLiteral("TxtAllMoney"));
    TxtAllMoney->setAlignment(Qt::AlignRight);
    TxtRemark = new QLineEdit(this);
    TxtRemark->setObjectName(QStringLiteral("TxtRemark"));
    TxtRemark->setMaxLength(200);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("充值金额："), TxtAllMoney);
    form->addRow(QStringLiteral("备        注："), TxtRemark);
    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(member);
    main->addLayout(form);
    main->addLayout(buttons);
    resize(460, 260);
    // Both buttons call done directly, so OK and Cancel both pass through the override below.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    EnterFocus::install(this);
}

void TfrmClientMoney::setClientID(const QString& clientID)
{
    m_clientID = clientID;
    member->load(clientID);
}

bool TfrmClientMoney::open(const QString& clientID, QWidget* owner)
{
    const QString why = TopUp::refusal(clientID);
    if (!why.isEmpty()) {
        Prompt::hint(why);
        return false;
    }
    TfrmClientMoney d(owner);
    d.setClientID(clientID);
    // True only on Accepted, which done allows only after TopUp::run has succeeded.
    return d.exec() == Accepted;
}

void TfrmClientMoney::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_clientID.isEmpty() && !member->clientID().isEmpty()) return;
    TxtAllMoney->setFocus();
}

void TfrmClientMoney::done(int r)
{
    if (r == Accepted) {
        // Without a member, OK does nothing and the dialog stays open.
        if (m_clientID.isEmpty()) return;
        QString billID;
        // run fills billID, which the receipt template is built from; the receipt's owner is the
        // parent because this dialog closes next.
        if (!TopUp::run(m_clientID, TxtAllMoney->text(), TxtRemark->text(), &billID)) {
            TxtAllMoney->setFocus();
            TxtAllMoney->selectAll();
            return;
        }
        CounterReceipt::afterSave(objectName(), CounterTemplates::kTopUpReceipt, CounterTemplates::topUp(billID), parentWidget());
    }
    // Reached on Cancel, or after a top-up was stored and its receipt handled.
    QDialog::done(r);
}
