/*
 * Registers the goods list under "frmGoodsInfo": a category tree on the left and, on the right,
 * the toolbar, a search bar and the grid, split side by side. load applies toolbar rights, opens
 * the goods without a category filter, refreshes the lists the lookup columns show and reloads the
 * tree with m_loading set, so the tree's selection signal is ignored meanwhile. A tree selection,
 * the disabled-goods box and the search each reopen the grid with a filter GoodsRules builds from
 * the definition's SQL.
 */
#include "masterdata/TfrmGoodsInfo.h"

#include "core/DataModule.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/CategoryTreeView.h"
#include "masterdata/GoodsRules.h"
#include "masterdata/TfrmGoodsEdit.h"
#include "frameworks/ActionGuard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmGoodsInfo, "frmGoodsInfo")

const ListWindowDef& TfrmGoodsInfo::definition()
{
    static const ListWindowDef def = [] {
        ListWindowDef d;
        d.windowKey = QStringLiteral("frmGoodsInfo");
        d.caption = QStringLiteral("商品管理");
        d.size = {1000, 600};
        d.table = QStringLiteral("Bs_GoodsInfo");
        d.keyField = QStringLiteral("FGoodsID");
        d.codeField = QStringLiteral("FGoodsCode");
        d.moduleCode = QStringLiteral("Base005");
        d.sql = QStringLiteral("Select * From Bs_GoodsInfo Where 1=1");
        d.pageRows = 200;
        d.columns = {GridColumn("FGoodsCode", "商品编号", 80).footer("当前记录数:"),
                     GridColumn("FGoodsName", "中文品名", 180).countFooter(),
                     GridColumn("FEnglishName", "英文品名", 100),
                     GridColumn("FEnable", "禁用", 40).check(),
                     GridColumn("FChUnitName", "单位", 45).centred().lookupIn("qryUnit", "FUnitID"),
                     GridColumn("FSpec", "规格型号", 100),
                     GridColumn("FChColourName", "颜色", 50).centred().lookupIn("qryColour", "FColourID"),
                     GridColumn("FLowStock", "最低库存", 60).right(),
                     GridColumn("FBuyPrice", "预设进价", 70).right(),
                     GridColumn("FDiscount", "零售折扣", 60).right(),
                     GridColumn("FSalePrice", "预设售价", 70).right(),
                     GridColumn("FProviderName", "生产厂商", 150).lookupIn("qryProvider", "FProviderID"),
                     GridColumn("FBarCode", "商品条码", 110),
                     GridColumn("FRemark", "备注", 150)};
        // No lookupToReopen is set here; TfrmGoodsEdit::done reopens qryGoodsInfo itself after a
        // save.
        d.actions = {"act_Add", "act_Edit", "act_Del", "act_Refresh", "act_Export", "act_Print"};
        d.createDialog = [](QWidget* owner) { return new TfrmGoodsEdit(owner); };
        d.defaults = GoodsRules::defaults;
        return d;
    }();
    return def;
}

const DeleteRules& TfrmGoodsInfo::deleteRules()
{
    static const DeleteRules rules = [] {
        DeleteRules r;
        // Names the current goods in the question, e.g. 确定删除商品[A]吗? for a row named A.
        r.question = [](RowSet& rows, int row) {
            return QStringLiteral("确定删除商品[") + rows.value(row, "FGoodsName").toString() + QStringLiteral("]吗?");
        };
        return r;
    }();
    return rules;
}

