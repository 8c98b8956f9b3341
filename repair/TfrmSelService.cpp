#include "repair/TfrmSelService.h"

#include "frameworks/WindowRegistry.h"
#include "repair/RepairKinds.h"

QARVO_REGISTER_WINDOW(TfrmSelService, "frmSelService")

TfrmSelService::TfrmSelService(QWidget* owner) : TfrmTakeOverPicker(RepairKinds::footSources(QStringLiteral("A")).first().kind, owner) {}
