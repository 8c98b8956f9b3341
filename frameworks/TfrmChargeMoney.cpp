/*
 * The 收款 dialog and the charge service built on it. DialogCharge opens one dialog per collect call
 * and returns a Charge::Result only when it is accepted. The dialog keeps a Charge::State. Each
 * user change copies the widgets into the state (toState), applies a Charge rule, and then redraws
 * every widget from the state (fromState). m_showing marks changes the code makes to the voucher
 * boxes, so their handlers do not feed back. done() checks the state with Charge::check before
 * accepting.
 */
#include "frameworks/TfrmChargeMoney.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/EnterFocus.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/TListWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmChargeMoney, "frmChargeMoney")

namespace {
class DialogCharge : public ChargeService {
public:
    // An empty voucher list leaves the voucher panel hidden.
    std::optional<Charge::Result> collect(double due, double balance) override { return collectWithVouchers(due, balance, {}); }
    std::optional<Charge::Result> collectWithVouchers(double due, double balance, const QList<Charge::Voucher>& vouchers) override
    {
        // The dialog lives on the stack, parented to the active window, and is gone when collect
        // returns.
        TfrmChargeMoney d(QApplication::activeWindow());
        d.setAmounts(due, balance, vouchers);
        // Cancelling or closing the dialog gives no result.
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return d.result();
    }
};
// One service object lives for the whole process. g_installed makes later useAsService calls do
// nothing.
DialogCharge g_dialogCharge;
bool g_installed = false;

QLineEdit* moneyEdit(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    // Amounts may run from -99,999,999 to 99,999,999 with two decimals. Standard notation refuses
    // exponent forms such as "1e3".
    auto* v = new QDoubleValidator(-99999999, 99999999, 2, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight);
    return e;
}
} // namespace

void TfrmChargeMoney::useAsService()
{
    if (g_installed) return;
    ChargeService::install(&g_dialogCharge);
    g_installed = true;
}

