#pragma once
#include "masterdata/TMasterListWindow.h"

// The employee list.
class TfrmEmployeeInfo : public TMasterListWindow {
    Q_OBJECT
public:
    explicit TfrmEmployeeInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
    static const DeleteRules& deleteRules();
};
