/*
 * The member dialog builds its two tab pages once, in the constructor, and records each bound
 * control with its column and value kind in m_bindings, plus the order that Enter moves through in
 * m_order. On its first show it takes the member list's edit row, refills the combo lists from the
 * data module's lookups, copies the row into the controls, reads the member's saved balance and
 * points from Bs_ClientInfo, and disables what Members::locksFor locks. Closing with OK or Yes
 * runs Members::closingCheck on the typed values, writes the controls back into the row through
 * store(), and hands the row and the password change to Members::save. Enter moves the focus to
 * the next enabled control, and double clicks on the kind and the level open their picking
 * windows.
 */
#include "members/TfrmClientEdit.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"
#include "frameworks/list/DateBox.h"
#include "members/MemberRules.h"
#include "frameworks/ActionGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

QARVO_REGISTER_WINDOW(TfrmClientEdit, "frmClientEdit")

namespace {

// The caption and the client size of the dialog frame.
EditDialogDef dialogDef()
{
    EditDialogDef d;
    d.caption = QStringLiteral("会员信息");
    d.clientSize = {640, 500};
    return d;
}

// Two decimals, for example 12.5 gives "12.50".
QString money(double v) { return QString::number(v, 'f', 2); }

// The key of the item whose text is the combo's text; empty when none matches.
QString keyOf(const QComboBox* c)
{
    const QString text = c->currentText().trimmed();
    if (text.isEmpty()) return {};
    // When the selected item's text is exactly the edit text, that item's key is taken, so of two
    // items with the same text the selected one counts.
    if (c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == c->currentText()) return c->currentData().toString();
    // Otherwise the trimmed typed text is looked up among the items, and the first item with that
    // text gives the key.
    const int i = c->findText(text);
    return i < 0 ? QString() : c->itemData(i).toString();
}

void selectKey(QComboBox* c, const QString& key)
{
    // A stored key the list does not hold (a level since removed) is shown as it is and kept.
    if (!key.isEmpty() && c->findData(key) < 0) c->addItem(key, key);
    // An empty key selects no item.
    const int i = key.isEmpty() ? -1 : c->findData(key);
    c->setCurrentIndex(i);
    // An editable combo also loses its edit text, so keyOf then reads no key.
    if (i < 0 && c->isEditable()) c->setEditText(QString());
}

void fillFrom(QComboBox* c, const QString& list, const QString& shown)
{
    // The key chosen before the refill, put back after it through selectKey.
    const QString keep = keyOf(c);
    c->clear();
    // A fixed list starts with a blank item whose key is empty, so "none" stays a choice; an
    // editable combo is left empty by typing nothing.
    if (!c->isEditable()) c->addItem(QString(), QString());
    LookupList& l = DM->lookup(list);
    // Each lookup row adds one item: the `shown` column as text and the list's key field as data.
    for (int r = 0; r < l.rowCount(); ++r) c->addItem(l.value(r, shown).toString(), l.value(r, l.keyField()).toString());
    selectKey(c, keep);
}

void fillDistinct(QComboBox* c, const QString& column)
{
    // The typed text survives the refill, even when the column does not hold it.
    const QString keep = c->currentText();
    c->clear();
    // The column name is put into the statement as text; empty and NULL values are left out and
    // the rest come sorted.
    for (const QSqlRecord& r : DM->OpenSQL(QStringLiteral("Select Distinct %1 From Bs_ClientInfo Where COALESCE(%1,'')<>'' Order By %1")
                                               .arg(column)))
        c->addItem(r.value(0).toString());
    c->setEditText(keep);
}

} // namespace

// Only the controls are built here; the lists and the row's values are filled on the first show.
TfrmClientEdit::TfrmClientEdit(ListTable* table, QWidget* owner) : TListEditDialog(dialogDef(), owner), m_table(table)
{
    setObjectName(QStringLiteral("frmClientEdit"));
    build();
}

