/*
 * Drives a GSM modem on a serial port with AT commands to send, list and delete SMS in PDU mode.
 * open() configures the port and runs the handshake. command() writes one line, then await()
 * blocks in a local event loop, collecting into m_buffer until OK, an error, the '>' prompt or the
 * timeout, and skipping echoes and unsolicited lines. send() splits text through Pdu::encodeSubmit
 * and submits each part after its prompt; receive() parses the AT+CMGL listing. Failures leave
 * their text in m_error through fail().
 */
#include "sms/ModemSession.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

ModemSession::ModemSession(QObject* parent) : QObject(parent) {}

ModemSession::~ModemSession() { close(); }

// Port names are sorted, so the order is stable for a selection list.
QStringList ModemSession::portNames()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.portName();
    names.sort();
    return names;
}

bool ModemSession::isOpen() const { return m_port && m_port->isOpen(); }

void ModemSession::fail(const QString& message) { m_error = message; }

bool ModemSession::open(const QString& portName, int baud, QString* chip)
{
    // Reopening closes any earlier port first and starts with no error.
    close();
    m_error.clear();
    if (portName.trimmed().isEmpty()) {
        fail(QStringLiteral("未设置短信设备端口"));
        return false;
    }
    // Parented to the session, but deleted explicitly in close() and on a failed open.
    m_port = new QSerialPort(this);
    m_port->setPortName(portName.trimmed());
    m_port->setBaudRate(baud);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        fail(QStringLiteral("无法打开端口 %1：%2").arg(portName, m_port->errorString()));
        delete m_port;
        m_port = nullptr;
        return false;
    }
    m_buffer.clear();
    // A modem that was mid-command takes a second "AT" to come back.
    Result r = command(QStringLiteral("AT"));
    if (r != Result::Ok) r = command(QStringLiteral("AT"));
    // Short-circuits at the first failure: ATE0 turns off echo and AT+CMGF=0 selects PDU mode. Any
    // failing step closes the port.
    if (r != Result::Ok || command(QStringLiteral("ATE0")) != Result::Ok || command(QStringLiteral("AT+CMGF=0")) != Result::Ok) {
        if (m_error.isEmpty()) fail(QStringLiteral("设备无应答"));
        // The reason is kept across close() so the caller still reads it.
        const QString why = m_error;
        close();
        m_error = why;
        return false;
    }
    // Maker and model are optional; their results are ignored, and e.g. "X" and "Y Z" give the
    // chip text "X Y Z".
    QStringList maker, model;
    command(QStringLiteral("AT+CGMI"), &maker);
    command(QStringLiteral("AT+CGMM"), &model);
    if (chip) *chip = (maker + model).join(u' ').simplified();
    // Clears errors left by the optional queries, so success always leaves m_error empty.
    m_error.clear();
    return true;
}

void ModemSession::close()
{
    if (!m_port) return;
    if (m_port->isOpen()) m_port->close();
    delete m_port;
    m_port = nullptr;
    m_buffer.clear();
}

// Result codes the modem may push at any time, plus any line starting with '^'; these are never
// taken as a command's answer.
bool ModemSession::unsolicited(const QString& line)
{
    static const QStringList prefixes = {"RING",   "+CMTI:", "+CDSI:", "+CMT:",  "+CDS:",   "+CBM:",  "+CREG:",
                                         "+CGREG:", "+CLIP:", "+CRING:", "+CUSD:", "+CIEV:", "^",      "NO CARRIER"};
    for (const QString& p : prefixes)
        if (line.startsWith(p)) return true;
    return false;
}

// Splits at '\n'; trimming removes the '\r', and empty lines are skipped. A partial line stays
// buffered: "\r\nOK\r\n+CM" yields "OK" and keeps "+CM".
bool ModemSession::takeLine(QString* line)
{
    for (;;) {
        const int cr = m_buffer.indexOf('\n');
        if (cr < 0) return false;
        *line = QString::fromLatin1(m_buffer.left(cr)).trimmed();
        m_buffer.remove(0, cr + 1);
        if (!line->isEmpty()) return true;
    }
}

