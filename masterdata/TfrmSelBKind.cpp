/*
 * Registers the goods category selector, a TKindSelector on the goods-type kind with its own
 * caption.
 */
#include "masterdata/TfrmSelBKind.h"

#include "frameworks/WindowRegistry.h"

QARVO_REGISTER_WINDOW(TfrmSelBKind, "frmSelBKind")

TfrmSelBKind::TfrmSelBKind(QWidget* owner) : TKindSelector(CategoryRules::Kind::GoodsType, QStringLiteral("选择商品类别"), owner)
{
    setObjectName(QStringLiteral("frmSelBKind"));
}
