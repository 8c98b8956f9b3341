/*
 * Sets up the fixed 520×437 edit dialog: Body for the heir's fields above a right-aligned row of
 * buttons, each of which ends the dialog with a ModalResult code.
 */
#include "frameworks/list/TfrmAllForm_Edit.h"

#include "frameworks/ActionGuard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAllForm_Edit::TfrmAllForm_Edit(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(520, 437);

    Body = new QWidget(this);
    btnSaveAdd = new QPushButton(QStringLiteral("保存新增"), this);
    btnSaveExit = new QPushButton(QStringLiteral("保存退出"), this);
    btnExit = new QPushButton(QStringLiteral("退    出"), this);
    btn1 = new QPushButton(this);
    btn1->hide();
    btnSaveAdd->setObjectName(QStringLiteral("btnSaveAdd"));
    btnSaveExit->setObjectName(QStringLiteral("btnSaveExit"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btn1->setObjectName(QStringLiteral("btn1"));
    // With no default or auto-default button, Enter in a field neither saves nor closes the
    // dialog.
    for (QPushButton* b : {btnSaveAdd, btnSaveExit, btnExit, btn1}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Saving runs under the guard: a database error is shown and the dialog keeps its entries.
    connect(btnSaveAdd, &QPushButton::clicked, this, ActionGuard::slot([this] { done(mrOk); }));
    connect(btnSaveExit, &QPushButton::clicked, this, ActionGuard::slot([this] { done(mrYes); }));
    // btn1 is not in the layout; it exists so that exiting has one object to click.
    connect(btn1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // "退    出" clicks the hidden btn1, so exiting ends with mrCancel, and anything connected to
    // btn1 runs for 退出 as well.
    connect(btnExit, &QPushButton::clicked, btn1, &QPushButton::click);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(Body, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the three buttons to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(btnSaveAdd);
    buttons->addWidget(btnSaveExit);
    buttons->addWidget(btnExit);
    m_layout->addLayout(buttons);
}
