/*
 * Declares the member level list with its static definition and delete rules.
 */
#pragma once
#include "masterdata/TMasterListWindow.h"

// The member level list.
class TfrmClientType : public TMasterListWindow {
    Q_OBJECT
public:
    explicit TfrmClientType(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
    static const DeleteRules& deleteRules();
};
