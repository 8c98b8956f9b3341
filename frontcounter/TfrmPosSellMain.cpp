/*
 * A dialog in which the cashier builds one front-counter sale for a member, or views a saved one.
 * A BillSession of the PosKinds sale kind holds the header and the goods lines; the header widgets
 * mirror its fields. Every change to the lines, the points rate or the discount recomputes the
 * totals through PosKinds::updateTotals and shows them. setClientID or setOpenBill must be called
 * before exec: the first starts a new editable sale, the second loads a bill read-only. save
 * copies the widgets into the header, saves the bill, closes the dialog and then runs the receipt.
 */
#include "frontcounter/TfrmPosSellMain.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/PriceSummary.h"
#include "frameworks/SelectHelpers.h"
#include "frameworks/TfrmChargeMoney.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frontcounter/PosKinds.h"
#include "frontcounter/PosReceipt.h"
#include "members/MemberInfoBox.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmPosSellMain, "frmPosSellMain")

namespace {
// Fills a combo from a shared lookup list, opening it first if needed; each item shows the name
// field and carries the key field as its data, which findData later searches.
void fillCombo(QComboBox* box, const QString& list, const QString& key, const QString& name)
{
    LookupList& l = DM->lookup(list);
    l.openIfClosed();
    box->clear();
    for (int r = 0; r < l.rowCount(); ++r) box->addItem(l.value(r, name).toString(), l.value(r, key));
}
} // namespace

