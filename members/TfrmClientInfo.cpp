/*
 * The member list window, a TListWindow driven by a static ListWindowDef that holds the query,
 * columns, actions, editor dialog and defaults for new rows. The constructor places a member-kind
 * tree left of a search panel and the grid, adds the card commands to the 扩展 menu, and routes
 * delete through a checked handler. Every filter goes through open, which appends conditions to
 * m_base and sorts by card number: the search boxes give parameterised case-insensitive LIKE
 * conditions, the tree gives a kind condition, and both hide disabled members unless the checkbox
 * is ticked. m_shownNode records which tree node's filter is on screen, so a search followed by a
 * click on that same node shows it again.
 */
#include "members/TfrmClientInfo.h"
#include "members/TfrmClientMoney.h"
#include "members/TfrmClientTime.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/CategoryTree.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "printing/DefaultTemplates.h"
#include "frameworks/ClientKindCommands.h"
#include "members/MemberRules.h"
#include "members/MemberTemplates.h"
#include "members/TfrmClientEdit.h"
#include "members/TfrmClientExchangeCard.h"
#include "frameworks/ActionGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmClientInfo, "frmClientInfo")

namespace {
// The comma expression makes DefaultTemplates::add run during static initialisation; the bool only
// exists to carry that call.
const bool rollTemplate =
    (DefaultTemplates::add(QStringLiteral("frmClientInfo"), MemberTemplates::kRollName, MemberTemplates::roll), true);
} // namespace

namespace {
// Appended last by both load and open, so every filtered list is ordered by card number.
const QString kOrder = QStringLiteral(" Order By FClientCode");

// A typed search text as a LIKE pattern that matches it literally anywhere.
QString containing(const QString& text)
{
    QString t = text;
    // Backslashes are escaped first so that the backslashes added for % and _ are not escaped
    // again; for example "a_1%" becomes "%a\_1\%%".
    t.replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
    return '%' + t + '%';
}
} // namespace

const ListWindowDef& TfrmClientInfo::definition()
{
    // Built once, on the first call; the constructor calls definition() twice and both calls get
    // the same object.
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmClientInfo");
        d.caption = QStringLiteral("会员信息");
        d.size = {980, 560};
        d.table = QStringLiteral("Bs_ClientInfo");
        d.keyField = QStringLiteral("FClientID");
        d.codeField = QStringLiteral("FClientCode");
        d.moduleCode = QStringLiteral("Base002");
        // The password hash and the kept values are never selected into the list.
        d.sql = QStringLiteral("Select %1 From Bs_ClientInfo where 1=1").arg(Members::listColumns().join(','));
        d.columns = {GridColumn("FClientCode", "会员卡号", 90).footer("当前记录数:"),
                     GridColumn("FClientName", "车主姓名", 70).countFooter(),
                     GridColumn("FTypeName", "会员等级", 70).lookupIn("qryClientType", "FTypeID").hidden(),
                     GridColumn("FBuyCarDate", "购车日期", 80).centred(),
                     GridColumn("FCarNum", "车牌号", 80),
                     GridColumn("FColourName", "外观颜色", 60),
                     GridColumn("FCarYear", "车辆年份", 60).centred(),
                     GridColumn("FCarOutDate", "出厂日期", 80).centred(),
                     GridColumn("FCarBrand", "汽车品牌", 70),
                     GridColumn("FCarModel", "车型", 70),
                     GridColumn("FEngineNum", "发动机号", 90),
                     GridColumn("FUnderpanNum", "底盘号", 120),
                     GridColumn("FRunNum", "行驶里程", 70).right(),
                     GridColumn("FSeatNum", "座位数", 50).centred(),
                     GridColumn("FMotorMan", "司机", 60),
                     GridColumn("FWork", "单位职业", 80),
                     GridColumn("FPhone", "固定电话", 90),
                     GridColumn("FMobile", "移动电话", 90),
                     GridColumn("FAddress", "联系地址", 160),
                     GridColumn("FOther", "其他信息", 100),
                     GridColumn("FAddDate", "加入日期", 80).centred(),
                     GridColumn("FClientName", "介绍人", 70).lookupIn("qryClientInfo", "FInClientID"),
                     GridColumn("FEnable", "禁用", 40).check()};
        d.lookupToReopen = QStringLiteral("qryClientInfo");
        d.pageRows = 200;
        d.actions = {"act_Add", "act_Edit", "act_Del", "act_Refresh", "act_Export", "act_Expand", "act_Print"};
        // When the owner is not a TfrmClientInfo, the editor is given no table.
        d.createDialog = [](QWidget* owner) -> TListEditDialog* {
            auto* list = qobject_cast<TfrmClientInfo*>(owner);
            return new TfrmClientEdit(list ? &list->table() : nullptr, owner);
        };
        // Values for a new member row; the join date comes from the server's date, not the local
        // clock.
        d.defaults = [](RowSet& rows, int row) {
            rows.setValue(row, "FIsType", 0);
            rows.setValue(row, "FIsPass", 0);
            rows.setValue(row, "FEnable", 0);
            rows.setValue(row, "FAddDate", DM->GetServerDate());
            rows.setValue(row, "FFirstMoney", 0);
            rows.setValue(row, "FFirstMark", 0);
        };
        return d;
    }();
    return def;
}

