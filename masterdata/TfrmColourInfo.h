/*
 * Declares the colour list with its static definition.
 */
#pragma once
#include "frameworks/list/TListWindow.h"

// The colour list.
class TfrmColourInfo : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmColourInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
};
