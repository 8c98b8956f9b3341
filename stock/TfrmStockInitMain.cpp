/*
 * Registers the initial stock window and its print template. It adds a red "启用" label that shows
 * only while a bill in force is browsed. The audit action runs StockInitAudit::run inside guarded
 * and redraws the header when the bill changed. stateUpdated keeps the action's caption, its
 * enabled state and the label in step with the session.
 */
#include "stock/TfrmStockInitMain.h"

#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "stock/StockLayout.h"
#include "stock/StockTemplates.h"
#include "core/DataModule.h"
#include "stock/StockInitAudit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>

QARVO_REGISTER_WINDOW(TfrmStockInitMain, "frmStockInitMain")

namespace {
const bool templateAdded = (DefaultTemplates::add(QStringLiteral("frmStockInitMain"), QStringLiteral("初始化库存"),
                                                  [] { return StockTemplates::bill(QStringLiteral("仓库初始化库存")); }),
                            true);
}

TfrmStockInitMain::TfrmStockInitMain(QWidget* owner) : TfrmAllBillParent(StockLayout::init(), owner)
{
    lblAudit = new QLabel(QStringLiteral("启用"), Panel1);
    lblAudit->setObjectName(QStringLiteral("lblAudit"));
    lblAudit->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblAudit->hide();
    // This cast requires Panel1's layout to be a QHBoxLayout.
    static_cast<QHBoxLayout*>(Panel1->layout())->addWidget(lblAudit);
    connect(act_Audit, &QAction::triggered, this, &TfrmStockInitMain::act_AuditExecute);
}

void TfrmStockInitMain::act_AuditExecute()
{
    guarded([this] {
        // run returns true only when the flags changed and the bill was reloaded.
        if (StockInitAudit::run(session())) showHeader();
    });
}

void TfrmStockInitMain::stateUpdated()
{
    const bool shown = session().billCount() > 0;
    // While the bill is being edited the label hides, even when the bill is in force.
    const bool inForce = shown && !session().isEditing() && StockInitAudit::inForce(session());
    lblAudit->setVisible(inForce);
    const QString caption = StockInitAudit::caption(session());
    act_Audit->setText(caption);
    // The action is disabled while editing, with no bill shown, or when CheckRight refuses the
    // current caption. A bill in force checks the right for "反启用".
    act_Audit->setEnabled(shown && !session().isEditing() && DM && !DM->CheckRight(QStringLiteral("Stock003"), caption, false));
}
