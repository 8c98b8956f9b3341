/*
 * Registers the goods dialog under "frmGoodsEdit" and builds it from a two-column definition with
 * five lookup pickers and GoodsRules checks. The constructor adds a stock/service radio pair and a
 * hidden opening-quantity group below the definition's grid. Each show reopens the warehouse and
 * category lists, sets the radio from the row and runs applyProperty, which writes the choice into
 * the row, reloads the controls and then lays the purchased cost over the cost field. Double
 * clicks open a category selector or a list window and refill the combo; done reopens the goods
 * lookup after a save.
 */
#include "masterdata/TfrmGoodsEdit.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/GoodsRules.h"
#include "masterdata/LookupCombo.h"
#include "masterdata/TfrmSelBKind.h"
#include "frameworks/ActionGuard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

QARVO_REGISTER_WINDOW(TfrmGoodsEdit, "frmGoodsEdit")

const MasterDialogDef& TfrmGoodsEdit::definition()
{
    static const MasterDialogDef def = [] {
        MasterDialogDef d;
        d.caption = QStringLiteral("商品信息");
        d.clientSize = {600, 420};
        d.formColumns = 2;
        d.enterMoves = false;
        using F = MasterField;
        // Builds a Lookup field; a null required text becomes an empty message, leaving the field
        // optional, while list and shown name the lookup list and the column the combo displays.
        auto lookup = [](const char* name, const char* label, const char* field, const char* required, const char* list,
                         const char* shown) {
            F f{name, label, field, required ? QString::fromUtf8(required) : QString(), F::Lookup};
            f.lookupList = QString::fromUtf8(list);
            f.lookupShown = QString::fromUtf8(shown);
            return f;
        };
        d.fields = {lookup("cxType", "所属类别", "FTypeID", "所属类别不能为空!", "qryType", "FTypeName"),
                    {"cxGoodsCode", "商品编号", "FGoodsCode", "商品编号不能为空!"},
                    {"cxGoodsName", "商品名称", "FGoodsName", "商品名称不能为空!"},
                    {"cxEnglishName", "英文名称", "FEnglishName", {}},
                    {"cxSpec", "规格型号", "FSpec", {}},
                    {"cxBarCode", "商品条码", "FBarCode", {}},
                    lookup("cxUnit", "单    位", "FUnitID", "商品单位不能为空!", "qryUnit", "FChUnitName"),
                    lookup("cxColour", "颜    色", "FColourID", nullptr, "qryColour", "FChColourName"),
                    lookup("cxProvider", "生产厂商", "FProviderID", nullptr, "qryProvider", "FProviderName"),
                    lookup("cxStock", "存放仓库", "FStockID", nullptr, "qryStock", "FStockName"),
                    {"cxDiscount", "零售折扣", "FDiscount", {}, F::Number},
                    {"cxBuyPrice", "预设进价", "FBuyPrice", {}, F::Number},
                    {"cxSalePrice", "预设售价", "FSalePrice", {}, F::Number},
                    {"cxLowStock", "库存下限", "FLowStock", {}, F::Number},
                    {"cxCostPrice", "成 本 价", "FInitCostPrice", {}, F::Number},
                    {"cxMargin", "利 润 率", "FMargin", {}, F::Number},
                    {"cxFoster", "保养周期", "FFoster", {}, F::Number},
                    {"cxIsFoster", "保养项目", "FIsFoster", {}, F::Check},
                    {"cxRemark", "备    注", "FRemark", {}, F::Memo},
                    {"cxDBCheckBox1", "禁用", "FEnable", {}, F::Check}};
        // Indices 10 and 15 are cxDiscount and cxMargin; the % follows the position in the list
        // above, not the name.
        d.fields[10].suffix = QStringLiteral("%");
        d.fields[15].suffix = QStringLiteral("%");
        d.rules.check = GoodsRules::check;
        d.rules.locked = GoodsRules::locked;
        // Every goods row, new or old, starts on the category picker.
        d.rules.focus = [](RowSet&, int) { return QStringLiteral("cxType"); };
        return d;
    }();
    return def;
}

