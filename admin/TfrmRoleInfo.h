#pragma once
#include "frameworks/list/TListWindow.h"

class DataGrid;
class GrantTable;
class QComboBox;
class QGroupBox;
class QPushButton;

// Roles on the left; on the right the visible modules ("模块信息") and the grants of the
// current role in the current module ("功能明细"). Grant rows are created when a role is
// shown; ticks stay in the window until "授权(&S)".
class TfrmRoleInfo : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmRoleInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();

    QGroupBox* gbModule;
    QGroupBox* gbList;
    QComboBox* cxGroup;
    DataGrid* DBGridModule;
    DataGrid* DBGridList;
    RowSet* qryModule;
    GrantTable* qryList;
    QPushButton* btnSelectAll;
    QPushButton* btnClearAll;
    QPushButton* btnGrant;

    QString currentRoleID() const;
    QString currentModuleID() const;
    // Shows the grants of the current role and module (asks first when ticks are unapplied).
    void showGrants();
    void filterModules();
    void grant();
    void editRole();
    void deleteRole();

protected:
    void load() override;
    void done(int r) override;

private:
    bool confirmDiscard();
    QString m_shownRole, m_shownModule;
    bool m_switching = false;
};
