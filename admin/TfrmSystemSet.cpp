/*
 * Edits the shop's settings row across four tabs: company details, decimal places and flags,
 * reminder lead days, and the SMS port, timer and seven reminder texts. The constructor builds
 * every box and records in m_byColumn which widget holds each stored column. The first show loads
 * the row through SystemSettings::load and fills the boxes. On OK, entered gathers the boxes into
 * a Company and SystemSettings::check reports a failing page and field. Only a passing record is
 * stored, followed by the send-timer switch and a company reload.
 */
#include "admin/TfrmSystemSet.h"

#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/MainHooks.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/NumberEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSystemSet, "frmSystemSet")

namespace {

// Captions for the seven reminder texts, in the same order as memos, edits and
// SystemSettings::kTextColumns; index i in each refers to the same reminder.
const char* const kTextCaptions[7] = {"年审到期提醒内容", "交强险到期提醒内容", "商业险到期提醒内容", "车船税提醒内容",
                                      "保养项目提醒内容", "回访提醒内容", "洗车提醒内容"};

QSpinBox* digits(QWidget* parent, const char* name)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // Decimal places run from 0 to 5, and the value read back is whatever the spinner shows.
    s->setRange(0, 5);
    // Only the spin buttons change the places.
    s->findChild<QLineEdit*>()->setReadOnly(true);
    return s;
}

QLineEdit* line(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLineEdit* days(QWidget* parent, const char* name)
{
    QLineEdit* e = line(parent, name);
    // Digits only, from 0 to 3650. The validator still lets the box be left empty, so empty text
    // can reach entered.
    e->setValidator(new QIntValidator(0, 3650, e));
    e->setMaximumWidth(60);
    return e;
}

} // namespace

