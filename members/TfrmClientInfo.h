#pragma once
#include "database/Database.h"
#include "frameworks/list/TListWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The member list: the member kind tree on the left, the search panel above the grid, and
// the "扩展" commands of a member's card.
class TfrmClientInfo : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmClientInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();

    QTreeWidget* tv1;
    QLineEdit *TxtClientCode, *TxtClientName, *TxtPhone, *TxtMobile, *TxtCarNum;
    QCheckBox* TxtEnable;
    QPushButton* btnQuery;
    QAction *N1, *N2, *N4;

    // The search panel's filter.
    void btnQueryClick();
    // The tree's filter: all members under the root, else the members of the node's kind.
    void showKind(QTreeWidgetItem* node);
    void act_DelMember();
    // "更换会员卡"
    void N1Click();
    void N2Click();
    void N4Click();
    // The key of the member under the cursor; empty when none.
    QString currentClientID() const;

protected:
    void load() override;

private:
    void open(const QString& conditions, const Params& params);
    QString searchConditions(Params& params) const;
    QString enabledOnly() const;
    QString m_base;
    QTreeWidgetItem* m_shownNode = nullptr;
};