TfrmChargeMoney::TfrmChargeMoney(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmChargeMoney"));
    setWindowTitle(QStringLiteral("收款"));
    QFont big = font();
    // The amount due is shown three points larger than the dialog font.
    big.setPointSize(big.pointSize() + 3);

    TxtAllMoney = moneyEdit(this);
    TxtAllMoney->setObjectName(QStringLiteral("TxtAllMoney"));
    TxtAllMoney->setReadOnly(true);
    // Read-only boxes take no focus, so moving from field to field skips them.
    TxtAllMoney->setFocusPolicy(Qt::NoFocus);
    TxtAllMoney->setFont(big);
    TxtCard = new QCheckBox(QStringLiteral("存储卡结帐："), this);
    TxtCard->setObjectName(QStringLiteral("TxtCard"));
    TxtCardMoney = moneyEdit(this);
    TxtCardMoney->setObjectName(QStringLiteral("TxtCardMoney"));
    TxtCash = new QCheckBox(QStringLiteral("现金、信用卡结帐"), this);
    TxtCash->setObjectName(QStringLiteral("TxtCash"));
    grpCash = new QGroupBox(this);
    TxtPayMoney = moneyEdit(grpCash);
    TxtPayMoney->setObjectName(QStringLiteral("TxtPayMoney"));
    TxtZeroMoney = moneyEdit(grpCash);
    TxtZeroMoney->setObjectName(QStringLiteral("TxtZeroMoney"));
    TxtZeroMoney->setReadOnly(true);
    TxtZeroMoney->setFocusPolicy(Qt::NoFocus);
    TxtBankName = new QComboBox(grpCash);
    TxtBankName->setObjectName(QStringLiteral("TxtBankName"));
    TxtBankName->setToolTip(QStringLiteral("帐户名称"));
    // Chosen from the list, never typed; the text part takes the double click.
    TxtBankName->setEditable(true);
    TxtBankName->lineEdit()->setReadOnly(true);
    TxtBankName->lineEdit()->setFocusPolicy(Qt::NoFocus); // Enter moves past the box, not into its text
    TxtBankName->setInsertPolicy(QComboBox::NoInsert);
    // The filter lets eventFilter catch a double click on the box's text part.
    TxtBankName->lineEdit()->installEventFilter(this);
    auto* cashGrid = new QGridLayout(grpCash);
    cashGrid->addWidget(new QLabel(QStringLiteral("实收："), grpCash), 0, 0);
    cashGrid->addWidget(TxtPayMoney, 0, 1);
    cashGrid->addWidget(new QLabel(QStringLiteral("找零："), grpCash), 1, 0);
    cashGrid->addWidget(TxtZeroMoney, 1, 1);
    cashGrid->addWidget(new QLabel(QStringLiteral("帐户："), grpCash), 2, 0);
    cashGrid->addWidget(TxtBankName, 2, 1);

    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without auto-default, pressing Enter in a field does not click a button through the dialog's
    // default-button handling.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    pnlVoucher = new QWidget(this);
    pnlVoucher->setObjectName(QStringLiteral("pnlVoucher"));
    TxtVoucher = new QCheckBox(QStringLiteral("抵用券结帐："), pnlVoucher);
    TxtVoucher->setObjectName(QStringLiteral("TxtVoucher"));
    cbVoucher = new QComboBox(pnlVoucher);
    cbVoucher->setObjectName(QStringLiteral("cbVoucher"));
    cbVoucher->setToolTip(QStringLiteral("抵用券"));
    cbVoucherFace = new QComboBox(pnlVoucher);
    cbVoucherFace->setObjectName(QStringLiteral("cbVoucherFace"));
    cbVoucherFace->setToolTip(QStringLiteral("面额"));
    TxtVoucherCount = new QLineEdit(pnlVoucher);
    TxtVoucherCount->setObjectName(QStringLiteral("TxtVoucherCount"));
    // The voucher count accepts whole numbers from 1 to 9999.
    TxtVoucherCount->setValidator(new QIntValidator(1, 9999, TxtVoucherCount));
    TxtVoucherCount->setAlignment(Qt::AlignRight);
    TxtVoucherCount->setMaximumWidth(50);
    TxtVoucherMoney = moneyEdit(pnlVoucher);
    TxtVoucherMoney->setObjectName(QStringLiteral("TxtVoucherMoney"));
    TxtVoucherMoney->setReadOnly(true);
    TxtVoucherMoney->setFocusPolicy(Qt::NoFocus);
    auto* vl = new QGridLayout(pnlVoucher);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(TxtVoucher, 0, 0);
    vl->addWidget(cbVoucher, 0, 1, 1, 3);
    vl->addWidget(new QLabel(QStringLiteral("面额："), pnlVoucher), 1, 0, Qt::AlignRight);
    vl->addWidget(cbVoucherFace, 1, 1);
    vl->addWidget(new QLabel(QStringLiteral("张数："), pnlVoucher), 1, 2);
    vl->addWidget(TxtVoucherCount, 1, 3);
    vl->addWidget(new QLabel(QStringLiteral("抵用金额："), pnlVoucher), 2, 0, Qt::AlignRight);
    vl->addWidget(TxtVoucherMoney, 2, 1, 1, 3);
    // The panel stays hidden until setAmounts receives vouchers.
    pnlVoucher->hide();

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("应收金额："), this), 0, 0);
    top->addWidget(TxtAllMoney, 0, 1);
    top->addWidget(TxtCard, 1, 0);
    top->addWidget(TxtCardMoney, 1, 1);
    top->addWidget(pnlVoucher, 2, 0, 1, 2);
    top->addWidget(TxtCash, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(grpCash);
    main->addLayout(buttons);
    setMinimumWidth(340);

    // Every handler first copies all boxes into the state, so the rule sees what was just typed
    // elsewhere. It then redraws every box, because the rule may change other amounts.
    connect(TxtCard, &QCheckBox::clicked, this, [this](bool on) {
        toState();
        Charge::tickCard(m_state, on);
        fromState();
        if (on) TxtCardMoney->setFocus();
    });
    connect(TxtCash, &QCheckBox::clicked, this, [this](bool on) {
        toState();
        Charge::tickCash(m_state, on);
        fromState();
        if (on) {
            TxtPayMoney->setFocus();
            TxtPayMoney->selectAll();
        }
    });
    // Leaving 实收 or the card's amount shows every box again; the change alone follows each key
    // of 实收, so the cashier can tell the customer before confirming.
    auto changeFromBoxes = [this](bool all) {
        toState();
        Charge::recomputeChange(m_state);
        // Only the change box is rewritten per key. Rewriting 实收 while it is being typed would
        // replace its text and move the cursor.
        if (all) fromState();
        else TxtZeroMoney->setText(m_state.zeroMoney);
    };
    connect(TxtPayMoney, &QLineEdit::editingFinished, this, [changeFromBoxes] { changeFromBoxes(true); });
    connect(TxtCardMoney, &QLineEdit::editingFinished, this, [changeFromBoxes] { changeFromBoxes(true); });
    connect(TxtPayMoney, &QLineEdit::textEdited, this, [changeFromBoxes] { changeFromBoxes(false); });
    connect(TxtVoucher, &QCheckBox::clicked, this, [this](bool on) {
        toState();
        Charge::tickVoucher(m_state, on);
        fromState();
        if (on) TxtVoucherCount->setFocus();
    });
    // Picked by the cashier (the boxes are filled by fromState under m_showing).
    connect(cbVoucher, &QComboBox::currentIndexChanged, this, [this] {
        // Nothing happens while vouchers are unticked.
        if (m_showing || !m_state.voucher) return;
        m_showing = true;
        // Refilling the faces fires cbVoucherFace's index signal. m_showing makes that handler
        // return, so the rule runs once, below.
        fillFaces();
        m_showing = false;
        toState();
        Charge::voucherChanged(m_state);
        fromState();
    });
    connect(cbVoucherFace, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showing || !m_state.voucher) return;
        toState();
        Charge::voucherChanged(m_state);
        fromState();
    });
    // The count is applied when its editing ends, not on each key.
    connect(TxtVoucherCount, &QLineEdit::editingFinished, this, [this] {
        toState();
        Charge::voucherChanged(m_state);
        fromState();
    });
    // Both buttons go through the done() override, so 确定 is checked before the dialog closes.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    EnterFocus::install(this);
    loadBanks();
}