TfrmGoodsEdit::TfrmGoodsEdit(QWidget* owner) : TMasterEditDialog(definition(), owner)
{
    setObjectName(QStringLiteral("frmGoodsEdit"));
    field("cxUnit")->setToolTip(QStringLiteral("双击增加新单位"));
    field("cxColour")->setToolTip(QStringLiteral("双击增加新颜色"));
    // The upkeep controls start disabled; applyProperty turns on only the names in GoodsRules'
    // stock and service lists.
    field("cxFoster")->setEnabled(false);
    field("cxIsFoster")->setEnabled(false);

    auto* kinds = new QWidget(this);
    auto* h = new QHBoxLayout(kinds);
    h->setContentsMargins(0, 0, 0, 0);
    cxProperty1 = new QRadioButton(QStringLiteral("库存商品"), kinds);
    cxProperty2 = new QRadioButton(QStringLiteral("服务类不计库存"), kinds);
    cxProperty1->setObjectName(QStringLiteral("cxProperty1"));
    cxProperty2->setObjectName(QStringLiteral("cxProperty2"));
    // Stock goods are the default until showEvent reads the row.
    cxProperty1->setChecked(true);
    h->addWidget(cxProperty1);
    h->addWidget(cxProperty2);
    h->addStretch(1);
    gb1 = new QGroupBox(QStringLiteral("期初建帐"), this);
    gb1->setObjectName(QStringLiteral("gb1"));
    auto* g = new QHBoxLayout(gb1);
    g->addWidget(new QLabel(QStringLiteral("期初数量"), gb1));
    auto* init = new QLineEdit(gb1);
    init->setObjectName(QStringLiteral("cxInitAmount"));
    g->addWidget(init);
    gb1->hide();
    // The added rows go below the definition's controls: with nextGridRow() at 8, the radio pair
    // takes row 8, columns 1 to 3, and the group row 9 across all four columns.
    const int r = nextGridRow();
    grid()->addWidget(kinds, r, 1, 1, 3);
    grid()->addWidget(gb1, r + 1, 0, 1, 4);
    // clicked fires on the user's click, not on the setChecked in showEvent, which calls
    // applyProperty itself instead.
    connect(cxProperty1, &QRadioButton::clicked, this, ActionGuard::slot([this] { applyProperty(true); }));
    connect(cxProperty2, &QRadioButton::clicked, this, ActionGuard::slot([this] { applyProperty(false); }));

    // These casts rely on each Lookup field being built as a LookupCombo.
    auto* type = static_cast<LookupCombo*>(field("cxType"));
    connect(type, &LookupCombo::doubleClicked, this, ActionGuard::slot(this, &TfrmGoodsEdit::cxTypeDblClick));
    connect(static_cast<LookupCombo*>(field("cxUnit")), &LookupCombo::doubleClicked, this, ActionGuard::slot(this, &TfrmGoodsEdit::cxUnitDblClick));
    connect(static_cast<LookupCombo*>(field("cxColour")), &LookupCombo::doubleClicked, this, ActionGuard::slot(this, &TfrmGoodsEdit::cxColourDblClick));
    connect(static_cast<LookupCombo*>(field("cxProvider")), &LookupCombo::doubleClicked, this,
            ActionGuard::slot(this, &TfrmGoodsEdit::cxProviderDblClick));
    connect(static_cast<LookupCombo*>(field("cxStock")), &LookupCombo::doubleClicked, this, ActionGuard::slot(this, &TfrmGoodsEdit::cxStockDblClick));
}

void TfrmGoodsEdit::showEvent(QShowEvent* e)
{
    // Reopens the warehouse and category lists before the base show runs, so it works with the
    // reopened lists; skipped while DM is null.
    ActionGuard::run([] {
        if (DM) {
            DM->reopenLookup(QStringLiteral("qryStock"));
            DM->reopenLookup(QStringLiteral("qryType"));
        }
    });
    TMasterEditDialog::showEvent(e);
    // Without a list row, stock goods are assumed.
    const bool stock = rows() && row() >= 0 ? GoodsRules::isStockGoods(*rows(), row()) : true;
    (stock ? cxProperty1 : cxProperty2)->setChecked(true);
    ActionGuard::run([this, stock] { applyProperty(stock); });
}

