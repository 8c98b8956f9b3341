#pragma once
#include "masterdata/TMasterEditDialog.h"

class QGroupBox;
class QRadioButton;

// The goods dialog: a goods row or a service, switched by the radio pair; double clicks on
// the category, unit, colour, provider and warehouse open their lists.
class TfrmGoodsEdit : public TMasterEditDialog {
    Q_OBJECT
public:
    explicit TfrmGoodsEdit(QWidget* owner = nullptr);
    static const MasterDialogDef& definition();

    QRadioButton *cxProperty1, *cxProperty2;
    QGroupBox* gb1;

    // The double clicks of the pickers.
    void cxTypeDblClick();
    void cxUnitDblClick();
    void cxColourDblClick();
    void cxProviderDblClick();
    void cxStockDblClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void applyProperty(bool stock);
    // 成本价: read-only showing the kept cost for goods with purchases, else the opening cost.
    void showPurchasedCost();
    // Runs a list window on top of the dialog and shows the list's changes in `combo`.
    void openList(const QString& className, const QString& combo, const QString& module);
};
