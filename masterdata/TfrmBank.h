#pragma once
#include "masterdata/TMasterListWindow.h"

// The cash and bank account list.
class TfrmBank : public TMasterListWindow {
    Q_OBJECT
public:
    explicit TfrmBank(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
    static const DeleteRules& deleteRules();
};
