/*
 * Registers the member kind dialog as a TCategoryEdit working on the ClientKind categories.
 */
#include "masterdata/TfrmClientTypeInfoEdit.h"

#include "frameworks/WindowRegistry.h"

QARVO_REGISTER_WINDOW(TfrmClientTypeInfoEdit, "frmClientTypeInfoEdit")

TfrmClientTypeInfoEdit::TfrmClientTypeInfoEdit(QWidget* owner) : TCategoryEdit(CategoryRules::Kind::ClientKind, owner) { setObjectName(QStringLiteral("frmClientTypeInfoEdit")); }
