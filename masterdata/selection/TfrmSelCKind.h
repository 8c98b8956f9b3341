#pragma once
#include "masterdata/TKindSelector.h"

// "选择会员类别": the member kind selector.
class TfrmSelCKind : public TKindSelector {
    Q_OBJECT
public:
    explicit TfrmSelCKind(QWidget* owner = nullptr);
};
