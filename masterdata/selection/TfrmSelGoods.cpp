/*
 * Builds the goods selection dialog and the per-caller behaviour layered on TSelectDialog. The
 * constructor adds a read-only stock box, a discount box and a select-all button to the search
 * bar. setCallerKey() shows or hides the discount box and select-all according to the GoodsPick
 * rule for the key. The same rule decides which warehouse's stock baseFilter() sums and which
 * goods callerConditions() offers. choose() sends a double click to the stock list, to
 * SelID/SelName, or to the bill through take(); btnSelectAllClick() feeds every listed row through
 * take(); currentRowChanged() keeps the stock box in step with the grid cursor.
 */
#include "masterdata/selection/TfrmSelGoods.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/GoodsPick.h"
#include "core/SearchFilter.h"
#include "frameworks/WindowRegistry.h"
#include "masterdata/MasterRules.h"
#include "masterdata/TfrmGoodsInfo.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/selection/SelectionCallers.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QARVO_REGISTER_WINDOW(TfrmSelGoods, "frmSelGoods")

namespace {
const QString kStockList = QStringLiteral("frmStockList");
}

const SelectDialogDef& TfrmSelGoods::definition()
{
    static const SelectDialogDef def = [] {
        SelectDialogDef d;
        d.caption = QStringLiteral("选择商品");
        d.windowKey = QStringLiteral("frmSelGoods");
        d.size = {860, 520};
        d.listLabel = QStringLiteral("商品信息");
        d.queryHint = QStringLiteral("输入商品编号、名称或条形码");
        // The stock total per listed row only: the list is read a page at a time.
        d.baseSql = QStringLiteral("Select A.*,(select sum(S.FAmount) from C_StockMain S where S.FGoodsID=A.FGoodsID) FStockAmount\n"
                                   "From Bs_GoodsInfo A Where 1=1");
        d.pageRows = 200;
        d.orderBy = QStringLiteral(" Order By A.FGoodsCode");
        d.searchColumns = {QStringLiteral("A.FGoodsCode"), QStringLiteral("A.FGoodsName"), QStringLiteral("A.FBarCode")};
        d.enableColumn = QStringLiteral("A.FEnable");
        d.disabledCaption = QStringLiteral("显示禁用商品");
        d.tree = SelectDialogDef::Tree::GoodsType;
        d.treeColumn = QStringLiteral("A.FTypeID");
        // The maintenance buttons obey the goods list's rights.
        d.rightsModule = QStringLiteral("Base005");
        // The goods window's columns, without its footers.
        d.columns = TfrmGoodsInfo::definition().columns;
        // Footers are cleared on this copy only; the goods window's own definition keeps its
        // footers.
        for (GridColumn& c : d.columns) c.footerKind = FooterKind::None;
        return d;
    }();
    return def;
}

TfrmSelGoods::TfrmSelGoods(QWidget* owner) : TSelectDialog(definition(), goodsMaintenance(), owner)
{
    auto* bar = static_cast<QHBoxLayout*>(searchBar()->layout());
    bar->addWidget(new QLabel(QStringLiteral("当前库存："), searchBar()));
    TxtStockAmount = new QLineEdit(searchBar());
    TxtStockAmount->setObjectName(QStringLiteral("TxtStockAmount"));
    TxtStockAmount->setReadOnly(true);
    TxtStockAmount->setFixedWidth(80);
    TxtStockAmount->setAlignment(Qt::AlignRight);
    // Filtered so that focusing the box sends the focus back to the grid (see eventFilter).
    TxtStockAmount->installEventFilter(this);
    bar->addWidget(TxtStockAmount);
    lblDiscount = new QLabel(QStringLiteral("折扣："), searchBar());
    TxtDiscount = new QLineEdit(searchBar());
    TxtDiscount->setObjectName(QStringLiteral("TxtDiscount"));
    TxtDiscount->setFixedWidth(60);
    // Limits typing to numbers from 0 to 1000 with at most two decimals; an empty box means no
    // discount (see discountBox()).
    TxtDiscount->setValidator(new QDoubleValidator(0, 1000, 2, TxtDiscount));
    btnSelectAll = new QPushButton(QStringLiteral("全选"), searchBar());
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setAutoDefault(false);
    bar->addWidget(lblDiscount);
    bar->addWidget(TxtDiscount);
    lblPercent = new QLabel(QStringLiteral("%"), searchBar());
    bar->addWidget(lblPercent);
    bar->addWidget(btnSelectAll);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmSelGoods::btnSelectAllClick);
    // Applies the rule for the empty key, so the discount controls and select-all start out shown
    // or hidden as they would be for a dialog with no caller.
    setCallerKey({});
}

void TfrmSelGoods::setCallerKey(const QString& callerKey)
{
    m_callerKey = callerKey;
    const GoodsPickRule rule = GoodsPick::ruleFor(callerKey);
    lblDiscount->setVisible(rule.discountBox);
    TxtDiscount->setVisible(rule.discountBox);
    lblPercent->setVisible(rule.discountBox);
    btnSelectAll->setVisible(rule.selectAll);
}

