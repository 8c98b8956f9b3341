/*
 * Declares the charge item list with its static definition and delete rules.
 */
#pragma once
#include "masterdata/TMasterListWindow.h"

// The charge item list.
class TfrmChargeInfo : public TMasterListWindow {
    Q_OBJECT
public:
    explicit TfrmChargeInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
    static const DeleteRules& deleteRules();
};
