#pragma once
#include "frameworks/bill/BillLineTargets.h"
#include "masterdata/selection/TSelectDialog.h"

// "选择会员": the chosen member's key goes to SelID. The return call dialog
// ("frmReturnCall") and the front counter ("frmPosMain") take the member themselves.
class TfrmSelClient : public TSelectDialog, public ServesCaller {
    Q_OBJECT
public:
    explicit TfrmSelClient(QWidget* owner = nullptr);
    static const SelectDialogDef& definition();
    static SelectMaintenance memberMaintenance();

    void setCallerKey(const QString& callerKey) override { m_callerKey = callerKey; }

protected:
    void choose(int sourceRow) override;

private:
    QString m_callerKey;
};