void TfrmChargeMoney::loadBanks()
{
    // Each item shows FBankName and carries FBankID as its data, which findData matches later.
    LookupList& banks = DM->lookup(QStringLiteral("qryBank"));
    banks.openIfClosed();
    TxtBankName->clear();
    for (int r = 0; r < banks.rowCount(); ++r)
        TxtBankName->addItem(banks.value(r, QStringLiteral("FBankName")).toString(), banks.value(r, QStringLiteral("FBankID")));
    // No account is chosen here. fromState selects the state's bankID.
    TxtBankName->setCurrentIndex(-1);
}

void TfrmChargeMoney::openBankList()
{
    // The box is disabled with the cash group when cash is not ticked.
    if (!TxtBankName->isEnabled()) return;
    // A true result from CheckEnterRight for "finance001" ends here without opening the list.
    if (DM->CheckEnterRight(QStringLiteral("finance001"), true)) return;
    const WindowEntry* entry = WindowRegistry::find(QStringLiteral("TfrmBank"));
    if (!entry) return;
    QWidget* w = entry->create(this);
    auto* list = qobject_cast<TListWindow*>(w);
    // The account the box holds, or "" when none is selected.
    const QString current = TxtBankName->currentIndex() < 0 ? QString() : TxtBankName->currentData().toString();
    if (list) {
        ApplyToolbarRights(list->toolbarActions(), DM->CurRoleID, QStringLiteral("finance001"));
        // Once loaded, the list stands on the account the box holds.
        QTimer::singleShot(0, list, [list, current] {
            RowSet* rows = list->qryMain;
            for (int r = 0; r < rows->rowCount(); ++r)
                if (rows->value(r, QStringLiteral("FBankID")).toString() == current) list->DBGridEh1->setCurrentSourceRow(r);
        });
    }
    ModalWindow::run(w);
    // Without a list window or a current row, the previous account is kept.
    QString chosen = current;
    if (list) {
        const int row = list->DBGridEh1->currentSourceRow();
        if (row >= 0) chosen = list->qryMain->value(row, QStringLiteral("FBankID")).toString();
    }
    // run does not free the window, so it is deleted here.
    delete w;
    // The lookup is reopened so accounts added or renamed in the list appear in the box.
    DM->reopenLookup(QStringLiteral("qryBank"));
    loadBanks();
    // The choice is also written into the state, so the next fromState keeps it.
    m_state.bankID = chosen;
    TxtBankName->setCurrentIndex(chosen.isEmpty() ? -1 : TxtBankName->findData(chosen));
    TxtBankName->setFocus();
}

