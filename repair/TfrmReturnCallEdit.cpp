/*
 * Edits one return call that is bound to a row of the list's RowSet. The repair order comes only
 * from the repair bill search, the member from the client selector, and the caller from the
 * employee selector on a double click. Once a repair order is set, the member boxes become
 * read-only and choosing or typing a member is refused; backspace in the order box clears the
 * order and unlocks them. Each change is written to the bound row through AftercareRules or
 * RowSet, and reload then refreshes the controls. Confirming requires a call date, a caller and an
 * owner name.
 */
#include "repair/TfrmReturnCallEdit.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/BillQueryCaller.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/SelectHelpers.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/ListTable.h"
#include "repair/AftercareRules.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Builds a plain text field: name and field are read as Latin-1, and the label as UTF-8 because it
// holds Chinese text.
EditField text(const char* name, const char* label, const char* field)
{
    EditField f;
    f.name = QString::fromLatin1(name);
    f.label = QString::fromUtf8(label);
    f.field = QString::fromLatin1(field);
    return f;
}

// Returns a copy with the new kind, so it can wrap a call to text.
EditField kind(EditField f, EditField::Kind k)
{
    f.kind = k;
    return f;
}
} // namespace

EditDialogDef TfrmReturnCallEdit::dialogDef()
{
    EditDialogDef d;
    d.caption = QStringLiteral("客户回访");
    d.clientSize = {460, 560};
    // The repair order's number and date are read-only, because only the bill search fills them.
    EditField bill = text("TxtWXBillCode", "维修单号", "FWXBillCode");
    bill.readOnly = true;
    bill.button = QStringLiteral("btnWXBill");
    EditField billDate = text("TxtWXBillDate", "维修日期", "FWXBillDate");
    billDate.readOnly = true;
    EditField code = text("TxtClientCode", "会员卡号", "FClientCode");
    code.button = QStringLiteral("btnClientCode");
    EditField name = text("TxtClientName", "车主姓名", "FClientName");
    name.button = QStringLiteral("btnClientName");
    // The caller is a lookup over qryEmployee that both shows and stores FName.
    EditField caller = kind(text("cxUserName", "回访人", "FUserName"), EditField::Lookup);
    caller.lookupList = QStringLiteral("qryEmployee");
    caller.lookupShown = caller.lookupKey = QStringLiteral("FName");
    EditField repair = kind(text("cxWXMYD", "对维修满意度", "FWXMYD"), EditField::Choice);
    // Both satisfaction questions share the choices from AftercareRules.
    repair.choices = AftercareRules::satisfaction();
    EditField shop = kind(text("cxGSMYD", "对公司满意度", "FGSMYD"), EditField::Choice);
    shop.choices = AftercareRules::satisfaction();
    d.fields = {bill,
                billDate,
                code,
                name,
                text("TxtCarNum", "车牌号", "FCarNum"),
                text("TxtPhone", "联系电话", "FPhone"),
                text("TxtMobile", "移动手机", "FMobile"),
                kind(text("TxtBillDate", "回访日期", "FBillDate"), EditField::Date),
                caller,
                repair,
                shop,
                kind(text("TxtWTRemark", "问题描述", "FWTRemark"), EditField::Memo),
                kind(text("TxtCLRemark", "处理意见", "FCLRemark"), EditField::Memo),
                kind(text("TxtRemark", "备注", "FRemark"), EditField::Memo)};
    return d;
}

TfrmReturnCallEdit::TfrmReturnCallEdit(QWidget* owner) : TListEditDialog(dialogDef(), owner)
{
    setObjectName(QStringLiteral("frmReturnCallEdit"));
    // Buttons are found by the names the definition gave them, and a missing one is skipped.
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btnWXBill")))
        connect(b, &QToolButton::clicked, this, &TfrmReturnCallEdit::chooseRepairOrder);
    for (const char* n : {"btnClientCode", "btnClientName"})
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(n)))
            connect(b, &QToolButton::clicked, this, &TfrmReturnCallEdit::chooseMember);
    // "回访人": a double click opens the employee selector.
    if (QWidget* caller = control(QStringLiteral("cxUserName"))) {
        // The filter is installed on the control and also on an editable combo's line edit,
        // because the line edit receives the clicks.
        caller->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(caller); combo && combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
    }
}

void TfrmReturnCallEdit::chooseCaller()
{
    if (!boundTable()) return;
    // SelID is cleared before the selector opens, so an empty value afterwards means nothing was
    // chosen; a chosen ID is written to FUserName.
    DM->SelID.clear();
    ModalWindow::open(QStringLiteral("TfrmSelEmployee"), this);
    if (DM->SelID.isEmpty()) return;
    boundTable()->rows().setValue(boundRow(), QStringLiteral("FUserName"), DM->SelID);
    reload();
}

QLineEdit* TfrmReturnCallEdit::edit(const char* name) const { return qobject_cast<QLineEdit*>(control(QString::fromLatin1(name))); }

