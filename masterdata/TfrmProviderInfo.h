/*
 * Declares the provider list window with its static definition and delete rules.
 */
#pragma once
#include "masterdata/TMasterListWindow.h"

// The provider list.
class TfrmProviderInfo : public TMasterListWindow {
    Q_OBJECT
public:
    explicit TfrmProviderInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
    static const DeleteRules& deleteRules();
};
