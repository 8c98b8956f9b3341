#pragma once
#include "frameworks/list/TfrmAllFormParent.h"
#include "masterdata/CategoryRules.h"

class CategoryTreeView;

// Chooses a category from its tree: "选择" on a node other than the root reopens the data
// module's list of the categories, puts the key into DM->SelID and closes; on the root
// nothing happens. The tree offers its three commands.
class TKindSelector : public TfrmAllFormParent {
    Q_OBJECT
public:
    TKindSelector(CategoryRules::Kind kind, const QString& caption, QWidget* owner = nullptr);

    CategoryTreeView* tv1;
    QAction* act_Select;
    void act_SelectExecute();

private:
    CategoryRules::Kind m_kind;
};
