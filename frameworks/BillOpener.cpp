#include "frameworks/BillOpener.h"

#include "core/DataModule.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"

#include <QWidget>
#include <QtDebug>

const QList<OpenBillKind>& OpenBillKinds::all()
{
    static const QList<OpenBillKind> kinds = {
        {QStringLiteral("采购进货"), QStringLiteral("Buy001"), QStringLiteral("TfrmBuyMain")},
        {QStringLiteral("采购退货"), QStringLiteral("Buy002"), QStringLiteral("TfrmBuyReturnMain")},
        {QStringLiteral("采购付款"), QStringLiteral("Buy003"), QStringLiteral("TfrmBuyAccountPay")},
        {QStringLiteral("批发销售"), QStringLiteral("Sell002"), QStringLiteral("TfrmSellMain")},
        {QStringLiteral("批发退货"), QStringLiteral("Sell003"), QStringLiteral("TfrmSellReturnMain")},
        {QStringLiteral("销售收款"), QStringLiteral("Sell004"), QStringLiteral("TfrmSellAccountPay")},
        {QStringLiteral("维修单"), QStringLiteral("WX001"), QStringLiteral("TfrmServiceMain")},
        {QStringLiteral("估算单"), QStringLiteral("WX011"), QStringLiteral("TfrmPrizeMain")},
        // Settled bills are opened from their query, so the query's right governs.
        {QStringLiteral("结算单"), QStringLiteral("WX014"), QStringLiteral("TfrmFootMain")},
        {QStringLiteral("促销单"), QStringLiteral("Sell007"), QStringLiteral("TfrmSellSales")},
        {QStringLiteral("现金抵用卷"), QStringLiteral("Sell008"), QStringLiteral("TfrmSellCash")},
        {QStringLiteral("优惠折扣单"), QStringLiteral("Sell011"), QStringLiteral("TfrmSellDiscount")},
        {QStringLiteral("初始化库存"), QStringLiteral("Stock003"), QStringLiteral("TfrmStockInitMain")},
        {QStringLiteral("仓库调拨"), QStringLiteral("Stock001"), QStringLiteral("TfrmStockMoveMain")},
        {QStringLiteral("报损报溢"), QStringLiteral("Stock002"), QStringLiteral("TfrmStockLoseMain")},
        {QStringLiteral("仓库盘点"), QStringLiteral("Stock004"), QStringLiteral("TfrmStockCheckMain")},
    };
    return kinds;
}

const OpenBillKind* OpenBillKinds::find(const QString& kind)
{
    for (const OpenBillKind& k : all())
        if (k.kind == kind) return &k;
    return nullptr;
}

void OpenBill(const QString& billKind, const QString& billID, QWidget* owner)
{
    if (billKind.isEmpty() || billID.isEmpty()) return;
    const OpenBillKind* k = OpenBillKinds::find(billKind);
    if (!k) return;
    if (DM->CheckEnterRight(k->moduleID, true)) return;
    const bool opened = ModalWindow::open(k->className, owner, [&](QWidget* w) {
        if (auto* bill = dynamic_cast<OpensBill*>(w)) bill->setOpenBill(billID);
        else qWarning("%s cannot open a stored bill", qPrintable(k->className));
    });
    if (!opened) qWarning("bill window %s is not available", qPrintable(k->className));
}
