#pragma once
#include "frameworks/list/TListWindow.h"

class QCheckBox;
class QLineEdit;

// The operator list: filtered by code and name as they are typed; disabled users hidden
// unless "显示禁用" is ticked; the built-in administrator can be neither changed nor deleted.
class TfrmUserInfo : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmUserInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();

    QLineEdit* cxUserCode;
    QLineEdit* cxUserName;
    QCheckBox* cxShowDisabled;

    void refilter();
    void editUser();
    void deleteUser();

protected:
    void load() override;
};
