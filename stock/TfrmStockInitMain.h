#pragma once
#include "frameworks/bill/TfrmAllBillParent.h"

// "初始化库存": the opening quantities of the warehouses, counted once the bill is put in
// force ("启用"); "反启用" takes them out again.
class TfrmStockInitMain : public TfrmAllBillParent {
    Q_OBJECT
public:
    explicit TfrmStockInitMain(QWidget* owner = nullptr);

    QLabel* lblAudit; // "启用" beside the number while the shown bill is in force
    void act_AuditExecute();

protected:
    void stateUpdated() override;
};
