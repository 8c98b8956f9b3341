/*
 * A dialog in which the logged-in user changes their own password. The user name box is filled
 * from DM and disabled, and the three password boxes are chained so that Return moves from the old
 * box to the new one, then to the confirmation, and then submits. Submitting, by the OK button or
 * by Return in the confirmation box, hands all three texts to UserRights::changeOwnPassword. The
 * dialog closes only when that reports no field at fault; otherwise the named box takes the focus.
 */
#include "admin/TfrmPassEdit.h"

#include "admin/UserRights.h"
#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/WindowRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmPassEdit, "frmPassEdit")

TfrmPassEdit::TfrmPassEdit(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPassEdit"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Builds one labelled row of the form. The lambda captures the form layout by reference, so it
    // can be used only inside this constructor.
    auto edit = [&](const char* name, const char* label, bool password) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (password) e->setEchoMode(QLineEdit::Password);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    cxUserName = edit("cxUserName", "用户名称", false);
    cxUserName->setEnabled(false);
    // With no DM the box stays empty instead of dereferencing a null pointer.
    cxUserName->setText(DM ? DM->CurUserName : QString());
    cxOldPass = edit("cxOldPass", "旧 密 码", true);
    cxNewPass = edit("cxNewPass", "新 密 码", true);
    cxConfirm = edit("cxConfirm", "确认密码", true);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Return in a line edit never turns into a click on one of these
    // buttons. Only the returnPressed connections below decide what Return does.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    setMinimumSize(300, 200);

    connect(btnOK, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmPassEdit::btnOKClick));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxOldPass, &QLineEdit::returnPressed, cxNewPass, [this] { cxNewPass->setFocus(); });
    connect(cxNewPass, &QLineEdit::returnPressed, cxConfirm, [this] { cxConfirm->setFocus(); });
    connect(cxConfirm, &QLineEdit::returnPressed, this, ActionGuard::slot(this, &TfrmPassEdit::btnOKClick));
}

void TfrmPassEdit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The focus goes to the old password each time the dialog is shown, since the user name box
    // above it is disabled.
    cxOldPass->setFocus();
}

void TfrmPassEdit::btnOKClick()
{
    // The result names the field at fault, and None is the only case that accepts. The old and
    // confirmation boxes also get their text selected, so the next keystrokes replace it; the new
    // box only gets the focus.
    switch (UserRights::changeOwnPassword(cxOldPass->text(), cxNewPass->text(), cxConfirm->text())) {
    case UserRights::PasswordField::None: accept(); break;
    case UserRights::PasswordField::Old: cxOldPass->setFocus(); cxOldPass->selectAll(); break;
    case UserRights::PasswordField::New: cxNewPass->setFocus(); break;
    case UserRights::PasswordField::Confirm: cxConfirm->setFocus(); cxConfirm->selectAll(); break;
    }
}
