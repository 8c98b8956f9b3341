#include "reminders/messages/TfrmSendMessage.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/MainHooks.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "reminders/messages/SharedModem.h"
#include "sms/ModemSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSendMessage, "frmSendMessage")

namespace {
const QStringList kFields = {"FType", "FTheDate", "FClientName", "FCarNum", "FMobile", "FSend", "FClientID"};

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfrmSendMessage::TfrmSendMessage(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSendMessage"));
    setWindowTitle(QStringLiteral("发送短信"));
    resize(900, 600);
    auto* main = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    main->addLayout(left, 3);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(QStringLiteral("手机号码"), this));
    edtMobile = new QLineEdit(this);
    edtMobile->setObjectName(QStringLiteral("edtMobile"));
    numbers->addWidget(edtMobile, 1);
    left->addLayout(numbers);
    left->addWidget(new QLabel(QStringLiteral("注:手机号码之间用小写逗号分隔可以群发。"), this));
    left->addWidget(new QLabel(QStringLiteral("发送内容:(发送内容最长60个字。)"), this));
    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setFixedHeight(90);
    left->addWidget(memText);

    m_rows = new QStandardItemModel(0, kFields.size(), this);
    m_rows->setHorizontalHeaderLabels(kFields);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({GridColumn("FType", "提醒类型", 85).footer("合计"), GridColumn("FTheDate", "日期", 85).centred().countFooter(),
                           GridColumn("FClientName", "姓名", 80), GridColumn("FCarNum", "车牌号码", 85),
                           GridColumn("FMobile", "手机号码", 110), GridColumn("FSend", "发送", 45).check().editable()});
    DBGridEh1->setEditable(true);
    DBGridEh1->setWindowKey(QStringLiteral("frmSendMessage"));
    DBGridEh1->setSourceModel(m_rows);
    left->addWidget(DBGridEh1, 1);
    auto* bottom = new QHBoxLayout;
    chkAll = new QCheckBox(QStringLiteral("选择"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    bottom->addWidget(chkAll);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    bottom->addWidget(lblStatus, 1);
    btnSend = button(QStringLiteral("发送"), QStringLiteral("btnSend"), this);
    bottom->addWidget(btnSend);
    left->addLayout(bottom);

    auto* right = new QVBoxLayout;
    main->addLayout(right, 2);
    auto* gConnect = new QGroupBox(QStringLiteral("连接GSM MODEM"), this);
    auto* lc = new QGridLayout(gConnect);
    btnConnect = button(QStringLiteral("连接"), QStringLiteral("btnConnect"), gConnect);
    btnDisconnect = button(QStringLiteral("断开"), QStringLiteral("btnDisconnect"), gConnect);
    lblConnect = new QLabel(gConnect);
    lblConnect->setObjectName(QStringLiteral("lblConnect"));
    lblConnect->setWordWrap(true);
    lc->addWidget(btnConnect, 0, 0);
    lc->addWidget(btnDisconnect, 0, 1);
    lc->addWidget(lblConnect, 1, 0, 1, 2);
    right->addWidget(gConnect);
    auto* gReceive = new QGroupBox(QStringLiteral("接收短信"), this);
    auto* lr = new QVBoxLayout(gReceive);
    btnReceive = button(QStringLiteral("接收"), QStringLiteral("btnReceive"), gReceive);
    memReceive = new QPlainTextEdit(gReceive);
    memReceive->setObjectName(QStringLiteral("memReceive"));
    memReceive->setReadOnly(true);
    lr->addWidget(btnReceive, 0, Qt::AlignLeft);
    lr->addWidget(memReceive, 1);
    right->addWidget(gReceive, 1);
    auto* gDelete = new QGroupBox(QStringLiteral("删除短信"), this);
    auto* ld = new QHBoxLayout(gDelete);
    ld->addWidget(new QLabel(QStringLiteral("短信索引号："), gDelete));
    edtIndex = new QLineEdit(gDelete);
    edtIndex->setObjectName(QStringLiteral("edtIndex"));
    edtIndex->setValidator(new QIntValidator(0, 99999, edtIndex));
    ld->addWidget(edtIndex, 1);
    btnDelete = button(QStringLiteral("删除"), QStringLiteral("btnDelete"), gDelete);
    ld->addWidget(btnDelete);
    right->addWidget(gDelete);
    btnExit = button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    right->addWidget(btnExit, 0, Qt::AlignRight);

    connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int r = 0; r < m_rows->rowCount(); ++r) setTicked(r, on);
    });
    connect(btnSend, &QPushButton::clicked, this, ActionGuard::slot([this] { btnSendClick(); }));
    connect(btnConnect, &QPushButton::clicked, this, ActionGuard::slot([this] { btnConnectClick(); }));
    connect(btnDisconnect, &QPushButton::clicked, this, ActionGuard::slot([this] { btnDisconnectClick(); }));
    connect(btnReceive, &QPushButton::clicked, this, ActionGuard::slot([this] { btnReceiveClick(); }));
    connect(btnDelete, &QPushButton::clicked, this, ActionGuard::slot([this] { btnDeleteClick(); }));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSendMessage::~TfrmSendMessage() = default;

