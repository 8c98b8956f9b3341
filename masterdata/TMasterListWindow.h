#pragma once
#include "frameworks/list/TListWindow.h"
#include "masterdata/MasterRules.h"

// A master list: the list pattern with its own delete rules (built-in rows, the references
// asked, the question).
class TMasterListWindow : public TListWindow {
    Q_OBJECT
public:
    TMasterListWindow(const ListWindowDef& def, const DeleteRules& deleteRules, QWidget* owner = nullptr);

    const DeleteRules& deleteRules() const { return m_delete; }
    void act_DelExecute();

private:
    DeleteRules m_delete;
};