TfrmPosSellMain::TfrmPosSellMain(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPosSellMain"));
    setWindowTitle(QStringLiteral("前台销售"));
    TfrmChargeMoney::useAsService();
    m_bill = new BillSession(PosKinds::sale(), this);
    member = new MemberInfoBox(MemberInfoBox::saleFields(), 3, this);

    auto* goods = new QGroupBox(QStringLiteral("会员消费商品"), this);
    LineGridDef def;
    def.columns = {GridColumn("FGoodsCode", "商品编号", 100).code().footer("合计："),
                   GridColumn("FGoodsName", "商品名称", 150),
                   GridColumn("FChUnitName", "单位", 45),
                   GridColumn("FSpec", "规格型号", 80),
                   GridColumn("FChColourName", "颜色", 45),
                   GridColumn("FStockName", "出货仓库", 80).editable(),
                   GridColumn("FAmount", "数量", 55).right().fmt(fmt::quantity).sumFooter().editable(),
                   GridColumn("FPrice", "单价", 70).right().fmt("0.00").editable(),
                   GridColumn("FDiscount", "折扣率%", 60).right().fmt("0.##").editable(),
                   GridColumn("FAllMoney", "金额", 80).right().fmt("#,0.00").colour(Qt::red).sumFooter(),
                   GridColumn("FPriceFrom", "价格来源", 150),
                   GridColumn("FRemark", "备注", 120).editable()};
    def.frozenColumns = 0;
    // A scanner types the bar code into the code cell and presses Enter: a text that is no
    // goods code but a bar code brings its goods.
    def.onEnter = [this](LineGrid& grid, int row, const QString& field) {
        // Only the code column of an editable sale with a real row is checked.
        if (field.compare(QStringLiteral("FGoodsCode"), Qt::CaseInsensitive) != 0 || !m_bill->isEditing() || row < 0) return false;
        const QString typed = grid.lines().value(row, QStringLiteral("FGoodsCode")).toString().trimmed();
        if (typed.isEmpty() || !PosKinds::isBarCodeOnly(typed)) return false;
        // On success the cursor moves to the grid's last line, e.g. to row 3 when the sale then
        // has four lines.
        if (m_bill->enterCode(0, row, QStringLiteral("FBarCode"), typed)) grid.setCurrentSourceRow(grid.lines().lineCount() - 1);
        return true;
    };
    // Line set 0 is the goods set, the same as PosKinds::kGoods.
    DBGridEh1 = new LineGrid(*m_bill, 0, def, goods);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    auto* del = new QAction(QStringLiteral("删除"), this);
    // 删除 is put at the top of the column menu, above a separator; a grid with no column menu
    // leaves the action without a menu entry.
    if (QMenu* m = DBGridEh1->columnMenu()) {
        QAction* first = m->actions().value(0);
        m->insertAction(first, del);
        m->insertSeparator(first);
    }
    connect(del, &QAction::triggered, this, ActionGuard::slot([this] { deleteLine(); }));
    auto* goodsLayout = new QVBoxLayout(goods);
    goodsLayout->addWidget(DBGridEh1);
    // The summary takes its total from PosKinds::total, so the whole-bill discount is already in
    // it.
    lblPriceSummary = new PriceSummary(*m_bill, PosKinds::kGoods, [this] { return PosKinds::total(*m_bill); }, goods);
    goodsLayout->addWidget(lblPriceSummary);

    auto* sale = new QGroupBox(QStringLiteral("会员消费情况"), this);
    TxtStockName = new QComboBox(sale);
    TxtStockName->setObjectName(QStringLiteral("TxtStockName"));
    fillCombo(TxtStockName, "qryStock", "FStockID", "FStockName");
    cxRemark = new QLineEdit(sale);
    cxRemark->setObjectName(QStringLiteral("cxRemark"));
    cxRemark->setMaxLength(200);
    TxtUserName = new QComboBox(sale);
    TxtUserName->setObjectName(QStringLiteral("TxtUserName"));
    TxtUserName->setEditable(true);
    // Employees are keyed by their name, so the item data and the shown text are the same.
    fillCombo(TxtUserName, "qryEmployee", "FName", "FName");
    // The filter turns a double-click in the employee box into the employee selector.
    TxtUserName->lineEdit()->installEventFilter(this);
    TxtMoneyMark = new QSpinBox(sale);
    TxtMoneyMark->setObjectName(QStringLiteral("TxtMoneyMark"));
    TxtMoneyMark->setRange(0, 100000);
    TxtAllMark = new QLabel(QStringLiteral("本消费共积 0 分"), sale);
    TxtAllMark->setObjectName(QStringLiteral("TxtAllMark"));
    TxtAllMark->setMinimumWidth(160);
    TxtAllMoney = new QLabel(sale);
    TxtAllMoney->setObjectName(QStringLiteral("TxtAllMoney"));
    QFont big = TxtAllMoney->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    TxtAllMoney->setFont(big);
    // The amount label is never narrower than the text of the largest amount it is sized for.
    TxtAllMoney->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("99,999,999.00元")));
    TxtAllMoney->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    pnlDiscount = new QWidget(sale);
    TxtDiscount = new QLineEdit(pnlDiscount);
    TxtDiscount->setObjectName(QStringLiteral("TxtDiscount"));
    // The discount box accepts 0 to 100 with at most two decimals; anything else is put back by
    // discountLeft.
    auto* percent = new QDoubleValidator(0, 100, 2, TxtDiscount);
    percent->setNotation(QDoubleValidator::StandardNotation);
    TxtDiscount->setValidator(percent);
    TxtDiscount->setAlignment(Qt::AlignRight);
    TxtDiscount->setMaximumWidth(60);
    auto* discount = new QHBoxLayout(pnlDiscount);
    discount->setContentsMargins(0, 0, 0, 0);
    discount->addWidget(new QLabel(QStringLiteral("整单折扣："), pnlDiscount));
    discount->addWidget(TxtDiscount);
    discount->addWidget(new QLabel(QStringLiteral("%"), pnlDiscount));
    // The discount panel starts hidden; only setOpenBill shows it, and then only for a saved bill
    // that carries a discount.
    pnlDiscount->hide();
    btnSaveExit = new QPushButton(QStringLiteral("保存"), sale);
    btnExit = new QPushButton(QStringLiteral("取消"), sale);
    btnSaveExit->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    auto* g = new QGridLayout(sale);
    g->addWidget(new QLabel(QStringLiteral("出货仓库"), sale), 0, 0);
    g->addWidget(TxtStockName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("经手人"), sale), 0, 2);
    g->addWidget(TxtUserName, 0, 3);
    auto* mark = new QHBoxLayout;
    mark->addWidget(new QLabel(QStringLiteral("消费："), sale));
    mark->addWidget(TxtMoneyMark);
    mark->addWidget(new QLabel(QStringLiteral("元积一分"), sale));
    mark->addSpacing(12);
    mark->addWidget(TxtAllMark);
    mark->addStretch();
    g->addLayout(mark, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("备    注"), sale), 1, 0);
    g->addWidget(cxRemark, 1, 1, 1, 3);
    auto* money = new QHBoxLayout;
    money->addWidget(new QLabel(QStringLiteral("金额合计："), sale));
    money->addWidget(TxtAllMoney);
    money->addSpacing(12);
    money->addWidget(pnlDiscount);
    money->addStretch();
    money->addWidget(btnSaveExit);
    money->addWidget(btnExit);
    g->addLayout(money, 1, 4);
    g->setColumnStretch(4, 1);

    auto* main = new QVBoxLayout(this);
    main->addWidget(member);
    main->addWidget(goods, 1);
    main->addWidget(sale);
    resize(1040, 600);

    BillLineSet& lines = m_bill->lines();
    // Any change, removal or reset in the lines recomputes and shows the totals.
    connect(&lines, &QAbstractItemModel::dataChanged, this, [this] { showTotals(); });
    connect(&lines, &QAbstractItemModel::rowsRemoved, this, [this] { showTotals(); });
    connect(&lines, &QAbstractItemModel::modelReset, this, [this] { showTotals(); });
    connect(TxtMoneyMark, &QSpinBox::valueChanged, this, [this](int v) {
        // Outside editing the spin box only shows the header; in a new sale it writes the points
        // rate and refreshes the points.
        if (!m_bill->isEditing()) return;
        m_bill->setHeader(QStringLiteral("FMoneyMark"), v);
        showTotals();
    });
    connect(TxtDiscount, &QLineEdit::editingFinished, this, [this] { discountLeft(); });
    // Goods added after the header's warehouse is changed leave from it.
    connect(TxtStockName, &QComboBox::currentIndexChanged, this, [this] {
        if (m_bill->isEditing()) m_bill->setHeader(QStringLiteral("FStockID"), TxtStockName->currentData());
    });
    connect(btnSaveExit, &QPushButton::clicked, this, ActionGuard::slot([this] { save(); }));
    // Ctrl+S saves from the grid: the cashier's hands stay on the keyboard.
    btnSaveExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    btnSaveExit->setToolTip(QStringLiteral("Ctrl+S"));
    // F7: the goods selector on the current line, as in the bill windows.
    auto* pick = new QAction(this);
    pick->setShortcut(Qt::Key_F7);
    pick->setShortcutContext(Qt::WindowShortcut);
    connect(pick, &QAction::triggered, this, ActionGuard::slot([this] { DBGridEh1->pickGoods(); }));
    addAction(pick);
    // Cancel goes through the reject override, which asks before throwing away a non-empty sale.
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