TfrmSystemSet::TfrmSystemSet(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSystemSet"));
    setWindowTitle(QStringLiteral("系统设置"));
    resize(640, 520);
    auto* lay = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lay->addWidget(PageControl1, 1);

    // 公司信息
    auto* company = new QWidget;
    auto* cf = new QFormLayout(company);
    cf->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxCompanyName = line(company, "cxCompanyName");
    cxShortName = line(company, "cxShortName");
    cxPhone = line(company, "cxPhone");
    cxFax = line(company, "cxFax");
    cxAddress = line(company, "cxAddress");
    cf->addRow(QStringLiteral("公司名称："), cxCompanyName);
    cf->addRow(QStringLiteral("公司简称："), cxShortName);
    cf->addRow(QStringLiteral("电         话："), cxPhone);
    cf->addRow(QStringLiteral("传         真："), cxFax);
    cf->addRow(QStringLiteral("地         址："), cxAddress);
    PageControl1->addTab(company, QStringLiteral("公司信息"));

    // 参数设置
    auto* params = new QWidget;
    auto* pl = new QVBoxLayout(params);
    auto* digitsBox = new QGroupBox(QStringLiteral("小数位数设置"), params);
    auto* dl = new QHBoxLayout(digitsBox);
    cxAmountDig = digits(digitsBox, "cxAmountDig");
    cxPriceDig = digits(digitsBox, "cxPriceDig");
    cxMoneyDig = digits(digitsBox, "cxMoneyDig");
    dl->addWidget(new QLabel(QStringLiteral("数量："), digitsBox));
    dl->addWidget(cxAmountDig);
    dl->addWidget(new QLabel(QStringLiteral("单价："), digitsBox));
    dl->addWidget(cxPriceDig);
    dl->addWidget(new QLabel(QStringLiteral("金额："), digitsBox));
    dl->addWidget(cxMoneyDig);
    dl->addStretch(1);
    pl->addWidget(digitsBox);
    cxIsStock = new QCheckBox(QStringLiteral("允许负库存"), params);
    cxIsStock->setObjectName(QStringLiteral("cxIsStock"));
    cxIsStock->setStyleSheet(QStringLiteral("color:red;"));
    pl->addWidget(cxIsStock);
    cxAutoPrice = new QCheckBox(QStringLiteral("自动计价"), params);
    cxAutoPrice->setObjectName(QStringLiteral("cxAutoPrice"));
    cxAutoPrice->setToolTip(QStringLiteral("销售时按会员等级、促销单和优惠折扣单自动计算价格"));
    pl->addWidget(cxAutoPrice);
    auto* mark = new QHBoxLayout;
    mark->addWidget(new QLabel(QStringLiteral("会员积分设置：每消费"), params));
    cxMoneyMark = line(params, "cxMoneyMark");
    NumberEditor::restrict(cxMoneyMark, 2);
    cxMoneyMark->setMaximumWidth(90);
    mark->addWidget(cxMoneyMark);
    mark->addWidget(new QLabel(QStringLiteral("元积1分"), params));
    mark->addStretch(1);
    pl->addLayout(mark);
    pl->addStretch(1);
    PageControl1->addTab(params, QStringLiteral("参数设置"));

    // 提醒设置
    auto* remind = new QWidget;
    auto* rl = new QGridLayout(remind);
    cxYear = days(remind, "cxYear");
    cxSafeTy = days(remind, "cxSafeTy");
    cxBiz = days(remind, "cxBiz");
    cxBoat = days(remind, "cxBoat");
    cxFoster = days(remind, "cxFoster");
    cxBackCall = days(remind, "cxBackCall");
    // Each reminder row is a leading label, the day box and a trailing label. The last row counts
    // days after the car leaves the shop rather than days before an expiry.
    const struct { const char* before; QLineEdit* edit; const char* after; } rows[] = {
        {"车辆年季审到期提前", cxYear, "天提醒"},   {"交强险到期提前", cxSafeTy, "天提醒"},
        {"商业险到期提前", cxBiz, "天提醒"},       {"车船税到期提前", cxBoat, "天提醒"},
        {"保养项目到期提前", cxFoster, "天提醒"},   {"维修单中车辆出厂后", cxBackCall, "天后回访"}};
    // After the loop r is 6, the row after the last reminder. The row stretch there keeps the rows
    // packed at the top, and the stretch on column 3 keeps the boxes from widening.
    int r = 0;
    for (const auto& row : rows) {
        rl->addWidget(new QLabel(QString::fromUtf8(row.before), remind), r, 0, Qt::AlignRight);
        rl->addWidget(row.edit, r, 1);
        rl->addWidget(new QLabel(QString::fromUtf8(row.after), remind), r, 2);
        ++r;
    }
    rl->setColumnStretch(3, 1);
    rl->setRowStretch(r, 1);
    PageControl1->addTab(remind, QStringLiteral("提醒设置"));

    // 其他设置
    auto* other = new QWidget;
    auto* ol = new QVBoxLayout(other);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("短信设备接口设置"), other));
    cxCOM = new QComboBox(other);
    cxCOM->setObjectName(QStringLiteral("cxCOM"));
    // Editable, so a port name that is not in the list can still be typed or kept.
    cxCOM->setEditable(true);
    cxCOM->setMinimumWidth(120);
    top->addWidget(cxCOM);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("定时发送时间"), other));
    cxSendTime = line(other, "cxSendTime");
    cxSendTime->setPlaceholderText(QStringLiteral("00:00:00"));
    // Accepts up to eight characters made of digits and colons, such as "08:30:00". No hour or
    // minute range is enforced at this point.
    cxSendTime->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]{0,8}")), cxSendTime));
    cxSendTime->setMaximumWidth(80);
    top->addWidget(cxSendTime);
    cxSend = new QCheckBox(QStringLiteral("定时发送"), other);
    cxSend->setObjectName(QStringLiteral("cxSend"));
    top->addWidget(cxSend);
    top->addStretch(1);
    ol->addLayout(top);
    auto* grid = new QGridLayout;
    // Lays out the seven texts two per row: i/2 picks the row and i%2 the column, so text index 6
    // sits alone in row 3, column 0.
    for (int i = 0; i < 7; ++i) {
        auto* box = new QWidget(other);
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        head->addWidget(new QLabel(QString::fromUtf8(kTextCaptions[i]), box));
        head->addStretch(1);
        edits[i] = new QCheckBox(QStringLiteral("编辑"), box);
        // Object names are numbered from 1, so indices 0..6 become cxEdit1..cxEdit7 and
        // cxMemo1..cxMemo7.
        edits[i]->setObjectName(QStringLiteral("cxEdit%1").arg(i + 1));
        head->addWidget(edits[i]);
        bl->addLayout(head);
        memos[i] = new QPlainTextEdit(box);
        memos[i]->setObjectName(QStringLiteral("cxMemo%1").arg(i + 1));
        // Tab moves focus out of the memo instead of typing a tab character into the reminder
        // text.
        memos[i]->setTabChangesFocus(true);
        bl->addWidget(memos[i]);
        grid->addWidget(box, i / 2, i % 2);
        // Each memo is registered under its stored column, so a failed check that names that
        // column can focus it.
        m_byColumn.insert(QString::fromLatin1(SystemSettings::kTextColumns[i]), memos[i]);
    }
    ol->addLayout(grid, 1);
    auto* marks = new QHBoxLayout;
    btnCompany = new QPushButton(QStringLiteral("公司名称"), other);
    btnClient = new QPushButton(QStringLiteral("客户名称"), other);
    btnCarNum = new QPushButton(QStringLiteral("车牌号码"), other);
    btnDate = new QPushButton(QStringLiteral("日期"), other);
    marks->addStretch(1);
    for (QPushButton* b : {btnCompany, btnClient, btnCarNum, btnDate}) {
        b->setAutoDefault(false);
        marks->addWidget(b);
    }
    ol->addLayout(marks);
    PageControl1->addTab(other, QStringLiteral("其他设置"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Neither OK nor Cancel is auto-default, so Enter in a box neither saves nor closes the
    // dialog.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);

    // Only these columns are mapped besides the seven texts. A failure naming any other field
    // still turns to its page, but focuses nothing because value returns null.
    m_byColumn.insert(QStringLiteral("FCompanyName"), cxCompanyName);
    m_byColumn.insert(QStringLiteral("FMoneyMark"), cxMoneyMark);
    m_byColumn.insert(QStringLiteral("FYear"), cxYear);
    m_byColumn.insert(QStringLiteral("FSafeTy"), cxSafeTy);
    m_byColumn.insert(QStringLiteral("FBiz"), cxBiz);
    m_byColumn.insert(QStringLiteral("FBoat"), cxBoat);
    m_byColumn.insert(QStringLiteral("FFoster"), cxFoster);
    m_byColumn.insert(QStringLiteral("FBackCall"), cxBackCall);
    m_byColumn.insert(QStringLiteral("FSendTime"), cxSendTime);

    // Each button appends its own mark to every ticked text: @ under 公司名称, $ under 客户名称, # under
    // 车牌号码, * under 日期.
    connect(btnCompany, &QPushButton::clicked, this, [this] { placeholder('@'); });
    connect(btnClient, &QPushButton::clicked, this, [this] { placeholder('$'); });
    connect(btnCarNum, &QPushButton::clicked, this, [this] { placeholder('#'); });
    connect(btnDate, &QPushButton::clicked, this, [this] { placeholder('*'); });
    connect(btnOK, &QPushButton::clicked, this, ActionGuard::slot(this, &TfrmSystemSet::btnOKClick));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        // The ports are refilled every time the other-settings tab is opened, so the list reflects
        // the ports present at that moment.
        if (page == SystemSettings::OtherPage) ActionGuard::run([this] { fillPorts(); });
    });
}

