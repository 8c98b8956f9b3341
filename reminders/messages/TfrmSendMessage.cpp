/*
 * Runs the "发送短信" dialog over reminder rows handed in by takeReminderRows, which loads them into
 * the QStandardItemModel behind the grid. workRows reads that model back as Messages::WorkRow
 * values for sending. Every modem step is posted to the shared ModemWorker as a lambda run on its
 * thread, plus a reply lambda run with this window as context; setBusy disables the step buttons
 * in between. The first show stops the send timer and reconnects. done cancels any step, closes
 * the port and sets the timer back from FSend.
 */
#include "reminders/messages/TfrmSendMessage.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/MainHooks.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "reminders/messages/SharedModem.h"
#include "sms/ModemSession.h"
#include "sms/ModemWorker.h"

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
// takeReminderRows fills these columns by position and workRows reads them the same way: index 5
// is the tick, and index 6 is the member ID, which is not among the grid's listed columns.
const QStringList kFields = {"FType", "FTheDate", "FClientName", "FCarNum", "FMobile", "FSend", "FClientID"};

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without this, a QDialog push button can become the default button, and Enter in the number
    // box or the index box would press it.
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
    // Only digits up to 99999 are accepted, so btnDeleteClick's toInt gets a number.
    edtIndex->setValidator(new QIntValidator(0, 99999, edtIndex));
    ld->addWidget(edtIndex, 1);
    btnDelete = button(QStringLiteral("删除"), QStringLiteral("btnDelete"), gDelete);
    ld->addWidget(btnDelete);
    right->addWidget(gDelete);
    btnExit = button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    right->addWidget(btnExit, 0, Qt::AlignRight);

    // Every row's tick is set to the box's state, replacing ticks made one by one.
    connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int r = 0; r < m_rows->rowCount(); ++r) setTicked(r, on);
    });
    connect(btnSend, &QPushButton::clicked, this, ActionGuard::slot([this] { btnSendClick(); }));
    connect(btnConnect, &QPushButton::clicked, this, ActionGuard::slot([this] { btnConnectClick(); }));
    connect(btnDisconnect, &QPushButton::clicked, this, ActionGuard::slot([this] { btnDisconnectClick(); }));
    connect(btnReceive, &QPushButton::clicked, this, ActionGuard::slot([this] { btnReceiveClick(); }));
    connect(btnDelete, &QPushButton::clicked, this, ActionGuard::slot([this] { btnDeleteClick(); }));
    // reject goes through done, so leaving by "退出" also closes the port and restores the timer.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The worker's progress reports, such as the "正在发送 n/total" text from btnSendClick, appear in
    // the status label.
    connect(&Messages::modem(), &ModemWorker::progressed, lblStatus, &QLabel::setText);
}

TfrmSendMessage::~TfrmSendMessage() = default;


void TfrmSendMessage::takeReminderRows(const QList<Reminders::Row>& rows)
{
    // The model is rebuilt from scratch, so earlier rows and their ticks are dropped.
    m_source = rows;
    m_rows->removeRows(0, m_rows->rowCount());
    for (const Reminders::Row& r : rows) {
        QList<QStandardItem*> items;
        for (const QVariant& v : QVariantList{r.type, r.date.toString(Qt::ISODate), r.clientName, r.carNum, r.mobile, 0, r.clientID})
            items << new QStandardItem(v.toString());
        // The tick starts as the text "0" from the list above. Storing the integer 0 under
        // EditRole replaces it with a number, the form setTicked writes and workRows compares.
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
        // The day was stored as ISO text, so it parses back exactly; text in any other form gives
        // an invalid date.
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
    // The modem works on its own thread: the window stays answering and can be closed
    // ("退出" stays enabled); the other buttons wait for the step to end.
    for (QPushButton* b : {btnSend, btnConnect, btnDisconnect, btnReceive, btnDelete}) b->setEnabled(!busy);
}

void TfrmSendMessage::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show stops the timer and reconnects; later shows of the same window run just
    // the base handler.
    if (m_opened) return;
    m_opened = true;
    // The automatic pass waits while this window has the modem.
    MainHooks::setSendTimer(false);
    // The disconnect is posted before the connect, so a port left open by an automatic pass is
    // closed and then reopened at the port from Sys_Company and 9600 baud.
    ActionGuard::run([this] {
        btnDisconnectClick();
        btnConnectClick();
    });
}

void TfrmSendMessage::done(int r)
{
    // A step still running stops at its next message; the port closes on the modem's thread.
    Messages::modem().cancel();
    Messages::modem().post([](ModemSession& m, ModemWorker&) {
        m.close();
        return QVariant();
    });
    // The timer comes back only if FSend is on as read now, matching the automatic pass, which
    // leaves the timer stopped when sending is off.
    ActionGuard::run([] { MainHooks::setSendTimer(Messages::Company::read(DM->AdoConn()).send); });
    QDialog::done(r);
}