TfrmClientInfo::TfrmClientInfo(QWidget* owner) : TListWindow(definition(), owner), m_base(definition().sql)
{
    // Tree | search panel over the grid.
    tv1 = new QTreeWidget(this);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setHeaderHidden(true);
    tv1->setContextMenuPolicy(Qt::CustomContextMenu);
    tv1->setMinimumWidth(150);

    auto* search = new QWidget(this);
    search->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(search);
    row->setContentsMargins(6, 4, 6, 4);
    auto edit = [&](QLineEdit*& e, const char* name, const char* label, int width) {
        e = new QLineEdit(search);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(width);
        row->addWidget(new QLabel(QString::fromUtf8(label), search));
        row->addWidget(e);
        connect(e, &QLineEdit::returnPressed, this, ActionGuard::slot(this, &TfrmClientInfo::btnQueryClick));
    };
    edit(TxtClientCode, "TxtClientCode", "会员卡号：", 90);
    edit(TxtClientName, "TxtClientName", "车主姓名：", 80);
    edit(TxtPhone, "TxtPhone", "固定电话：", 90);
    edit(TxtMobile, "TxtMobile", "移动电话：", 90);
    edit(TxtCarNum, "TxtCarNum", "车牌号码：", 80);
    TxtEnable = new QCheckBox(QStringLiteral("显示禁用"), search);
    TxtEnable->setObjectName(QStringLiteral("TxtEnable"));
    btnQuery = new QPushButton(QStringLiteral("查询"), search);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    row->addWidget(TxtEnable);
    row->addWidget(btnQuery);
    row->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmClientInfo::btnQueryClick));

    // The grid is taken out of the base layout and placed under the search panel, on the right
    // side of the splitter.
    layout()->removeWidget(DBGridEh1);
    auto* right = new QWidget(this);
    auto* col = new QVBoxLayout(right);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(search);
    col->addWidget(DBGridEh1, 1);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(tv1);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // The initial split of 160 + 820 matches the window's 980-pixel width.
    splitter->setSizes({160, 820});
    setBody(splitter);

    // A click on the node already shown shows it again (after a search, say).
    connect(tv1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { ActionGuard::run([this, node] { showKind(node); }); });
    // A click on a different node already fires currentItemChanged, so only a click on the node
    // already shown reloads here; without this check a new node would load twice.
    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (node == m_shownNode) ActionGuard::run([this, node] { showKind(node); });
    });

    // "扩展": the card commands. Top-up and counted-service sales have windows of their own.
    N1 = pm_Expand->addAction(QStringLiteral("更换会员卡"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = pm_Expand->addAction(QStringLiteral("会员续费"));
    N2->setObjectName(QStringLiteral("N2"));
    N4 = pm_Expand->addAction(QStringLiteral("计次收费"));
    N4->setObjectName(QStringLiteral("N4"));
    connect(N1, &QAction::triggered, this, ActionGuard::slot(this, &TfrmClientInfo::N1Click));
    connect(N2, &QAction::triggered, this, ActionGuard::slot(this, &TfrmClientInfo::N2Click));
    connect(N4, &QAction::triggered, this, ActionGuard::slot(this, &TfrmClientInfo::N4Click));
    connect(pm_Expand, &QMenu::aboutToShow, this, [this] {
        // Checked each time the menu opens: the card commands need at least one row in the list.
        for (QAction* a : {N1, N2, N4}) a->setEnabled(!qryMain->isEmpty());
    });

    // Every slot of this window on act_Del is dropped, so deletion only goes through act_DelMember
    // and its check.
    disconnect(act_Del, &QAction::triggered, this, nullptr);
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TfrmClientInfo::act_DelMember));
}

void TfrmClientInfo::load()
{
    // Signals stay blocked while the tree is rebuilt and the root selected, so no intermediate
    // node opens the list; the old node pointer is dropped first.
    tv1->blockSignals(true);
    m_shownNode = nullptr;
    QTreeWidgetItem* root = CategoryTree::reset(tv1, CategoryTree::Kind::ClientKind);
    tv1->setCurrentItem(root);
    tv1->blockSignals(false);
    root->setExpanded(true);
    ClientKindCommands::install(tv1, this);
    // The first list uses the search panel's conditions, which with empty boxes reduce to the
    // disabled-members filter.
    Params params;
    const QString where = searchConditions(params);
    if (!def().moduleCode.isEmpty()) ApplyToolbarRights(toolbarActions(), DM->CurRoleID, def().moduleCode);
    openQuery(m_base + where + kOrder, params);
}

