/*
 * Registers the goods category dialog, a TCategoryEdit on the goods-type kind.
 */
#include "masterdata/TfrmTypeEdit.h"

#include "frameworks/WindowRegistry.h"

QARVO_REGISTER_WINDOW(TfrmTypeEdit, "frmTypeEdit")

TfrmTypeEdit::TfrmTypeEdit(QWidget* owner) : TCategoryEdit(CategoryRules::Kind::GoodsType, owner) { setObjectName(QStringLiteral("frmTypeEdit")); }
