#pragma once
#include "frameworks/billquery/TBillQueryWindow.h"

// "销售单据查询": the bill query of front-counter sales, wholesale sales and returns, whose
// "删除" deletes front-counter sales. Also opened from the front counter.
class TfrmSellBillSearch : public TBillQueryWindow {
    Q_OBJECT
public:
    explicit TfrmSellBillSearch(QWidget* owner = nullptr);

    void act_DelExecute();

protected:
};