// Returns false when the key is empty, the member cannot be loaded or the sale cannot start, so
// the caller never opens the dialog.
bool TfrmPosSellMain::setClientID(const QString& clientID)
{
    if (clientID.isEmpty() || !member->load(clientID)) return false;
    if (!PosKinds::start(*m_bill, clientID)) return false;
    // A warehouse that is not in the list gives index -1, leaving the combo empty.
    TxtStockName->setCurrentIndex(TxtStockName->findData(m_bill->header(QStringLiteral("FStockID"))));
    TxtUserName->setCurrentText(m_bill->header(QStringLiteral("FUserName")).toString());
    TxtMoneyMark->setValue(m_bill->header(QStringLiteral("FMoneyMark")).toInt());
    // The discount is shown with up to two decimals: 100 shows as "100" and 95.5 as "95.5".
    TxtDiscount->setText(DisplayFormat::apply(QStringLiteral("0.##"), m_bill->header(QStringLiteral("FDiscount")).toDouble()));
    showTotals();
    DBGridEh1->setEditable(true);
    DBGridEh1->setCurrentSourceRow(0);
    DBGridEh1->setFocus();
    return true;
}

// Loads a saved bill for viewing; a bill that cannot be located leaves the dialog as built.
void TfrmPosSellMain::setOpenBill(const QString& billID)
{
    m_bill->load(billID);
    if (!m_bill->locate(billID)) return;
    member->load(m_bill->header(QStringLiteral("FClientID")).toString());
    TxtStockName->setCurrentIndex(TxtStockName->findData(m_bill->header(QStringLiteral("FStockID"))));
    TxtUserName->setCurrentText(m_bill->header(QStringLiteral("FUserName")).toString());
    TxtMoneyMark->setValue(m_bill->header(QStringLiteral("FMoneyMark")).toInt());
    cxRemark->setText(m_bill->header(QStringLiteral("FRemark")).toString());
    const double discount = m_bill->header(QStringLiteral("FDiscount")).toDouble();
    TxtDiscount->setText(DisplayFormat::apply(QStringLiteral("0.##"), discount));
    // 0 and 100 both mean no whole-bill discount, so the panel is shown only for other values.
    pnlDiscount->setVisible(discount != 0 && discount != 100);
    // The header fields and the save button are disabled, so the bill can only be looked at.
    for (QWidget* w : {static_cast<QWidget*>(TxtStockName), static_cast<QWidget*>(TxtUserName), static_cast<QWidget*>(TxtDiscount),
                       static_cast<QWidget*>(TxtMoneyMark), static_cast<QWidget*>(cxRemark),
                       static_cast<QWidget*>(btnSaveExit)})
        w->setEnabled(false);
    btnExit->setText(QStringLiteral("关闭"));
    showTotals();
}

