/*
 * Declares the warehouse list window with its static definition and delete rules.
 */
#pragma once
#include "masterdata/TMasterListWindow.h"

// The warehouse list.
class TfrmStockInfo : public TMasterListWindow {
    Q_OBJECT
public:
    explicit TfrmStockInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
    static const DeleteRules& deleteRules();
};