void TfrmSystemSet::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The row is loaded only on the first show; m_loaded stops any later show event from
    // overwriting what has been typed.
    if (m_loaded) return;
    m_loaded = true;
    ActionGuard::run([this] { showCompany(SystemSettings::load(DM->AdoConn())); });
}

void TfrmSystemSet::showCompany(const SystemSettings::Company& c)
{
    cxCompanyName->setText(c.companyName);
    cxShortName->setText(c.shortName);
    cxPhone->setText(c.phone);
    cxFax->setText(c.fax);
    cxAddress->setText(c.address);
    cxAmountDig->setValue(c.amountDig);
    cxPriceDig->setValue(c.priceDig);
    cxMoneyDig->setValue(c.moneyDig);
    cxIsStock->setChecked(c.isStock);
    cxAutoPrice->setChecked(c.autoPrice);
    cxMoneyMark->setText(c.moneyMark);
    cxYear->setText(c.year);
    cxSafeTy->setText(c.safeTy);
    cxBiz->setText(c.biz);
    cxBoat->setText(c.boat);
    cxFoster->setText(c.foster);
    cxBackCall->setText(c.backCall);
    // The stored port is kept apart from the box so that fillPorts and entered can fall back to it
    // when the box is empty.
    m_storedCom = c.com;
    cxCOM->setEditText(c.com);
    cxSendTime->setText(c.sendTime);
    cxSend->setChecked(c.send);
    for (int i = 0; i < 7; ++i) memos[i]->setPlainText(c.texts[i]);
}

