#pragma once
#include "masterdata/TKindSelector.h"

// The goods category selector.
class TfrmSelBKind : public TKindSelector {
    Q_OBJECT
public:
    explicit TfrmSelBKind(QWidget* owner = nullptr);
};