void TfrmSendMessage::takeReminderRows(const QList<Reminders::Row>& rows)
{
    m_source = rows;
    m_rows->removeRows(0, m_rows->rowCount());
    for (const Reminders::Row& r : rows) {
        QList<QStandardItem*> items;
        for (const QVariant& v : QVariantList{r.type, r.date.toString(Qt::ISODate), r.clientName, r.carNum, r.mobile, 0, r.clientID})
            items << new QStandardItem(v.toString());
        items[5]->setData(0, Qt::EditRole);
        m_rows->appendRow(items);
    }
}

void TfrmSendMessage::setTicked(int row, bool on) { m_rows->setData(m_rows->index(row, 5), on ? 1 : 0, Qt::EditRole); }

QList<Messages::WorkRow> TfrmSendMessage::workRows() const
{
    QList<Messages::WorkRow> out;
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        Messages::WorkRow w;
        w.type = m_rows->index(r, 0).data().toString();
        w.theDate = QDate::fromString(m_rows->index(r, 1).data().toString(), Qt::ISODate);
        w.clientName = m_rows->index(r, 2).data().toString();
        w.carNum = m_rows->index(r, 3).data().toString();
        w.mobile = m_rows->index(r, 4).data().toString();
        w.send = m_rows->index(r, 5).data(Qt::EditRole).toInt() != 0;
        w.clientID = m_rows->index(r, 6).data().toString();
        out << w;
    }
    return out;
}

void TfrmSendMessage::setBusy(bool busy)
{
    for (QPushButton* b : {btnSend, btnConnect, btnDisconnect, btnReceive, btnDelete, btnExit}) b->setEnabled(!busy);
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TfrmSendMessage::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened) return;
    m_opened = true;
    // The automatic pass waits while this window has the modem.
    MainHooks::setSendTimer(false);
    ActionGuard::run([this] {
        btnDisconnectClick();
        btnConnectClick();
    });
}

void TfrmSendMessage::done(int r)
{
    Messages::modem().close();
    ActionGuard::run([] { MainHooks::setSendTimer(Messages::Company::read(DM->AdoConn()).send); });
    QDialog::done(r);
}

void TfrmSendMessage::btnConnectClick()
{
    setBusy(true);
    QString chip;
    const bool ok = Messages::modem().open(Messages::Company::read(DM->AdoConn()).port, 9600, &chip);
    setBusy(false);
    lblConnect->setText(ok ? QStringLiteral("连接成功,芯片为:%1!").arg(chip)
                           : QStringLiteral("连接失败!") + QStringLiteral("（%1）").arg(Messages::modem().lastError()));
}

void TfrmSendMessage::btnDisconnectClick()
{
    Messages::modem().close();
    lblConnect->setText(QStringLiteral("已断开!"));
}

void TfrmSendMessage::btnReceiveClick()
{
    setBusy(true);
    QList<ModemSession::Received> got;
    const bool ok = Messages::modem().receive(4, &got);
    setBusy(false);
    memReceive->setPlainText(ok ? ModemSession::describe(got) : Messages::modem().lastError());
}

void TfrmSendMessage::btnDeleteClick()
{
    if (edtIndex->text().trimmed().isEmpty()) return;
    setBusy(true);
    const bool ok = Messages::modem().remove(edtIndex->text().trimmed().toInt());
    setBusy(false);
    lblStatus->setText(ok ? QStringLiteral("已删除索引号%1的短信。").arg(edtIndex->text().trimmed())
                          : Messages::modem().lastError());
}

void TfrmSendMessage::btnSendClick()
{
    const QList<Messages::WorkRow> rows = workRows();
    const QString refused = Messages::manualRefusal(edtMobile->text(), memText->toPlainText(), rows);
    if (!refused.isEmpty()) {
        Prompt::hint(refused);
        (refused.contains(QStringLiteral("内容")) ? static_cast<QWidget*>(memText) : edtMobile)->setFocus();
        return;
    }
    lblStatus->setText(QStringLiteral("正在发送......"));
    setBusy(true);
    struct Done {
        TfrmSendMessage* w;
        ~Done()
        {
            w->setBusy(false);
            w->lblStatus->setText(QStringLiteral("发送完毕!"));
        }
    } done{this};
    Messages::sendByHand(DM->AdoConn(), Messages::modem(), edtMobile->text(), memText->toPlainText(), rows);
}
