/*
 * A TKindSelector over CategoryRules::Kind::ClientKind, captioned "选择会员类别", with the object name
 * frmSelCKind.
 */
#include "masterdata/selection/TfrmSelCKind.h"

#include "frameworks/WindowRegistry.h"

QARVO_REGISTER_WINDOW(TfrmSelCKind, "frmSelCKind")

TfrmSelCKind::TfrmSelCKind(QWidget* owner) : TKindSelector(CategoryRules::Kind::ClientKind, QStringLiteral("选择会员类别"), owner)
{
    setObjectName(QStringLiteral("frmSelCKind"));
}
