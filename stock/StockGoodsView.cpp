/*
 * A query window over goods, with a category tree as its side panel and text filters above the
 * grid. With currentStock it also gets a warehouse-name box and a positive-amount check, and
 * filter() reads these only when they exist. The query button and a click on a category both mark
 * the window as filtered and open it with the current filter. Refreshes then repeat the same kind
 * of query.
 */
#include "stock/StockGoodsView.h"

#include "frameworks/ActionGuard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Adds a caption and a narrow named edit box to the filter row, and returns the box.
QLineEdit* filterBox(QHBoxLayout* lay, QWidget* parent, const QString& label, const QString& name)
{
    lay->addWidget(new QLabel(label, parent));
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(110);
    lay->addWidget(e);
    return e;
}
} // namespace

StockGoodsView::StockGoodsView(const QueryWindowDef& def, bool currentStock, QWidget* owner) : TQueryWindow(def, owner)
{
    auto* group = new QGroupBox(QStringLiteral("商品类别"), this);
    auto* g = new QVBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("类别名称："), group));
    tv1 = new CategoryTreeView(CategoryRules::Kind::GoodsType, group);
    tv1->setObjectName(QStringLiteral("tv1"));
    g->addWidget(tv1, 1);
    g->addWidget(new QLabel(QStringLiteral("单击右键,在弹出菜单中选择不同\n菜单项进行类别的添加,修改,删除!"), group));
    setSidePanel(group);
    tv1->reload();
    connect(tv1, &QTreeWidget::itemClicked, this, ActionGuard::slot([this] { btnQueryClick(); }));

    edtGoodsCode = filterBox(filters, Panel1, QStringLiteral("商品编号："), QStringLiteral("edtGoodsCode"));
    edtGoodsName = filterBox(filters, Panel1, QStringLiteral("商品名称："), QStringLiteral("edtGoodsName"));
    edtSpec = filterBox(filters, Panel1, QStringLiteral("规格型号："), QStringLiteral("edtSpec"));
    // These two widgets exist only for the current-stock view. filter() tests them before reading.
    if (currentStock) {
        edtStockName = filterBox(filters, Panel1, QStringLiteral("仓库名称："), QStringLiteral("edtStockName"));
        chkAmount = new QCheckBox(QStringLiteral("库存数量大于零"), Panel1);
        chkAmount->setObjectName(QStringLiteral("chkAmount"));
        // The positive-amount check starts on.
        chkAmount->setChecked(true);
        filters->addWidget(chkAmount);
    }
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    filters->addWidget(btnQuery);
    filters->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
}

StockViewRules::GoodsFilter StockGoodsView::filter() const
{
    StockViewRules::GoodsFilter f;
    f.code = edtGoodsCode->text();
    f.name = edtGoodsName->text();
    f.spec = edtSpec->text();
    if (edtStockName) f.stockName = edtStockName->text();
    if (chkAmount) f.positiveOnly = chkAmount->isChecked();
    // With the root selected, no category limits the query.
    if (!tv1->isRootSelected()) f.typeName = tv1->selectedName();
    return f;
}

void StockGoodsView::btnQueryClick()
{
    // From the first query on, runQuery keeps applying the filters instead of opening all rows.
    m_filtered = true;
    open(true);
}

// "刷新" and the first show: the last query again (none yet: all rows).
void StockGoodsView::runQuery() { open(m_filtered); }