QString TfrmClientInfo::enabledOnly() const
{
    // Unticked, rows whose FEnable is non-zero are hidden, and COALESCE counts a null FEnable as
    // 0, so such rows stay visible; ticked, no condition is added.
    return TxtEnable->isChecked() ? QString() : QStringLiteral(" and COALESCE(FEnable,0)=0 ");
}

void TfrmClientInfo::open(const QString& conditions, const Params& params)
{
    // m_base ends in "where 1=1", so conditions must be empty or begin with " and ".
    openQuery(m_base + conditions + kOrder, params);
}

QString TfrmClientInfo::searchConditions(Params& params) const
{
    const Dialect& d = DM->AdoConn().dialect();
    QString where;
    const QList<QPair<QLineEdit*, const char*>> boxes = {
        {TxtClientCode, "FClientCode"}, {TxtClientName, "FClientName"}, {TxtPhone, "FPhone"},
        {TxtMobile, "FMobile"},         {TxtCarNum, "FCarNum"}};
    // A box holding only spaces is skipped, but a filled box's pattern uses its untrimmed text;
    // each filled box adds one condition and one parameter, in the same order. For example, code
    // "A1" and mobile "139" give two conditions with parameters "%A1%" and "%139%".
    for (const auto& [box, column] : boxes) {
        if (box->text().trimmed().isEmpty()) continue;
        where += QStringLiteral(" and ") + d.likeInsensitive(QString::fromLatin1(column));
        params << containing(box->text());
    }
    return where + enabledOnly();
}

void TfrmClientInfo::btnQueryClick()
{
    Params params;
    const QString where = searchConditions(params);
    // No node counts as shown after a search, so a later click on the tree's current node applies
    // its filter again.
    m_shownNode = nullptr;
    open(where, params);
}

void TfrmClientInfo::showKind(QTreeWidgetItem* node)
{
    if (!node || node->text(0) == CategoryTree::kPlaceholder) return;
    m_shownNode = node;
    // The root node lists every member, still subject to the disabled-members filter.
    if (!node->parent()) {
        open(enabledOnly(), {});
        return;
    }
    // The kind's key is looked up by the node's trimmed caption.
    const QString kind = DM->QueryValue(QStringLiteral("Select FTypeID From Bs_ClientTypeInfo Where FTypeName=?"),
                                        {node->text(0).trimmed()});
    open(enabledOnly() + QStringLiteral(" And FClientTypeID=?"), {kind});
}

QString TfrmClientInfo::currentClientID() const
{
    const int row = DBGridEh1->currentSourceRow();
    // A negative source row means no current record, which gives an empty key.
    return row < 0 ? QString() : qryMain->value(row, QStringLiteral("FClientID")).toString();
}

void TfrmClientInfo::act_DelMember()
{
    if (qryMain->isEmpty()) return;
    const Members::Refusal refusal = Members::deleteCheck(currentClientID());
    if (refusal.refused()) {
        Prompt::hint(refusal.message);
        return;
    }
    // Removed through the table only after Members::deleteCheck raised no refusal.
    table().remove(DBGridEh1->currentSourceRow());
}

void TfrmClientInfo::N1Click()
{
    // A true result from the rights check ends the command.
    if (DM->CheckRight(QStringLiteral("Base002"), QStringLiteral("更换会员卡"), true)) return;
    if (qryMain->isEmpty()) return;
    const QString id = currentClientID();
    if (id.isEmpty()) return;
    // The built-in member and disabled members are refused before the dialog opens.
    if (id == Members::kWalkInID) {
        Prompt::hint(QStringLiteral("系统内置会员，不允许换卡！"));
        return;
    }
    if (Members::isDisabled(id)) {
        Prompt::hint(QStringLiteral("该会员卡已禁用，不允许换卡！"));
        return;
    }
    TfrmClientExchangeCard dlg(this);
    dlg.setClientID(id);
    // Reloaded only after an accepted exchange, so the list shows the new card number.
    if (dlg.exec() == QDialog::Accepted) table().load();
}

void TfrmClientInfo::N2Click()
{
    if (DM->CheckRight(QStringLiteral("Base002"), QStringLiteral("会员续费"), true)) return;
    if (qryMain->isEmpty()) return;
    const QString id = currentClientID();
    if (id.isEmpty()) return;
    // The list is reloaded only when TfrmClientMoney::open reports a stored top-up.
    if (TfrmClientMoney::open(id, this)) table().load();
}

void TfrmClientInfo::N4Click()
{
    if (DM->CheckRight(QStringLiteral("Base002"), QStringLiteral("计次收费"), true)) return;
    if (qryMain->isEmpty()) return;
    const QString id = currentClientID();
    // The counted-service window's result is not used, and the list is not reloaded.
    if (!id.isEmpty()) TfrmClientTime::open(id, this);
}
