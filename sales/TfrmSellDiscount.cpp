/*
 * Discount band window: registered as "frmSellDiscount", with the bands template as default print
 * layout. It puts an "增加" entry at the top of the band grid's column popup that appends a band as
 * Enter on the last remark does.
 */
#include "sales/TfrmSellDiscount.h"

#include "core/PromotionRules.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/WindowRegistry.h"
#include "printing/DefaultTemplates.h"
#include "sales/PromotionLayout.h"
#include "sales/PromotionTemplates.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

QARVO_REGISTER_WINDOW(TfrmSellDiscount, "frmSellDiscount")

namespace {
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmSellDiscount"), QStringLiteral("优惠折扣单"), PromotionTemplates::bands), true);
}

TfrmSellDiscount::TfrmSellDiscount(QWidget* owner) : TfrmAllBillParent(PromotionLayout::discount(), owner)
{
    // The band grid's popup: "增加", then the column settings.
    QMenu* menu = DBGridEh1->columnMenu();
    auto* nAdd = new QAction(QStringLiteral("增加"), this);
    nAdd->setObjectName(QStringLiteral("nAdd"));
    const QList<QAction*> existing = menu->actions();
    // On an empty menu `first` is null, and inserting before null appends.
    QAction* first = existing.isEmpty() ? nullptr : existing.first();
    menu->insertAction(first, nAdd);
    menu->insertSeparator(first);
    connect(nAdd, &QAction::triggered, this, [this] {
        guarded([this] {
            // The open editor is committed first, so a value still being typed is in the lines
            // before addBand reads them.
            DBGridEh1->commitOpenEditor();
            if (PromotionRules::addBand(session())) {
                DBGridEh1->setCurrentSourceRow(session().lines().lineCount() - 1);
                QTableView* v = DBGridEh1->view();
                v->setCurrentIndex(v->model()->index(v->currentIndex().row(), 0));
            }
        });
    });
}