bool TfrmChargeMoney::eventFilter(QObject* watched, QEvent* e)
{
    // The double click is consumed, and the list opens inside ActionGuard::run.
    if (e->type() == QEvent::MouseButtonDblClick && watched == TxtBankName->lineEdit()) {
        ActionGuard::run([this] { openBankList(); });
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmChargeMoney::setAmounts(double due, double balance, const QList<Charge::Voucher>& vouchers)
{
    // The old result is cleared, so a dialog used again cannot return a previous charge.
    m_result = {};
    m_state = Charge::open(due, balance, vouchers);
    // Filling the voucher kinds fires cbVoucher's index signal. m_showing makes its handler ignore
    // that.
    m_showing = true;
    cbVoucher->clear();
    for (const Charge::Voucher& v : vouchers) cbVoucher->addItem(v.name);
    m_showing = false;
    pnlVoucher->setVisible(!vouchers.isEmpty());
    TxtAllMoney->setText(Charge::money(due));
    fromState();
    // Focus starts on 实收 when the opening state pays in cash, otherwise on the card amount.
    if (m_state.cash) {
        TxtPayMoney->setFocus();
        TxtPayMoney->selectAll();
    } else {
        TxtCardMoney->setFocus();
    }
}

void TfrmChargeMoney::fillFaces()
{
    cbVoucherFace->clear();
    const int kind = cbVoucher->currentIndex();
    // An index of -1 or past the list leaves the face box empty.
    if (kind < 0 || kind >= m_state.vouchers.size()) return;
    for (double f : m_state.vouchers.at(kind).faces) cbVoucherFace->addItem(Charge::money(f));
}

void TfrmChargeMoney::fromState()
{
    // The caller's flag is saved and restored rather than cleared, so fromState can run inside a
    // handler that has already set it.
    const bool showing = m_showing;
    m_showing = true;
    TxtVoucher->setChecked(m_state.voucher);
    for (QWidget* w : {static_cast<QWidget*>(cbVoucher), static_cast<QWidget*>(cbVoucherFace), static_cast<QWidget*>(TxtVoucherCount)})
        w->setEnabled(m_state.voucher);
    if (m_state.voucher) {
        // Faces are refilled only when the kind changed or the list is empty. findText then
        // selects the state's face, or nothing if that text is absent.
        if (cbVoucher->currentIndex() != m_state.voucherKind || cbVoucherFace->count() == 0) {
            cbVoucher->setCurrentIndex(m_state.voucherKind);
            fillFaces();
        }
        cbVoucherFace->setCurrentIndex(cbVoucherFace->findText(m_state.voucherFace));
    }
    TxtVoucherCount->setText(m_state.voucherCount);
    TxtVoucherMoney->setText(m_state.voucherMoney);
    m_showing = showing;
    TxtCard->setEnabled(m_state.cardEnabled);
    TxtCard->setChecked(m_state.card);
    TxtCardMoney->setEnabled(m_state.card);
    TxtCardMoney->setText(m_state.cardMoney);
    TxtCash->setChecked(m_state.cash);
    grpCash->setEnabled(m_state.cash);
    TxtPayMoney->setText(m_state.payMoney);
    TxtZeroMoney->setText(m_state.zeroMoney);
    TxtBankName->setCurrentIndex(m_state.bankID.isEmpty() ? -1 : TxtBankName->findData(m_state.bankID));
}

void TfrmChargeMoney::toState()
{
    m_state.voucher = TxtVoucher->isChecked();
    // With vouchers unticked, the kind is -1 and the face is empty.
    m_state.voucherKind = m_state.voucher ? cbVoucher->currentIndex() : -1;
    m_state.voucherFace = m_state.voucher ? cbVoucherFace->currentText() : QString();
    m_state.voucherCount = TxtVoucherCount->text();
    m_state.card = TxtCard->isChecked();
    m_state.cardMoney = TxtCardMoney->text();
    m_state.cash = TxtCash->isChecked();
    m_state.payMoney = TxtPayMoney->text();
    m_state.bankID = TxtBankName->currentIndex() < 0 ? QString() : TxtBankName->currentData().toString();
}

void TfrmChargeMoney::done(int r)
{
    // Cancelling clears the result without any check.
    if (r != Accepted) {
        m_result = {};
        QDialog::done(r);
        return;
    }
    toState();
    const auto refused = Charge::check(m_state); // works the change out again
    // The boxes are redrawn even when the charge is refused, so the recomputed change is shown.
    fromState();
    if (refused) {
        Prompt::hint(refused->message);
        // The refusal names the widget to fix by object name, for example "TxtPayMoney", which
        // findChild looks up.
        if (QWidget* w = findChild<QWidget*>(refused->focus)) w->setFocus();
        return;
    }
    m_result = Charge::result(m_state);
    QDialog::done(r);
}
