/*
 * Declares the unit list window with its static definition.
 */
#pragma once
#include "frameworks/list/TListWindow.h"

// The unit list.
class TfrmUnitInfo : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmUnitInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
};
