#pragma once
#include "masterdata/selection/TSelectDialog.h"

// "选择供货商": hands back SelID = FProviderID and SelName = FProviderName.
class TfrmSelProvider : public TSelectDialog {
    Q_OBJECT
public:
    explicit TfrmSelProvider(QWidget* owner = nullptr);
    static const SelectDialogDef& definition();
    static SelectMaintenance providerMaintenance();

protected:
    void choose(int sourceRow) override;
};
