/*
 * Implements the generic selection dialog. From a SelectDialogDef it builds a search bar, a grid
 * over qryMain and, for tree dialogs, a category tree beside them. The list opens on the first
 * show, from the base filter plus callerConditions. After that, the search button, the disabled
 * box and tree clicks reopen qryMain from that stored base, and a double-clicked row goes to
 * choose. When a maintenance list is given, add, edit and delete run its edit dialog over a
 * ListTable on the same query.
 */
#include "masterdata/selection/TSelectDialog.h"

#include "core/DataModule.h"
#include "core/SearchFilter.h"
#include "frameworks/CategoryTree.h"
#include "masterdata/CategoryTreeView.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/TListEditDialog.h"
#include "frameworks/list/TfrmAllForm_Edit.h"
#include "masterdata/selection/SelectQuery.h"
#include "frameworks/ActionGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QShortcut>
#include <QSqlField>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TSelectDialog::TSelectDialog(const SelectDialogDef& def, const SelectMaintenance& maintenance, QWidget* owner)
    : TfrmAllFormParent(owner), m_def(def), m_maintenance(maintenance), m_base(std::make_unique<SearchFilter>()),
      m_listed(std::make_unique<SearchFilter>())
{
    setObjectName(def.windowKey.isEmpty() ? QStringLiteral("frmSelect") : def.windowKey);
    setWindowTitle(def.caption);
    resize(def.size);

    // Without a maintenance list there is no ListTable and the three actions stay hidden. Each
    // maintenance handler also returns at once when m_table is null.
    if (m_maintenance.list) {
        m_table = std::make_unique<ListTable>(*m_maintenance.list, *qryMain);
        for (QAction* a : {act_Add, act_Edit, act_Del}) a->setVisible(true);
        connect(act_Add, &QAction::triggered, this, ActionGuard::slot(this, &TSelectDialog::act_AddExecute));
        connect(act_Edit, &QAction::triggered, this, ActionGuard::slot(this, &TSelectDialog::act_EditExecute));
        connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TSelectDialog::act_DelExecute));
    }

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLay = new QVBoxLayout(group);
    groupLay->setContentsMargins(4, 4, 4, 4);
    m_searchBar = new QWidget(group);
    auto* bar = new QHBoxLayout(m_searchBar);
    bar->setContentsMargins(0, 0, 0, 0);
    lblQuery = new QLabel(def.listLabel + QStringLiteral("(F6)："), m_searchBar);
    cxQuery = new QLineEdit(m_searchBar);
    cxQuery->setObjectName(QStringLiteral("cxQuery"));
    cxQuery->setPlaceholderText(def.queryHint);
    btnQuery = new QPushButton(QStringLiteral("查询"), m_searchBar);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    // With queryIsDefault set, the button is the dialog default and Enter runs the search.
    // returnPressed is therefore connected only in the other case, so one Enter gives one search.
    btnQuery->setAutoDefault(def.queryIsDefault);
    btnQuery->setDefault(def.queryIsDefault);
    bar->addWidget(lblQuery);
    bar->addWidget(cxQuery, 1);
    bar->addWidget(btnQuery);
    // The disabled box exists only when the definition names an enable column. Elsewhere the code
    // tests cxDisplay before reading it.
    if (!def.enableColumn.isEmpty()) {
        cxDisplay = new QCheckBox(def.disabledCaption, m_searchBar);
        cxDisplay->setObjectName(QStringLiteral("cxDisplay"));
        bar->addWidget(cxDisplay);
        connect(cxDisplay, &QCheckBox::toggled, this, ActionGuard::slot(this, &TSelectDialog::btnQueryClick));
    }
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot(this, &TSelectDialog::btnQueryClick));
    if (!def.queryIsDefault) connect(cxQuery, &QLineEdit::returnPressed, this, ActionGuard::slot(this, &TSelectDialog::btnQueryClick));
    groupLay->addWidget(m_searchBar);

    DBGridEh1 = new DataGrid(group);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(def.columns);
    DBGridEh1->setWindowKey(def.windowKey);
    DBGridEh1->setSourceModel(qryMain);
    DBGridEh1->setFooterVisible(false);
    groupLay->addWidget(DBGridEh1, 1);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) { ActionGuard::run([this, row] { chooseRow(row); }); });
    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this,
            [this](int row) { ActionGuard::run([this, row] { currentRowChanged(row); }); });
    // After every reset of qryMain, the current row is reported again, so currentRowChanged also
    // sees the row of a freshly opened list.
    connect(qryMain, &QAbstractItemModel::modelReset, this, [this] { currentRowChanged(DBGridEh1->currentSourceRow()); });

    if (def.tree != SelectDialogDef::Tree::None) {
        auto* split = new QSplitter(Qt::Horizontal, this);
        // The tree with the category commands of the master window; loaded here, so that
        // the root opens on its categories.
        tv1 = new CategoryTreeView(def.tree == SelectDialogDef::Tree::GoodsType ? CategoryRules::Kind::GoodsType
                                                                                 : CategoryRules::Kind::ClientKind,
                                   split);
        split->addWidget(tv1);
        split->addWidget(group);
        // The tree gets 160 pixels and the group gets the rest of the definition's width. For
        // example, a width of 720 gives the group 560.
        split->setSizes({160, def.size.width() - 160});
        setBody(split);
        connect(tv1, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* node) { ActionGuard::run([this, node] { showNode(node); }); });
    } else {
        setBody(group);
    }

    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    // F6, which the search label names, moves focus to the search line and selects its text so it
    // can be typed over.
    connect(f6, &QShortcut::activated, this, [this] {
        cxQuery->setFocus();
        cxQuery->selectAll();
    });
}