void TfrmClientEdit::build()
{
    // The dialog body's layout is taken to be a QFormLayout; the tab control fills one row of it.
    auto* host = static_cast<QFormLayout*>(Body->layout());
    PageControl1 = new QTabWidget(Body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    host->addRow(PageControl1);

    // Each page has a grid of four columns (label, control, label, control), and the two control
    // columns take the spare width.
    auto page = [&](const QString& title) {
        auto* w = new QWidget(PageControl1);
        PageControl1->addTab(w, title);
        auto* g = new QGridLayout(w);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(7);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        return g;
    };
    QGridLayout* grid = nullptr;
    int row = 0, col = 0;
    // Places a label and its control in the left or right half of the current row. A wide control
    // spans columns 1 to 3 and first starts a new row when the left half is taken: after one
    // narrow field (col 1), a wide one goes to the next row at col 0, and the row after it is the
    // next to be filled.
    auto place = [&](const QString& label, QWidget* w, bool wide = false) {
        if (wide && col != 0) {
            ++row;
            col = 0;
        }
        grid->addWidget(new QLabel(label, w->parentWidget()), row, col * 2, Qt::AlignRight);
        grid->addWidget(w, row, col * 2 + 1, 1, wide ? 3 : 1);
        if (wide || col == 1) {
            ++row;
            col = 0;
        } else {
            col = 1;
        }
    };
    // A line edit joins the Enter order; it is bound to a column only when `field` is not empty,
    // and Int and Real kinds get a validator.
    auto line = [&](QLineEdit*& e, const char* name, const QString& field, Kind kind = Kind::Text) {
        e = new QLineEdit(grid->parentWidget());
        e->setObjectName(QString::fromLatin1(name));
        if (kind == Kind::Int) e->setValidator(new QIntValidator(e));
        if (kind == Kind::Real) e->setValidator(new QDoubleValidator(e));
        if (!field.isEmpty()) m_bindings.append({e, field, kind});
        m_order << e;
        return e;
    };
    auto day = [&](DateBox*& e, const char* name, const QString& field) {
        e = new DateBox(grid->parentWidget());
        e->setObjectName(QString::fromLatin1(name));
        m_bindings.append({e, field, Kind::Day});
        m_order << e;
        return e;
    };
    auto combo = [&](QComboBox*& c, const char* name, const QString& field, Kind kind, bool editable) {
        c = new QComboBox(grid->parentWidget());
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->setInsertPolicy(QComboBox::NoInsert);
        m_bindings.append({c, field, kind});
        m_order << c;
        return c;
    };
    // A check box is not added to the Enter order here; the ones that need it are added by hand.
    auto check = [&](QCheckBox*& c, const char* name, const QString& text, const QString& field) {
        c = new QCheckBox(text, grid->parentWidget());
        c->setObjectName(QString::fromLatin1(name));
        if (!field.isEmpty()) m_bindings.append({c, field, Kind::Flag});
        return c;
    };

    // --- 会员信息
    grid = page(QStringLiteral("会员信息"));
    place(QStringLiteral("会员类别"), combo(cxType, "cxType", "FClientTypeID", Kind::Key, true));
    place(QStringLiteral("会员等级"), combo(TxtType, "TxtType", "FTypeID", Kind::Key, true));
    place(QStringLiteral("车主姓名"), line(TxtClientName, "TxtClientName", "FClientName"));
    place(QStringLiteral("会员卡号"), line(TxtClientCode, "TxtClientCode", "FClientCode"));
    place(QStringLiteral("会员密码"), line(TxtPass, "TxtPass", {}));
    place(QStringLiteral("确认密码"), line(TxtPass1, "TxtPass1", {}));
    TxtPass->setEchoMode(QLineEdit::Password);
    TxtPass1->setEchoMode(QLineEdit::Password);
    TxtPass->setMaxLength(64);
    TxtPass1->setMaxLength(64);
    // After the two password fields the row is a fresh one, so the clear check box sits under the
    // first of them, in its own row.
    grid->addWidget(check(cxClearPass, "cxClearPass", QStringLiteral("清除会员密码"), {}), row++, 1);
    // The dialog edits the opening points; it shows the points the card will have.
    place(QStringLiteral("会员积分"), line(TxtMark, "TxtMark", {}, Kind::Int));
    place(QStringLiteral("出生日期"), day(TxtSRDate, "TxtSRDate", "FSRDate"));
    place(QStringLiteral("身 份 证"), line(TxtCardID, "TxtCardID", "FCardID"));
    place(QStringLiteral("单位职业"), line(TxtWork, "TxtWork", "FWork"));
    place(QStringLiteral("固定电话"), line(TxtPhone, "TxtPhone", "FPhone"));
    place(QStringLiteral("移动电话"), line(TxtMobile, "TxtMobile", "FMobile"));
    place(QStringLiteral("联系地址"), line(TxtAddress, "TxtAddress", "FAddress"), true);
    place(QStringLiteral("其他信息"), line(TxtOther, "TxtOther", "FOther"), true);
    place(QStringLiteral("加入日期"), day(cxDBDateEdit1, "cxDBDateEdit1", "FAddDate"));
    place(QStringLiteral("介 绍 人"), combo(cxDBLookupComboBox1, "cxDBLookupComboBox1", "FInClientID", Kind::Key, false));
    // Unbound, disabled and out of the Enter order: it only shows the balance that firstMoneyExit
    // computes.
    place(QStringLiteral("卡上余额"), line(TxtCardMoney, "TxtCardMoney", {}));
    place(QStringLiteral("期初余额"), line(TxtFirstMoney, "TxtFirstMoney", "FFirstMoney", Kind::Real));
    TxtCardMoney->setEnabled(false);
    m_order.removeOne(TxtCardMoney);
    // The hint sits in column 3 of the row under the opening balance.
    grid->addWidget(new QLabel(QStringLiteral("(新增会员时，会员卡上余额)"), grid->parentWidget()), row++, 3);
    grid->addWidget(check(TxtIsType, "TxtIsType", QStringLiteral("根据积分自动升级\"会员等级\""), "FIsType"), row, 1);
    grid->addWidget(check(cxEnable, "cxEnable", QStringLiteral("禁用"), "FEnable"), row++, 3);
    m_order << TxtIsType << cxEnable;
    // The expiry flag and date are hidden but still bound, so FIsPass and FPassDate are loaded and
    // written back like the other columns; they are not in the Enter order.
    check(TxtIsPass, "TxtIsPass", QStringLiteral("失效日期"), "FIsPass")->hide();
    TxtPassDate = new DateBox(grid->parentWidget());
    TxtPassDate->setObjectName(QStringLiteral("TxtPassDate"));
    TxtPassDate->hide();
    m_bindings.append({TxtPassDate, QStringLiteral("FPassDate"), Kind::Day});
    // Pushes the rows of the first page to its top.
    grid->setRowStretch(row, 1);

    // --- 汽车信息
    grid = page(QStringLiteral("汽车信息"));
    // The second page fills its own grid from its first row.
    row = col = 0;
    place(QStringLiteral("车牌号码"), line(TxtCarNum, "TxtCarNum", "FCarNum"));
    place(QStringLiteral("车辆品牌"), combo(TxtCarBrand, "TxtCarBrand", "FCarBrand", Kind::FreeText, true));
    place(QStringLiteral("车    型"), combo(TxtCarModel, "TxtCarModel", "FCarModel", Kind::FreeText, true));
    place(QStringLiteral("车辆年份"), line(TxtCarYear, "TxtCarYear", "FCarYear", Kind::Int));
    place(QStringLiteral("外观颜色"), line(TxtColourName, "TxtColourName", "FColourName"));
    place(QStringLiteral("购车日期"), day(TxtBuyDate, "TxtBuyDate", "FBuyCarDate"));
    place(QStringLiteral("出厂日期"), day(TxtCarOutDate, "TxtCarOutDate", "FCarOutDate"));
    place(QStringLiteral("发动机号"), line(TxtEngineNum, "TxtEngineNum", "FEngineNum"));
    place(QStringLiteral("底 盘 号"), line(TxtUnderpanNum, "TxtUnderpanNum", "FUnderpanNum"));
    place(QStringLiteral("行车里程"), line(TxtRunNum, "TxtRunNum", "FRunNum"));
    place(QStringLiteral("座 位 数"), line(TxtSeatNum, "TxtSeatNum", "FSeatNum", Kind::Int));
    place(QStringLiteral("司    机"), line(TxtMotorMan, "TxtMotorMan", "FMotorMan"));
    place(QStringLiteral("车船有效期"), day(TxtCCDate, "TxtCCDate", "FCCDate"));
    place(QStringLiteral("交强险有效期"), day(TxtBXDate, "TxtBXDate", "FBXDate"));
    place(QStringLiteral("商业险有效期"), day(cxDBDateEdit2, "cxDBDateEdit2", "FBizDate"));
    place(QStringLiteral("年审有效期"), day(TxtNSDate, "TxtNSDate", "FNSDate"));
    place(QStringLiteral("保险公司"), line(TxtInsurer, "TxtInsurer", "FInsurer"));
    place(QStringLiteral("保险种类"), line(TxtSafeKind, "TxtSafeKind", "FSafeKind"));
    grid->setRowStretch(row + 1, 1);

    // Each ordered control and any line edit inside it (an editable combo's, a date box's) report
    // to eventFilter, and the inner edit is mapped to its outer control, so Enter there moves on
    // from the outer control's place in the order.
    for (QWidget* w : std::as_const(m_order)) {
        w->installEventFilter(this);
        m_controlOf.insert(w, w);
        for (QLineEdit* inner : w->findChildren<QLineEdit*>()) {
            inner->installEventFilter(this);
            m_controlOf.insert(inner, w);
        }
    }
    // Lets double clicks on the edit part of the kind and level combos reach eventFilter.
    for (QComboBox* c : {cxType, TxtType})
        if (c->lineEdit()) c->lineEdit()->installEventFilter(this);

    // Recomputes the shown balance whenever the opening balance is left.
    connect(TxtFirstMoney, &QLineEdit::editingFinished, this, &TfrmClientEdit::firstMoneyExit);
    // Checking the box empties and disables both password fields, so passwordEdit then gets two
    // empty texts together with `clear`.
    connect(cxClearPass, &QCheckBox::toggled, this, [this](bool on) {
        for (QLineEdit* e : {TxtPass, TxtPass1}) {
            if (on) e->clear();
            e->setEnabled(!on);
        }
    });
    // The walk-in member's expiry date is never enabled by this toggle; lock() still sets the
    // date's state on the first show.
    connect(TxtIsPass, &QCheckBox::toggled, this, [this](bool on) {
        if (m_table && m_table->rows().value(m_row, QStringLiteral("FClientID")).toString() != Members::kWalkInID)
            TxtPassDate->setEnabled(on);
    });
}

// Finds the first child with that object name; done() uses it for the control named in a refusal.
QWidget* TfrmClientEdit::field(const QString& name) const { return findChild<QWidget*>(name); }

// Fills the kind, level and introducer lists from the lookups, and the brand and model lists from
// the values stored in Bs_ClientInfo.
void TfrmClientEdit::fillLists()
{
    fillFrom(cxType, QStringLiteral("qryClientTypeInfo"), QStringLiteral("FTypeName"));
    fillFrom(TxtType, QStringLiteral("qryClientType"), QStringLiteral("FTypeName"));
    fillFrom(cxDBLookupComboBox1, QStringLiteral("qryClientInfo"), QStringLiteral("FClientName"));
    fillDistinct(TxtCarBrand, QStringLiteral("FCarBrand"));
    fillDistinct(TxtCarModel, QStringLiteral("FCarModel"));
}

void TfrmClientEdit::showEvent(QShowEvent* e)
{
    TListEditDialog::showEvent(e);
    // Everything below runs on the first show only; showing the dialog again keeps what was typed.
    if (m_shown) return;
    m_shown = true;
    // The row being edited is fixed here; m_row stays -1 without a table, and load(), lock() and
    // done() then do nothing of their own.
    if (m_table) m_row = m_table->rows().editRow();
    // Lists come before load() so selectKey finds the row's keys, and load() comes before lock()
    // because the locks need the paid amount that load() reads.
    ActionGuard::run([this] {
        if (DM) {
            // Kinds and members may have changed since the lists were read.
            DM->reopenLookup(QStringLiteral("qryClientTypeInfo"));
            DM->reopenLookup(QStringLiteral("qryClientInfo"));
            fillLists();
        }
        load();
        lock();
    });
    PageControl1->setCurrentIndex(0);
    // The card number gets the focus and its page is shown.
    focusField(TxtClientCode);
}

QVariant TfrmClientEdit::valueOf(const Binding& b) const
{
    switch (b.kind) {
    case Kind::Text:
    case Kind::Int:
    case Kind::Real: {
        const QString t = static_cast<QLineEdit*>(b.control)->text();
        if (t.trimmed().isEmpty()) return {};
        if (b.kind == Kind::Int) return t.toInt();
        if (b.kind == Kind::Real) return t.toDouble();
        return t;
    }
    case Kind::Day: {
        const QString t = static_cast<DateBox*>(b.control)->text();
        // An empty date is stored as NULL, any other text as it stands.
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case Kind::Flag:
        // A flag is stored as 1 or 0, never NULL.
        return static_cast<QCheckBox*>(b.control)->isChecked() ? 1 : 0;
    case Kind::Key: {
        const QString k = keyOf(static_cast<QComboBox*>(b.control));
        return k.isEmpty() ? QVariant() : QVariant(k);
    }
    case Kind::FreeText: {
        const QString t = static_cast<QComboBox*>(b.control)->currentText().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    }
    return {};
}

void TfrmClientEdit::setValueOf(const Binding& b, const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString();
    switch (b.kind) {
    case Kind::Text:
    case Kind::Int:
        static_cast<QLineEdit*>(b.control)->setText(t);
        break;
    case Kind::Real:
        // Up to 15 significant digits, so 100.0 shows as "100" and 0.1 as "0.1".
        static_cast<QLineEdit*>(b.control)->setText(v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15));
        break;
    case Kind::Day:
        static_cast<DateBox*>(b.control)->setText(t);
        break;
    case Kind::Flag:
        // A NULL flag reads as unchecked.
        static_cast<QCheckBox*>(b.control)->setChecked(v.toInt() != 0);
        break;
    case Kind::Key:
        selectKey(static_cast<QComboBox*>(b.control), t);
        break;
    case Kind::FreeText:
        static_cast<QComboBox*>(b.control)->setEditText(t);
        break;
    }
}

void TfrmClientEdit::load()
{
    if (!m_table || m_row < 0) return;
    const RowSet& rows = m_table->rows();
    const QString id = rows.value(m_row, QStringLiteral("FClientID")).toString();
    // A member does not introduce itself.
    const int self = cxDBLookupComboBox1->findData(id);
    // The introducer list has its blank item at index 0, so `self > 0` never removes it, not even
    // when the id is empty and matches the blank key.
    if (self > 0) cxDBLookupComboBox1->removeItem(self);
    // Every binding is loaded from the row, the hidden expiry controls included.
    for (const Binding& b : std::as_const(m_bindings)) setValueOf(b, rows.value(m_row, b.field));
    // The kept values of a saved member, and whether its card has a password (never the hash).
    const QList<QSqlRecord> kept = DM->OpenSQL(
        QStringLiteral("Select FCardMoney,FFirstMoney,FPayMoney,FAllMark,FFirstMark,"
                       "Case When COALESCE(FPassWork,'')<>'' Then 1 Else 0 End From Bs_ClientInfo Where FClientID=?"),
        {id});
    // A member not yet saved has no row in Bs_ClientInfo, and the kept values stay 0.
    if (!kept.isEmpty()) {
        const QSqlRecord& r = kept.first();
        m_cardMoney = r.value(0).toDouble();
        m_firstMoney = r.value(1).toDouble();
        m_payMoney = r.value(2).toDouble();
        m_allMark = r.value(3).toInt();
        m_firstMark = r.value(4).toInt();
        m_hasPassword = r.value(5).toInt() != 0;
    }
    // Shows the points the card will have: the saved total less the saved opening points plus the
    // row's opening points, for example 150 - 50 + 50 = 150.
    TxtMark->setText(QString::number(m_allMark - m_firstMark + rows.value(m_row, QStringLiteral("FFirstMark")).toInt()));
    TxtPass->clear();
    TxtPass1->clear();
    cxClearPass->setChecked(false);
    // The clear choice is offered only when the card already has a password.
    cxClearPass->setVisible(m_hasPassword);
    TxtPass->setPlaceholderText(m_hasPassword ? QStringLiteral("不修改请留空") : QString());
    // Shows the balance for the opening balance just loaded.
    firstMoneyExit();
}

void TfrmClientEdit::lock()
{
    if (!m_table || m_row < 0) return;
    const RowSet& rows = m_table->rows();
    const Members::Locks l = Members::locksFor(rows.value(m_row, QStringLiteral("FClientID")).toString(), m_payMoney,
                                               rows.value(m_row, QStringLiteral("FIsPass")).toInt() != 0);
    // Each lock disables one control; the member kind and the other fields are not locked here.
    TxtFirstMoney->setEnabled(!l.openingBalance);
    TxtClientCode->setEnabled(!l.cardNumber);
    TxtMark->setEnabled(!l.points);
    TxtType->setEnabled(!l.level);
    TxtIsType->setEnabled(!l.autoUpgrade);
    TxtClientName->setEnabled(!l.name);
    TxtIsPass->setEnabled(!l.expiry);
    TxtPassDate->setEnabled(!l.expiryDate);
}

void TfrmClientEdit::firstMoneyExit()
{
    // The database moves the balance by the change of the opening balance only.
    TxtCardMoney->setText(money(m_cardMoney - m_firstMoney + TxtFirstMoney->text().toDouble()));
}

void TfrmClientEdit::store()
{
    // Needs a table and an edit row; done() checks both before calling it.
    RowSet& rows = m_table->rows();
    for (const Binding& b : std::as_const(m_bindings)) rows.setValue(m_row, b.field, valueOf(b));
    // Overrides the bound value with the trimmed card number.
    rows.setValue(m_row, QStringLiteral("FClientCode"), TxtClientCode->text().trimmed());
    // A blank opening balance is stored as 0, not NULL.
    if (rows.value(m_row, QStringLiteral("FFirstMoney")).isNull()) rows.setValue(m_row, QStringLiteral("FFirstMoney"), 0);
    // The points shown are the opening points plus what bills have moved since.
    rows.setValue(m_row, QStringLiteral("FFirstMark"), TxtMark->text().toInt() - (m_allMark - m_firstMark));
}

void TfrmClientEdit::done(int r)
{
    // Only OK and Yes save; any other result closes the dialog without touching the row.
    if ((r == mrOk || r == mrYes) && m_table && m_row >= 0) {
        // The checks see the texts as typed, the card number untrimmed and the level as its key.
        const Members::Draft draft{m_table->rows().value(m_row, QStringLiteral("FClientID")).toString(), TxtClientCode->text(),
                                   TxtClientName->text(), keyOf(TxtType), TxtPass->text(), TxtPass1->text()};
        const Members::Refusal check = Members::closingCheck(draft);
        // A refusal keeps the dialog open on the first page with the named control focused, and
        // the row is not yet changed.
        if (check.refused()) {
            PageControl1->setCurrentIndex(0);
            Prompt::hint(check.message);
            if (!check.focus.isEmpty()) focusField(field(check.focus));
            return;
        }
        // The row takes the controls' values only after the checks pass.
        store();
        const Members::Refusal saved =
            Members::save(m_table->rows(), Members::passwordEdit(TxtPass->text(), TxtPass1->text(), cxClearPass->isChecked()));
        // When the save is refused the dialog stays open while the row is still being edited.
        if (saved.refused()) {
            Prompt::hint(saved.message);
            // A row the database rolled back was read again: nothing is left to save.
            if (m_table->rows().state() == RowSet::Browse) TfrmAllForm_Edit::done(mrCancel);
            return;
        }
        // The typed passwords are not kept once they are saved.
        TxtPass->clear();
        TxtPass1->clear();
    }
    TfrmAllForm_Edit::done(r);
}

void TfrmClientEdit::focusField(QWidget* w)
{
    if (!w) return;
    // Switches to the page that holds the control, so a control on the car page is shown before it
    // gets the focus.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(w)) PageControl1->setCurrentIndex(i);
    w->setFocus();
    // A line edit's text is selected, so typing replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void TfrmClientEdit::moveNext(QWidget* from)
{
    // Starts after `from`; an unknown control has index -1, so the search then starts at the first
    // control.
    for (int i = int(m_order.indexOf(from)) + 1; i < m_order.size(); ++i) {
        QWidget* w = m_order.at(i);
        // Disabled and hidden controls are skipped.
        if (w->isEnabled() && !w->isHidden()) {
            focusField(w);
            return;
        }
    }
    // Past the last control the focus goes to the save-and-add button.
    btnSaveAdd->setFocus();
}

void TfrmClientEdit::pickKind()
{
    // A disabled kind opens no window.
    if (!cxType->isEnabled()) return;
    // Cleared first, so a choice left from an earlier picker is not taken for this one.
    DM->SelID.clear();
    // Nothing changes when the window does not open.
    if (!ModalWindow::open(QStringLiteral("TfrmSelCKind"), this)) return;
    DM->reopenLookup(QStringLiteral("qryClientTypeInfo"));
    // The list is read again, since the picking window may have changed the kinds.
    fillFrom(cxType, QStringLiteral("qryClientTypeInfo"), QStringLiteral("FTypeName"));
    // Closed without a choice: the kind stays.
    if (!DM->SelID.isEmpty()) selectKey(cxType, DM->SelID);
    focusField(TxtClientCode);
}

void TfrmClientEdit::pickLevel()
{
    if (!TxtType->isEnabled()) return;
    // The level list is read again after the window closes; the current level stays selected
    // through fillFrom, and no choice is taken from the window.
    if (!ModalWindow::open(QStringLiteral("TfrmClientType"), this)) return;
    DM->reopenLookup(QStringLiteral("qryClientType"));
    fillFrom(TxtType, QStringLiteral("qryClientType"), QStringLiteral("FTypeName"));
}

bool TfrmClientEdit::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* control = m_controlOf.value(watched);
    // Double clicks on the kind or the level, or on their edit parts, open their pickers and are
    // not passed on.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == cxType || watched == cxType->lineEdit()) {
            pickKind();
            return true;
        }
        if (watched == TxtType || watched == TxtType->lineEdit()) {
            pickLevel();
            return true;
        }
    }
    // Enter and Return on a control in the order move the focus to the next control and are not
    // passed on.
    if (control && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            moveNext(control);
            return true;
        }
    }
    // Every other event goes to the base dialog's filter.
    return TListEditDialog::eventFilter(watched, event);
}
