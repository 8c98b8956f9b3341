/*
 * The settlement bill window adds three things to the bill window. It places a "计算" button under
 * the amount box, opens the account list on a double click on the account box, and quotes open
 * bills through the picker. After the picker, "act_DelList" or "act_Cancel", refreshEnabled
 * re-emits the session state so the header's enabled rules run again.
 */
#include "frameworks/settlement/TfrmAccountPay.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/bill/BillHeaderPanel.h"
#include "frameworks/list/TListWindow.h"
#include "frameworks/settlement/TfrmSelUnPayBill.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>

TfrmAccountPay::TfrmAccountPay(const BillWindowDef& def, const SettlementTexts& texts, QWidget* owner)
    : TfrmAllBillParent(def, owner), m_texts(texts)
{
    BtnAll = new QPushButton(QStringLiteral("计算"), Panel2);
    BtnAll->setObjectName(QStringLiteral("BtnAll"));
    if (auto* grid = qobject_cast<QGridLayout*>(Panel2->layout())) {
        // Beside the amount box.
        int row = 0, column = 0, rs = 0, cs = 0;
        if (QWidget* amount = headerControl("FAllMoney")) {
            grid->getItemPosition(grid->indexOf(amount), &row, &column, &rs, &cs);
            // The row read for the amount box is not used; the button goes into a new bottom row
            // under the amount's column.
            grid->addWidget(BtnAll, grid->rowCount(), column, 1, 1, Qt::AlignLeft);
        }
    }
    connect(BtnAll, &QPushButton::clicked, this, [this] { guarded([this] { BtnAllClick(); }); });
    // A double click on the account box reaches the panel also while the box is disabled.
    Panel2->installEventFilter(this);
    // The box's own filter catches double clicks while it is enabled; the panel's filter covers it
    // while disabled.
    if (QWidget* bank = headerControl("FBankID")) bank->installEventFilter(this);
    // Deleting lines or cancelling changes whether lines exist, so the type box's enabled rule
    // must run again.
    connect(act_DelList, &QAction::triggered, this, &TfrmAccountPay::refreshEnabled);
    connect(act_Cancel, &QAction::triggered, this, &TfrmAccountPay::refreshEnabled);
}

void TfrmAccountPay::refreshEnabled()
{
    // Re-runs the header's enabled rules through the state update.
    emit session().stateChanged(session().isEditing());
}

void TfrmAccountPay::BtnAllClick()
{
    // When calculating fails, focus moves to the header box of the field the session names.
    if (!Settlement::calculate(session(), m_texts))
        if (QWidget* w = headerControl(session().focusField())) w->setFocus();
}

void TfrmAccountPay::act_QuoteExecute()
{
    DBGridEh1->setFocus();
    if (!Settlement::mayQuote(session(), m_texts)) {
        if (QWidget* w = headerControl(session().focusField())) w->setFocus();
        return;
    }
    // The partner is read before the picker opens and copied into the lambda.
    const QString partner = session().header(m_texts.partnerField).toString();
    auto prepare = [this, partner](QWidget* w) {
        if (auto* picker = qobject_cast<TfrmSelUnPayBill*>(w)) {
            picker->CallerKey = m_texts.windowKey;
            picker->PartnerID = partner;
            picker->setTarget(&session());
        }
    };
    // When ModalWindow::open returns false, a local picker built from these texts is prepared the
    // same way and run.
    if (!ModalWindow::open(m_texts.pickerClass, this, prepare)) {
        TfrmSelUnPayBill picker(m_texts, this);
        prepare(&picker);
        ModalWindow::run(&picker);
    }
    // Taken bills add lines, so the enabled rules are re-run.
    refreshEnabled();
}

void TfrmAccountPay::openBank()
{
    // When CheckEnterRight returns true for "finance001", the account list is not opened.
    if (DM->CheckEnterRight(QStringLiteral("finance001"), true)) return;
    ModalWindow::open(QStringLiteral("TfrmBank"), this, [](QWidget* w) {
        if (auto* list = qobject_cast<TListWindow*>(w))
            ApplyToolbarRights(list->toolbarActions(), DM->CurRoleID, QStringLiteral("finance001"));
    });
    // After the list, qryBank is reopened and the header redrawn, so changed accounts show in the
    // box.
    DM->reopenLookup(QStringLiteral("qryBank"));
    showHeader();
}

bool TfrmAccountPay::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        QWidget* bank = headerControl("FBankID");
        bool onBank = watched == bank;
        if (watched == Panel2 && bank)
            onBank = bank->geometry().contains(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (onBank) {
            guarded([this] { openBank(); });
            // The event is consumed, so the bill window does not also handle it.
            return true;
        }
    }
    return TfrmAllBillParent::eventFilter(watched, e);
}