// Waits in a local event loop woken by readyRead, port errors or a timer for the remaining time;
// user input is excluded so clicks cannot re-enter during the wait.
ModemSession::Result ModemSession::await(QStringList* lines, int timeout, bool waitPrompt, const QString& echo)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_port, &QSerialPort::readyRead, &loop, &QEventLoop::quit);
    connect(m_port, &QSerialPort::errorOccurred, &loop, [&loop](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError) loop.quit();
    });
    for (;;) {
        m_buffer += m_port->readAll();
        // The '>' prompt has no line end, so it is looked for in the raw buffer before splitting
        // lines.
        if (waitPrompt && m_buffer.contains('>')) {
            m_buffer.clear();
            return Result::Prompt;
        }
        QString line;
        while (takeLine(&line)) {
            // The echoed command and unsolicited lines are skipped; any other line is collected as
            // part of the answer.
            if (line == echo || unsolicited(line)) continue;
            if (line == QLatin1String("OK")) return Result::Ok;
            if (line == QLatin1String("ERROR") || line.startsWith(QLatin1String("+CMS ERROR"))
                || line.startsWith(QLatin1String("+CME ERROR"))) {
                fail(QStringLiteral("设备返回错误：%1").arg(line));
                return Result::Error;
            }
            if (lines) *lines << line;
        }
        // Remaining wait: with a 5000 ms timeout and 1200 ms gone, the loop sleeps at most 3800
        // ms.
        const qint64 left = timeout - clock.elapsed();
        // A port TimeoutError is tolerated; other errors or a closed port end the wait at once.
        if (left <= 0 || !m_port->isOpen() || (m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError)) {
            fail(QStringLiteral("设备无应答"));
            return Result::Timeout;
        }
        tick.start(static_cast<int>(left));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

ModemSession::Result ModemSession::command(const QString& cmd, QStringList* lines, int timeout, bool waitPrompt)
{
    if (!isOpen()) {
        fail(QStringLiteral("设备未连接"));
        return Result::Error;
    }
    m_buffer += m_port->readAll(); // what came in between steps is no answer of this one
    QString stale;
    // Complete stale lines are dropped; a partial line stays and joins the new answer.
    while (takeLine(&stale)) {
    }
    m_port->write(cmd.toLatin1() + '\r');
    // A timeout of 0 or less uses m_timeout; the command text is passed so its echo is skipped
    // while echo is still on.
    return await(lines, timeout > 0 ? timeout : m_timeout, waitPrompt, cmd);
}

bool ModemSession::send(const QString& number, const QString& text)
{
    m_error.clear();
    // One reference per message, kept to its low 8 bits, so it wraps 255 → 0; every part of the
    // message shares it.
    const QList<Pdu::Submit> parts = Pdu::encodeSubmit(number, text, ++m_reference & 0xFF);
    if (parts.isEmpty()) {
        fail(QStringLiteral("手机号码无效"));
        return false;
    }
    for (const Pdu::Submit& part : parts) {
        // Each part announces its TPDU length and must get the '>' prompt before its data is
        // written.
        if (command(QStringLiteral("AT+CMGS=%1").arg(part.tpduLength), nullptr, 0, true) != Result::Prompt) {
            // Leave the modem ready for the next command.
            if (isOpen()) m_port->write(QByteArray(1, 0x1B));
            return false;
        }
        // The hex PDU is ended with Ctrl-Z (0x1A), which submits it.
        m_port->write(part.hex.toLatin1() + char(0x1A));
        QStringList answer;
        // The network answer gets four times the normal timeout; a failed part stops the rest, and
        // earlier parts have already gone out.
        if (await(&answer, m_timeout * 4, false, QString()) != Result::Ok) return false;
    }
    return true;
}

bool ModemSession::receive(int status, QList<Received>* out)
{
    m_error.clear();
    QStringList lines;
    // The listing gets twice the normal timeout.
    if (command(QStringLiteral("AT+CMGL=%1").arg(status), &lines, m_timeout * 2) != Result::Ok) return false;
    // out is cleared only after the listing succeeds; on failure it keeps what it held.
    out->clear();
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("+CMGL:"))) continue;
        // "+CMGL: 3,1,,25" becomes " 3,1,,25", giving index 3 and status 1.
        const QStringList head = lines.at(i).mid(6).split(u',');
        Received r;
        r.index = head.value(0).trimmed().toInt();
        r.status = head.value(1).trimmed().toInt();
        // The PDU is the next line unless that line is another header, in which case the entry
        // keeps an empty pdu.
        if (i + 1 < lines.size() && !lines.at(i + 1).startsWith(QLatin1String("+CMGL:"))) {
            r.pdu = lines.at(++i);
            r.decoded = Pdu::decodeDeliver(r.pdu, &r.message);
        }
        *out << r;
    }
    return true;
}

// Decoded messages show sender, time and "(第n/m条)" when split; undecoded ones show their raw PDU
// under the index. Blocks are separated by a blank line.
QString ModemSession::describe(const QList<Received>& messages)
{
    QStringList blocks;
    for (const Received& r : messages) {
        if (!r.decoded) {
            blocks << QStringLiteral("索引号:%1\n%2").arg(r.index).arg(r.pdu);
            continue;
        }
        QString head = QStringLiteral("索引号:%1  发送方:%2  时间:%3")
                           .arg(r.index)
                           .arg(r.message.sender, r.message.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        if (r.message.partCount > 1) head += QStringLiteral("  (第%1/%2条)").arg(r.message.partNo).arg(r.message.partCount);
        blocks << head + u'\n' + r.message.text;
    }
    return blocks.join(QStringLiteral("\n\n"));
}

// Deletes the message stored at that index; only the OK result counts as success.
bool ModemSession::remove(int index)
{
    m_error.clear();
    return command(QStringLiteral("AT+CMGD=%1").arg(index)) == Result::Ok;
}