void TfrmPosSellMain::headerToSession()
{
    // Outside editing nothing is written, so a viewed bill's header is never changed.
    if (!m_bill->isEditing()) return;
    m_bill->setHeader(QStringLiteral("FStockID"), TxtStockName->currentData());
    m_bill->setHeader(QStringLiteral("FUserName"), TxtUserName->currentText().trimmed());
    m_bill->setHeader(QStringLiteral("FRemark"), cxRemark->text());
    m_bill->setHeader(QStringLiteral("FMoneyMark"), TxtMoneyMark->value());
    // The discount goes through discountLeft last, which also refreshes the totals.
    discountLeft();
}

void TfrmPosSellMain::showTotals()
{
    // The totals are first worked out into the header's FAllMoney and FAllMark and then read back
    // from there, so the labels always show what will be saved.
    PosKinds::updateTotals(*m_bill);
    const double total = m_bill->header(QStringLiteral("FAllMoney")).toDouble();
    TxtAllMoney->setText(DisplayFormat::applyFor(QStringLiteral("FAllMoney"), fmt::money, total));
    TxtAllMark->setText(QStringLiteral("本次消费共积：%1 分").arg(m_bill->header(QStringLiteral("FAllMark")).toInt()));
}

// Writes the discount box into the header: an empty box becomes 100 (no discount) and a valid
// value is read in the current locale. Otherwise the header keeps its old value and the box is
// rewritten with it, e.g. typing 120 over 95 puts "95" back.
void TfrmPosSellMain::discountLeft()
{
    if (!m_bill->isEditing()) return;
    // An empty box is no discount; a value outside 0–100 is put back.
    const QString text = TxtDiscount->text().trimmed();
    if (text.isEmpty() || TxtDiscount->hasAcceptableInput())
        m_bill->setHeader(QStringLiteral("FDiscount"), text.isEmpty() ? 100.0 : QLocale().toDouble(text));
    TxtDiscount->setText(DisplayFormat::apply(QStringLiteral("0.##"), m_bill->header(QStringLiteral("FDiscount")).toDouble()));
    showTotals();
}

void TfrmPosSellMain::selectHandler()
{
    if (!m_bill->isEditing()) return;
    // The chosen employee goes both into the header and into the combo's text.
    SelectInto(QStringLiteral("TfrmSelEmployee"), this, [this](const QString& name) {
        m_bill->setHeader(QStringLiteral("FUserName"), name);
        TxtUserName->setCurrentText(name);
    });
}

bool TfrmPosSellMain::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && watched == TxtUserName->lineEdit()) {
        ActionGuard::run([this] { selectHandler(); });
        // The double-click is consumed here so the line edit does not act on it too.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmPosSellMain::deleteLine()
{
    const int row = DBGridEh1->currentSourceRow();
    // The totals are refreshed only when the session actually removed the line.
    if (m_bill->deleteLine(row)) showTotals();
}

bool TfrmPosSellMain::save()
{
    if (!m_bill->isEditing()) return false;
    // A value still open in a grid cell is committed first, so the save sees it.
    DBGridEh1->commitOpenEditor();
    headerToSession();
    if (!m_bill->save()) {
        // Another counter may have spent the card meanwhile: show the balance as it is now.
        member->load(m_bill->header(QStringLiteral("FClientID")).toString());
        DBGridEh1->setFocus();
        return false;
    }
    // The bill's key is taken before accept closes the dialog.
    const QString id = m_bill->billID();
    accept();
    // The receipt is parented to the window that opened the sale, since this dialog has already
    // closed.
    PosReceipt::afterSale(id, parentWidget());
    return true;
}

void TfrmPosSellMain::reject()
{
    // While editing, cancelling asks for confirmation only when some line is not blank, and then
    // cancels the session; a viewed bill closes at once.
    if (m_bill->isEditing()) {
        DBGridEh1->commitOpenEditor();
        const BillLineSet& l = m_bill->lines();
        bool any = false;
        for (int r = 0; r < l.lineCount(); ++r) any = any || !l.isBlank(r);
        if (any && !Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("消费明细不为空，是否取消?"))) return;
        m_bill->cancel();
    }
    QDialog::reject();
}
