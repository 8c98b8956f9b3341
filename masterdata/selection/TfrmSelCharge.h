#pragma once
#include "frameworks/bill/BillLineTargets.h"
#include "masterdata/selection/TSelectDialog.h"

// "选择费用": for the repair order, estimate and settlement it stays open and every double
// click adds a charge line; without such a caller the choice goes to SelID (FChargeID).
class TfrmSelCharge : public TSelectDialog, public ServesCaller {
    Q_OBJECT
public:
    explicit TfrmSelCharge(QWidget* owner = nullptr);
    static const SelectDialogDef& definition();
    static SelectMaintenance chargeMaintenance();

    void setCallerKey(const QString& callerKey) override { m_callerKey = callerKey; }

    QPushButton* btnExit; // "取消"

protected:
    void choose(int sourceRow) override;
    void done(int r) override;

private:
    QString m_callerKey;
};
