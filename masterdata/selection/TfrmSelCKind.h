#pragma once
#include "frameworks/list/TfrmAllFormParent.h"

class QTreeWidget;

// "选择会员类别": "选择" on a kind other than the root reopens the member kind list, puts
// the kind's key into SelID and closes; on the root nothing happens.
class TfrmSelCKind : public TfrmAllFormParent {
    Q_OBJECT
public:
    explicit TfrmSelCKind(QWidget* owner = nullptr);

    QTreeWidget* tv1;
    QAction* act_Select;
    void act_SelectExecute();
};
