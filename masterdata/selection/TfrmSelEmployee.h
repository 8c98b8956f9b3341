#pragma once
#include "frameworks/bill/BillLineTargets.h"
#include "masterdata/selection/TSelectDialog.h"

// "选择员工": hands back the employee's name in SelID (bills keep handlers by name). For
// the dispatch window ("frmServiceSend") it stays open and adds worker lines.
class TfrmSelEmployee : public TSelectDialog, public ServesCaller {
    Q_OBJECT
public:
    explicit TfrmSelEmployee(QWidget* owner = nullptr);
    static const SelectDialogDef& definition();
    static SelectMaintenance employeeMaintenance();

    void setCallerKey(const QString& callerKey) override { m_callerKey = callerKey; }

protected:
    void choose(int sourceRow) override;

private:
    QString m_callerKey;
};