SearchFilter TfrmSelGoods::baseFilter() const
{
    // A bill whose lines leave from its header's warehouse (else the goods' own) shows the
    // stock of that warehouse; other callers the stock over all warehouses.
    const GoodsPickRule::Stock stock = GoodsPick::ruleFor(m_callerKey).stock;
    // Every other stock rule keeps the definition's base text, which sums the stock over all
    // warehouses.
    if (stock != GoodsPickRule::Stock::HeaderElseGoods && stock != GoodsPickRule::Stock::HeaderElseGoodsElseNull)
        return TSelectDialog::baseFilter();
    TakesLines* bill = BillLineTargets::find(m_callerKey);
    // With no bill under the key, or an empty header warehouse, the sub-select falls back to each
    // goods item's own A.FStockID.
    const QVariant header = bill ? bill->billSession().header(QStringLiteral("FStockID")) : QVariant();
    const bool byHeader = !header.isNull() && !header.toString().isEmpty();
    SearchFilter f = SearchFilter::raw(
        QStringLiteral("Select A.*,(select sum(S.FAmount) from C_StockMain S where S.FGoodsID=A.FGoodsID and S.FStockID=%1)"
                       " FStockAmount\nFrom Bs_GoodsInfo A Where 1=1")
            .arg(byHeader ? QStringLiteral("?") : QStringLiteral("A.FStockID")));
    // The header warehouse is bound as a parameter rather than pasted into the SQL: a header of
    // "03" gives S.FStockID=? with params ["03"].
    if (byHeader) f.params << header.toString();
    return f;
}

// The offer condition that GoodsPick gives for the caller key narrows the base text to the goods
// that caller may take.
SearchFilter TfrmSelGoods::callerConditions() const { return SearchFilter::raw(GoodsPick::ruleFor(m_callerKey).offerCondition()); }

void TfrmSelGoods::showEvent(QShowEvent* e)
{
    // The unit, colour and provider lookups are reopened before the base show loads the list.
    for (const char* list : {"qryUnit", "qryColour", "qryProvider"}) DM->reopenLookup(QString::fromLatin1(list));
    TSelectDialog::showEvent(e);
}

QVariant TfrmSelGoods::discountBox() const
{
    const QString t = TxtDiscount->text().trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

bool TfrmSelGoods::take(int sourceRow, const QVariant& discount)
{
    TakesLines* bill = BillLineTargets::find(m_callerKey);
    // Returns false when no bill is registered under the key or the bill refuses the goods;
    // select-all stops at the first false.
    return bill && bill->takeGoods(record(sourceRow), discount);
}

void TfrmSelGoods::choose(int sourceRow)
{
    const QString id = qryMain->value(sourceRow, QStringLiteral("FGoodsID")).toString();
    const QString name = qryMain->value(sourceRow, QStringLiteral("FGoodsName")).toString();
    // The stock list takes only the key and name and the dialog closes; a dialog with no caller
    // returns them in SelID/SelName; any other key keeps the dialog open and writes a bill line.
    if (m_callerKey == kStockList) {
        if (auto* list = SelectionCallers::find<TakesGoodsItem>(m_callerKey)) list->takeGoodsItem(id, name);
        close();
        return;
    }
    if (m_callerKey.isEmpty()) {
        DM->SelID = id;
        DM->SelName = name;
        close();
        return;
    }
    take(sourceRow, discountBox());
}

void TfrmSelGoods::btnSelectAllClick()
{
    if (!btnSelectAll->isVisible() || qryMain->isEmpty()) return;
    // Every page is read first, so a paged list of, say, 450 rows takes all 450 and not only the
    // 200 read so far.
    fetchAll();
    QVariant discount = discountBox();
    // When the rule has a discount box but nothing is typed in it, the current row's FDiscount
    // becomes the single discount for every row taken.
    if (GoodsPick::ruleFor(m_callerKey).discountBox && !discount.isValid()) {
        const int current = DBGridEh1->currentSourceRow();
        if (current >= 0) discount = qryMain->value(current, QStringLiteral("FDiscount"));
    }
    // The cursor walks the view rows in order, so the grid's current sort and filter decide which
    // source rows are taken and in what order.
    for (int view = 0; view < DBGridEh1->rowCount(); ++view) {
        DBGridEh1->setCurrentRow(view);
        if (!take(DBGridEh1->currentSourceRow(), discount)) return;
    }
}

void TfrmSelGoods::currentRowChanged(int sourceRow)
{
    // With no current row (-1) the box shows 0.
    const double amount = sourceRow < 0 ? 0 : qryMain->value(sourceRow, QStringLiteral("FStockAmount")).toDouble();
    TxtStockAmount->setText(DisplayFormat::apply(fmt::quantity, amount));
}

bool TfrmSelGoods::eventFilter(QObject* watched, QEvent* event)
{
    // The stock box only shows: a click hands the focus back to the grid.
    if (watched == TxtStockAmount && event->type() == QEvent::FocusIn) DBGridEh1->view()->setFocus();
    return TSelectDialog::eventFilter(watched, event);
}

SelectMaintenance TfrmSelGoods::goodsMaintenance()
{
    SelectMaintenance m;
    m.list = &TfrmGoodsInfo::definition();
    m.remove = [](ListTable& table, int row) { return MasterRules::remove(TfrmGoodsInfo::deleteRules(), table, row); };
    return m;
}