TSelectDialog::~TSelectDialog() = default;

SearchFilter TSelectDialog::callerConditions() const { return {}; }

SearchFilter TSelectDialog::baseFilter() const { return SearchFilter::raw(m_def.baseSql); }

QString TSelectDialog::baseText() const { return m_base->sql; }

void TSelectDialog::showEvent(QShowEvent* e)
{
    TfrmAllFormParent::showEvent(e);
    // The list opens and the column settings load only on the first show. Later shows keep the
    // list as it is.
    if (m_shown) return;
    m_shown = true;
    if (!m_def.rightsModule.isEmpty()) ApplyToolbarRights(toolbarActions(), DM->CurRoleID, m_def.rightsModule);
    // The master list's rights narrow its maintenance; whoever may pick may close.
    act_Close->setEnabled(true);
    // The base is fixed once, here. Every later search and tree filter starts from this copy
    // rather than building the base filter again.
    SearchFilter base = baseFilter();
    base += callerConditions();
    *m_base = base;
    openList();
    LoadGridColumns(DM->CurUserID, m_def.windowKey, DBGridEh1);
}

void TSelectDialog::done(int r)
{
    // Tells the list table that the dialog is closing before the base class finishes the close.
    if (m_table) m_table->closed();
    TfrmAllFormParent::done(r);
}

void TSelectDialog::open(const SearchFilter& filter)
{
    *m_listed = filter;
    // A paged list reads a page now and the next as its end comes into view.
    qryMain->setSql(filter.sql, filter.params);
    qryMain->setFetchSize(m_def.pageRows);
    qryMain->open();
}

bool TSelectDialog::fetchMore()
{
    // Returns true only when the fetch really added rows, so a caller looping on it stops on an
    // empty last page.
    if (!qryMain->canFetchMore()) return false;
    const int before = qryMain->rowCount();
    qryMain->fetchMore();
    return qryMain->rowCount() > before;
}

void TSelectDialog::fetchAll() { qryMain->fetchAll(); }

void TSelectDialog::btnQueryClick()
{
    // Ignored before the first show, while m_base holds no base yet.
    if (!m_shown) return;
    open(SelectQuery::search(m_def, *m_base, cxQuery->text(), cxDisplay && cxDisplay->isChecked()));
}

void TSelectDialog::showNode(QTreeWidgetItem* node)
{
    if (!node || CategoryTree::isPlaceholder(node)) return;
    open(SelectQuery::category(m_def, *m_base, node->text(0), cxDisplay && cxDisplay->isChecked()));
}

void TSelectDialog::chooseRow(int sourceRow)
{
    // Guards against a double-click on an empty list or an out-of-range row before choose runs.
    if (qryMain->isEmpty() || sourceRow < 0 || sourceRow >= qryMain->rowCount()) return;
    choose(sourceRow);
}

int TSelectDialog::rowCount() const { return qryMain->rowCount(); }

QSqlRecord TSelectDialog::record(int sourceRow) const
{
    QSqlRecord r;
    for (int i = 0; i < qryMain->fieldCount(); ++i) {
        QSqlField f(qryMain->fieldName(i));
        f.setValue(qryMain->value(sourceRow, i));
        r.append(f);
    }
    return r;
}

bool TSelectDialog::runDialog(int row, const QString& suffix)
{
    // A dialog hook in the maintenance settings takes priority over the list's own createDialog.
    TListEditDialog* dlg = m_maintenance.dialog ? m_maintenance.dialog(*m_table, this) : m_maintenance.list->createDialog(this);
    dlg->setWindowTitle(dlg->windowTitle() + suffix);
    dlg->bind(m_table.get(), row);
    const int result = dlg->exec();
    delete dlg;
    // Any result other than mrOk or mrYes cancels the pending add or edit on the table. mrYes
    // keeps the row but returns false, which ends the add loop. mrOk returns true and lets the
    // loop go on.
    if (result != mrOk && result != mrYes) {
        m_table->cancel();
        return false;
    }
    DBGridEh1->setCurrentSourceRow(row);
    return result == mrOk;
}

void TSelectDialog::act_AddExecute()
{
    if (!m_table || !act_Add->isEnabled()) return;
    // Adds one row after another: each dialog closed with mrOk starts another add. The loop ends
    // when beginAdd refuses or a dialog ends any other way.
    for (;;) {
        const int row = m_table->beginAdd();
        if (row < 0) return;
        if (!runDialog(row, QStringLiteral("--增加"))) return;
    }
}

void TSelectDialog::act_EditExecute()
{
    if (!m_table || qryMain->isEmpty() || !act_Edit->isEnabled()) return;
    const int row = DBGridEh1->currentSourceRow();
    // beginEdit can refuse the row, and then no dialog opens.
    if (row < 0 || !m_table->beginEdit(row)) return;
    // An edit closed with mrOk carries on into the add loop.
    if (runDialog(row, QStringLiteral("--修改"))) act_AddExecute();
}

void TSelectDialog::act_DelExecute()
{
    if (!m_table || qryMain->isEmpty() || !act_Del->isEnabled()) return;
    const int row = DBGridEh1->currentSourceRow();
    if (row < 0) return;
    // A remove hook in the maintenance settings replaces ListTable::remove, and its result is not
    // used here.
    if (m_maintenance.remove) m_maintenance.remove(*m_table, row);
    else m_table->remove(row);
}
