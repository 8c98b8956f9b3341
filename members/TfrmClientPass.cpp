/*
 * Checks a member's card password in a small modal dialog and says whether it matched. confirm is
 * the entry point: it skips the dialog when the card has no password, and otherwise runs it with
 * the member ID set. showEvent cancels at once when no password applies. done lets an accept
 * through only after Members::verifyPassword agrees, and every close that passes clears the field
 * and the member ID.
 */
#include "members/TfrmClientPass.h"

#include "core/Prompt.h"
#include "members/MemberRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmClientPass::TfrmClientPass(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmClientPass"));
    setWindowTitle(QStringLiteral("验证密码"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("请输入密码："), this));
    TxtPassWork = new QLineEdit(this);
    TxtPassWork->setObjectName(QStringLiteral("TxtPassWork"));
    TxtPassWork->setEchoMode(QLineEdit::Password);
    TxtPassWork->setMaxLength(64);
    lay->addWidget(TxtPassWork);
    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // OK is the default button, so Enter in the password field submits; Cancel never takes that
    // role when focused.
    btnOK->setDefault(true);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(260);
}

void TfrmClientPass::setClientID(const QString& clientID) { m_clientID = clientID; }

// The member is checked before any dialog is built, so a card without a password costs no window.
// The answer is true only when exec ends Accepted, which done allows only after a correct
// password.
bool TfrmClientPass::confirm(const QString& clientID, QWidget* owner)
{
    if (!Members::hasPassword(clientID)) return true;
    TfrmClientPass dlg(owner);
    dlg.setClientID(clientID);
    return dlg.exec() == QDialog::Accepted;
}

void TfrmClientPass::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_clientID.isEmpty() || !Members::hasPassword(m_clientID)) {
        // Queued so the reject runs from exec's event loop once the show has finished; exec then
        // returns Rejected.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    TxtPassWork->setFocus();
}

void TfrmClientPass::done(int r)
{
    btnOK->setFocus();
    // Only an accept is checked: a reject, Escape or closing the window goes straight to clearing
    // and closing. An empty field or a wrong password keeps the dialog open with a hint, and puts
    // focus back in the field with the text selected for retyping.
    if (r == QDialog::Accepted) {
        QString message;
        if (TxtPassWork->text().isEmpty()) message = QStringLiteral("请输入密码！");
        else if (!Members::verifyPassword(m_clientID, TxtPassWork->text())) message = QStringLiteral("密码不正确，请重新输入！");
        if (!message.isEmpty()) {
            Prompt::hint(message);
            TxtPassWork->setFocus();
            TxtPassWork->selectAll();
            return;
        }
    }
    // The typed text and the member are forgotten.
    TxtPassWork->clear();
    m_clientID.clear();
    QDialog::done(r);
}