bool TfrmReturnCallEdit::memberLocked() const
{
    // The row is locked when AftercareRules finds a repair order on it; without a bound table
    // there is no lock.
    return boundTable() && AftercareRules::hasRepairOrder(boundTable()->rows(), boundRow());
}

void TfrmReturnCallEdit::updateLock()
{
    const bool locked = memberLocked();
    for (const char* n : {"TxtClientCode", "TxtClientName"})
        if (QLineEdit* e = edit(n)) e->setReadOnly(locked);
}

void TfrmReturnCallEdit::showEvent(QShowEvent* e)
{
    TListEditDialog::showEvent(e);
    // The lock is worked out each time the dialog is shown, because the bound row may have
    // changed.
    updateLock();
}

void TfrmReturnCallEdit::takeRepairOrder(const QVariantMap& order)
{
    if (!boundTable()) return;
    AftercareRules::takeRepairOrder(boundTable()->rows(), boundRow(), order);
    // The controls are refreshed first, and then the lock follows the new order.
    reload();
    updateLock();
}

void TfrmReturnCallEdit::clearRepairOrder()
{
    if (!boundTable()) return;
    AftercareRules::clearRepairOrder(boundTable()->rows(), boundRow());
    reload();
    updateLock();
}

void TfrmReturnCallEdit::chooseRepairOrder()
{
    if (QLineEdit* e = edit("TxtWXBillCode")) e->setFocus();
    // A true result from CheckEnterRight means refusal here: the hint is shown and the search does
    // not open.
    if (DM->CheckEnterRight(QStringLiteral("WX004"), false)) {
        Prompt::hint(QStringLiteral("您没有：维修单据查询的进入权限！"));
        return;
    }
    // The search passes the chosen row back through the caller callback, which fills the call from
    // that order.
    const bool opened = ModalWindow::open(QStringLiteral("TfrmServiceBillSearch"), this, [this](QWidget* w) {
        if (auto* query = dynamic_cast<BillQueryCaller*>(w))
            query->setCaller(QStringLiteral("frmReturnCall"), [this](const QVariantMap& row) { takeRepairOrder(row); });
    });
    if (!opened) Prompt::hint(QStringLiteral("维修单据查询窗口不可用，无法选择维修单！"));
}

void TfrmReturnCallEdit::chooseMember()
{
    if (!boundTable()) return;
    if (memberLocked()) {
        Prompt::hint(QStringLiteral("维修单号不为空，不允许选择会员信息！"));
        return;
    }
    // An empty ID means the selector was cancelled.
    const QString id = RunSelector(QStringLiteral("TfrmSelClient"), this);
    if (id.isEmpty()) return;
    // Reads the chosen member's contact details and writes them into the bound row.
    AftercareRules::takeMember(boundTable()->rows(), boundRow(), AftercareRules::memberContact(id));
    reload();
}

bool TfrmReturnCallEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        QWidget* caller = control(QStringLiteral("cxUserName"));
        auto* combo = qobject_cast<QComboBox*>(caller);
        // A double click on the caller control or on its combo's line edit opens the employee
        // selector, and the event is consumed.
        if (caller && (watched == caller || (combo && watched == combo->lineEdit()))) {
            chooseCaller();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab;
        // Backspace in the order box clears the whole repair order instead of deleting one
        // character.
        if (watched == edit("TxtWXBillCode") && k->key() == Qt::Key_Backspace) {
            clearRepairOrder();
            return true;
        }
        // While an order is set, any key that produces text in the member boxes is refused;
        // Return, Enter and Tab still pass so focus can move on.
        if ((watched == edit("TxtClientCode") || watched == edit("TxtClientName")) && memberLocked() && !enter
            && !k->text().isEmpty()) {
            Prompt::hint(QStringLiteral("维修单号不为空，不允许修改会员信息！"));
            return true;
        }
    }
    return TListEditDialog::eventFilter(watched, event);
}

void TfrmReturnCallEdit::done(int r)
{
    // Only OK or Yes is validated; any other result closes without checks.
    if ((r == mrOk || r == mrYes) && boundTable()) {
        RowSet& rows = boundTable()->rows();
        const int row = boundRow();
        const struct {
            const char* field;
            const char* control;
            const char* message;
        } required[] = {{"FBillDate", "TxtBillDate", "回访日期不能为空！"},
                        {"FUserName", "cxUserName", "回访人不能为空！"},
                        {"FClientName", "TxtClientName", "车主姓名不能为空！"}};
        // The first empty field, in this order, stops the close, shows its hint and focuses its
        // control; values are trimmed, so spaces count as empty.
        for (const auto& q : required) {
            if (rows.value(row, QString::fromLatin1(q.field)).toString().trimmed().isEmpty()) {
                Prompt::hint(QString::fromUtf8(q.message));
                if (QWidget* w = control(QString::fromLatin1(q.control))) w->setFocus();
                return;
            }
        }
    }
    TListEditDialog::done(r);
}