void TfrmSendMessage::btnConnectClick()
{
    // The port is read on this thread through the main connection, then captured by value for the
    // worker.
    const QString port = Messages::Company::read(DM->AdoConn()).port;
    setBusy(true);
    lblConnect->setText(QStringLiteral("正在连接......"));
    Messages::modem().post(
        [port](ModemSession& m, ModemWorker&) {
            QString chip;
            const bool ok = m.open(port, 9600, &chip);
            // The reply has two strings: "1" or empty for success, then the chip on success or the
            // session's last error on failure.
            return QVariant(QStringList{ok ? QStringLiteral("1") : QString(), ok ? chip : m.lastError()});
        },
        this,
        [this](const QVariant& v) {
            const QStringList r = v.toStringList();
            setBusy(false);
            lblConnect->setText(!r.value(0).isEmpty() ? QStringLiteral("连接成功,芯片为:%1!").arg(r.value(1))
                                                      : QStringLiteral("连接失败!") + QStringLiteral("（%1）").arg(r.value(1)));
        });
}

void TfrmSendMessage::btnDisconnectClick()
{
    // Disconnecting does not set the busy state: the label says disconnected at once, while the
    // close itself runs on the modem thread.
    Messages::modem().post([](ModemSession& m, ModemWorker&) {
        m.close();
        return QVariant();
    });
    lblConnect->setText(QStringLiteral("已断开!"));
}

void TfrmSendMessage::btnReceiveClick()
{
    setBusy(true);
    Messages::modem().post(
        [](ModemSession& m, ModemWorker&) {
            QList<ModemSession::Received> got;
            const bool ok = m.receive(4, &got);
            return QVariant(ok ? ModemSession::describe(got) : m.lastError());
        },
        this,
        [this](const QVariant& v) {
            setBusy(false);
            memReceive->setPlainText(v.toString());
        });
}

void TfrmSendMessage::btnDeleteClick()
{
    // An empty index box does nothing, and no message is shown.
    if (edtIndex->text().trimmed().isEmpty()) return;
    const QString index = edtIndex->text().trimmed();
    setBusy(true);
    Messages::modem().post(
        [index](ModemSession& m, ModemWorker&) {
            return QVariant(m.remove(index.toInt()) ? QStringLiteral("已删除索引号%1的短信。").arg(index) : m.lastError());
        },
        this,
        [this](const QVariant& v) {
            setBusy(false);
            lblStatus->setText(v.toString());
        });
}

void TfrmSendMessage::btnSendClick()
{
    // The rows and both texts are read once and captured by value, so edits made while the send
    // runs do not change it.
    const QList<Messages::WorkRow> rows = workRows();
    const QString refused = Messages::manualRefusal(edtMobile->text(), memText->toPlainText(), rows);
    if (!refused.isEmpty()) {
        Prompt::hint(refused);
        (refused.contains(QStringLiteral("内容")) ? static_cast<QWidget*>(memText) : edtMobile)->setFocus();
        return;
    }
    lblStatus->setText(QStringLiteral("正在发送......"));
    setBusy(true);
    // The log is written on the modem's thread through a connection of its own.
    const ConnectionSettings settings = DM->AdoConn().settings();
    const QString numbers = edtMobile->text(), text = memText->toPlainText();
    Messages::modem().post(
        [settings, numbers, text, rows](ModemSession& m, ModemWorker& worker) {
            Database db(settings);
            QString error;
            if (!db.open(&error)) return QVariant(ActionGuard::errorText(error));
            try {
                // Progress shows done + 1, so the first of five messages reads 1/5. cancelled()
                // turns true once done() calls cancel, and sendByHand then stops before the next
                // message.
                Messages::sendByHand(db, m, numbers, text, rows, [&worker](int done, int total) {
                    worker.report(QStringLiteral("正在发送 %1/%2......").arg(done + 1).arg(total));
                    return !worker.cancelled();
                });
            } catch (const DbError& e) {
                return QVariant(ActionGuard::errorText(e.message()));
            }
            // An empty string means no database error. A message the modem failed to send still
            // ends here; its outcome is recorded only in the log.
            return QVariant(QString());
        },
        this,
        [this](const QVariant& v) {
            setBusy(false);
            // "发送完毕" also appears after an error or a cancel; an error text opens a critical box
            // as well.
            lblStatus->setText(QStringLiteral("发送完毕!"));
            if (!v.toString().isEmpty())
                Prompt::current().show(QStringLiteral("错误框"), v.toString(), Prompt::Critical, Prompt::OkButton);
        });
}