void TfrmGoodsEdit::showPurchasedCost()
{
    auto* cost = static_cast<QLineEdit*>(field("cxCostPrice"));
    // No cost without a list row; otherwise GoodsRules looks it up by the row's FGoodsID.
    const std::optional<double> kept =
        rows() && row() >= 0 ? GoodsRules::purchasedCost(rows()->value(row(), "FGoodsID").toString()) : std::nullopt;
    if (!kept) {
        cost->setToolTip(QStringLiteral("期初成本价：第一次进货后由进货单计算"));
        return;
    }
    // The row's opening cost stays as it is: the shown value is not the row's.
    const QSignalBlocker block(cost);
    // The blocker keeps setText silent, so the shown cost, e.g. 12.5 as "12.50", is not taken as
    // an edit of the row.
    cost->setText(QString::number(*kept, 'f', 2));
    cost->setEnabled(false);
    cost->setToolTip(QStringLiteral("已有进货：成本价由进货单加权平均计算"));
}

void TfrmGoodsEdit::applyProperty(bool stock)
{
    // The row is written, loadValues redraws the controls from it, and only then the purchased
    // cost is laid over cxCostPrice; the reverse order would let loadValues overwrite the shown
    // cost.
    if (rows() && row() >= 0) {
        GoodsRules::setStockGoods(*rows(), row(), stock);
        loadValues();
        showPurchasedCost();
    }
    // Names that have no control in this dialog are skipped.
    for (const QString& name : GoodsRules::stockControls())
        if (QWidget* w = field(name)) w->setEnabled(stock);
    for (const QString& name : GoodsRules::serviceControls())
        if (QWidget* w = field(name)) w->setEnabled(!stock);
}

void TfrmGoodsEdit::done(int r)
{
    // The base closes first; the goods lookup is reopened only for OK or Yes, with DM and a row
    // set present and no row left in edit, that is after the save went through.
    TMasterEditDialog::done(r);
    if ((r == mrOk || r == mrYes) && rows() && rows()->editRow() < 0 && DM) DM->reopenLookup(QStringLiteral("qryGoodsInfo"));
}

void TfrmGoodsEdit::cxTypeDblClick()
{
    // Cleared first, so a key left by an earlier selection is not taken for this one.
    DM->SelID.clear();
    {
        // Scoped so the selector is destroyed before the combo is refilled.
        TfrmSelBKind selector(this);
        selector.exec();
    }
    auto* combo = static_cast<LookupCombo*>(field("cxType"));
    // Refilled whether or not a category was chosen.
    combo->fill(DM->lookup(QStringLiteral("qryType")), QStringLiteral("FTypeName"));
    // Closed without a choice: the category stays.
    if (!DM->SelID.isEmpty()) combo->setKey(DM->SelID);
    // The combo's key goes into FTypeID whether or not it changed.
    if (rows() && row() >= 0) rows()->setValue(row(), "FTypeID", combo->key());
    focusField(QStringLiteral("cxGoodsCode"));
}

void TfrmGoodsEdit::openList(const QString& className, const QString& comboName, const QString& module)
{
    // A true answer from CheckEnterRight ends here without opening the list; unit and colour pass
    // no module and skip the check.
    if (!module.isEmpty() && DM->CheckEnterRight(module, true)) return;
    ModalWindow::open(className, this);
    // The combo is refilled from its field's own list, e.g. cxProvider from qryProvider showing
    // FProviderName.
    const MasterField* f = definition().field(comboName);
    auto* combo = static_cast<LookupCombo*>(field(comboName));
    combo->fill(DM->lookup(f->lookupList), f->lookupShown);
}

void TfrmGoodsEdit::cxUnitDblClick() { openList(QStringLiteral("TfrmUnitInfo"), QStringLiteral("cxUnit"), {}); }
void TfrmGoodsEdit::cxColourDblClick() { openList(QStringLiteral("TfrmColourInfo"), QStringLiteral("cxColour"), {}); }
void TfrmGoodsEdit::cxProviderDblClick() { openList(QStringLiteral("TfrmProviderInfo"), QStringLiteral("cxProvider"), QStringLiteral("Base001")); }
void TfrmGoodsEdit::cxStockDblClick() { openList(QStringLiteral("TfrmStockInfo"), QStringLiteral("cxStock"), QStringLiteral("Base004")); }