TfrmGoodsInfo::TfrmGoodsInfo(QWidget* owner) : TMasterListWindow(definition(), deleteRules(), owner)
{
    auto* split = new QSplitter(Qt::Horizontal, this);

    auto* left = new QGroupBox(QStringLiteral("类别管理"), split);
    auto* leftLay = new QVBoxLayout(left);
    tv1 = new CategoryTreeView(CategoryRules::Kind::GoodsType, left);
    leftLay->addWidget(tv1, 1);
    auto* hint = new QLabel(QStringLiteral("单击右键,在弹出菜单中选择不同\n菜单项进行类别的添加,修改,删除!"), left);
    leftLay->addWidget(hint);

    auto* right = new QGroupBox(QStringLiteral("商品列表"), split);
    auto* rightLay = new QVBoxLayout(right);
    // ToolBar1 and DBGridEh1 are placed inside the right group box, so the base window's toolbar
    // and grid show up there.
    rightLay->addWidget(ToolBar1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("商品信息(F6)："), right));
    cxQuery = new QLineEdit(right);
    cxQuery->setObjectName(QStringLiteral("cxQuery"));
    cxQuery->setToolTip(QStringLiteral("可以输入商品编号,名称查询"));
    cxQuery->setPlaceholderText(QStringLiteral("可以输入商品编号,名称查询"));
    search->addWidget(cxQuery, 1);
    btnQuery = new QPushButton(QStringLiteral("查询"), right);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    // Return in cxQuery already runs the query through returnPressed; a button that is not
    // auto-default is not pressed by Return a second time.
    btnQuery->setAutoDefault(false);
    search->addWidget(btnQuery);
    cxDisplay = new QCheckBox(QStringLiteral("显示禁用商品"), right);
    cxDisplay->setObjectName(QStringLiteral("cxDisplay"));
    search->addWidget(cxDisplay);
    rightLay->addLayout(search);
    rightLay->addWidget(DBGridEh1, 1);

    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // The starting widths add up to the window's 1000; stretch factor 1 gives later width changes
    // to the goods side.
    split->setSizes({220, 780});
    layout()->addWidget(split);

    connect(tv1, &QTreeWidget::currentItemChanged, this, ActionGuard::slot(this, &TfrmGoodsInfo::tv1Change));
    connect(cxDisplay, &QCheckBox::clicked, this, ActionGuard::slot(this, &TfrmGoodsInfo::cxDisplayClick));
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmGoodsInfo::btnQueryClick));
    connect(cxQuery, &QLineEdit::returnPressed, this, ActionGuard::slot(this, &TfrmGoodsInfo::btnQueryClick));
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    // F6 moves to the search box and selects its text, so typing replaces the last query.
    connect(f6, &QShortcut::activated, this, [this] {
        cxQuery->setFocus();
        cxQuery->selectAll();
    });
}

void TfrmGoodsInfo::open(const QString& sql, const QVariantList& params) { openQuery(sql, params); }

void TfrmGoodsInfo::load()
{
    // Rights go on the toolbar before any query opens.
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, def().moduleCode);
    // The first open has no category and leaves disabled goods out.
    const GoodsRules::Filter f = GoodsRules::byCategory(def().sql, {}, false);
    open(f.sql, f.params);
    // The lists the columns show, read again only when their tables changed.
    for (const char* list : {"qryUnit", "qryColour", "qryProvider"}) DM->refreshLookup(QString::fromLatin1(list));
    // reload changes the tree's current item; with m_loading set, tv1Change skips the query those
    // changes would start.
    m_loading = true;
    tv1->reload();
    m_loading = false;
}

void TfrmGoodsInfo::tv1Change()
{
    // Nothing to do during reload or when the tree has no current item.
    if (m_loading || !tv1->currentItem()) return;
    const QString key = tv1->selectedKey();
    // The root with an empty key passes and opens every category; any other node must still have a
    // key.
    if (!tv1->isRootSelected() && key.isEmpty()) return; // a node whose category is gone
    const GoodsRules::Filter f = GoodsRules::byCategory(def().sql, key, cxDisplay->isChecked());
    open(f.sql, f.params);
}

void TfrmGoodsInfo::cxDisplayClick()
{
    // Passes no category, so toggling the box lists all categories, not the tree's current one.
    const GoodsRules::Filter f = GoodsRules::byCategory(def().sql, {}, cxDisplay->isChecked());
    open(f.sql, f.params);
}

void TfrmGoodsInfo::btnQueryClick()
{
    // When bySearch gives no filter the grid keeps its current rows.
    if (const auto f = GoodsRules::bySearch(def().sql, cxQuery->text(), cxDisplay->isChecked())) open(f->sql, f->params);
}