void TfrmSystemSet::fillPorts()
{
    // Preserves the box text across clear(), which would otherwise wipe it. An empty box falls
    // back to the stored port: with "COM3" stored and the box empty, the box shows "COM3" after
    // refilling.
    const QString current = cxCOM->currentText().isEmpty() ? m_storedCom : cxCOM->currentText();
    cxCOM->clear();
    // The hook may be unset; then the list stays empty and only the preserved text remains.
    if (MainHooks::serialPortNames()) cxCOM->addItems(MainHooks::serialPortNames()());
    cxCOM->setEditText(current);
}

void TfrmSystemSet::placeholder(QChar mark)
{
    // Focus goes to the last memo changed: with texts 1 and 4 ticked, both get the mark and text 4
    // gets focus. With none ticked, nothing changes.
    QPlainTextEdit* last = nullptr;
    for (int i = 0; i < 7; ++i) {
        if (!edits[i]->isChecked()) continue;
        memos[i]->setPlainText(SystemSettings::appendPlaceholder(memos[i]->toPlainText(), mark));
        memos[i]->moveCursor(QTextCursor::End);
        last = memos[i];
    }
    if (last) last->setFocus();
}

SystemSettings::Company TfrmSystemSet::entered() const
{
    SystemSettings::Company c;
    c.companyName = cxCompanyName->text();
    c.shortName = cxShortName->text();
    c.phone = cxPhone->text();
    c.fax = cxFax->text();
    c.address = cxAddress->text();
    c.amountDig = cxAmountDig->value();
    c.priceDig = cxPriceDig->value();
    c.moneyDig = cxMoneyDig->value();
    c.isStock = cxIsStock->isChecked();
    c.autoPrice = cxAutoPrice->isChecked();
    c.moneyMark = cxMoneyMark->text();
    c.year = cxYear->text();
    c.safeTy = cxSafeTy->text();
    c.biz = cxBiz->text();
    c.boat = cxBoat->text();
    c.foster = cxFoster->text();
    c.backCall = cxBackCall->text();
    // A blank or whitespace-only port keeps the stored one, so this dialog can never clear the
    // port.
    c.com = cxCOM->currentText().trimmed().isEmpty() ? m_storedCom : cxCOM->currentText().trimmed();
    c.send = cxSend->isChecked();
    c.sendTime = cxSendTime->text();
    for (int i = 0; i < 7; ++i) c.texts[i] = memos[i]->toPlainText();
    return c;
}

void TfrmSystemSet::btnOKClick()
{
    const SystemSettings::Company c = entered();
    const SystemSettings::Failure f = SystemSettings::check(c);
    // A negative page means the record passed. Otherwise the failing page is shown, its mapped box
    // is focused, and nothing is stored.
    if (f.page >= 0) {
        PageControl1->setCurrentIndex(f.page);
        if (QWidget* w = m_byColumn.value(f.field)) w->setFocus();
        return;
    }
    SystemSettings::store(DM->AdoConn(), c);
    // Only once the row is stored: the sending pass reads it.
    MainHooks::setSendTimer(c.send);
    // The company data is reloaded after storing, so the program picks up the new places and flags
    // before the dialog closes.
    DM->LoadCompany();
    accept();
}
