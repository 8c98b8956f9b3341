/*
 * Plays a modem on the master side of a pseudo-terminal. The constructor opens a raw pty pair and
 * watches the master for input. readable() gathers the bytes and splits them into command lines,
 * or, after AT+CMGS, into a PDU ended by Ctrl+Z. answer() replies from the public script fields
 * and records commands, sent PDUs and deletions. silent suppresses every reply but still records
 * what comes in.
 */
#include "tests/sms/FakeModem.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

FakeModem::FakeModem(QObject* parent) : QObject(parent)
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // The pair is set raw, so the terminal layer neither echoes nor translates carriage returns;
    // only the fake's own echo is sent. If openpty fails, the descriptors stay -1 and portName()
    // stays empty, which the session tests check.
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) return;
    m_slaveName = QString::fromLocal8Bit(name);
    // Non-blocking reads let readable() drain the master until read returns 0 or -1, without
    // waiting.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeModem::readable);
}

FakeModem::~FakeModem()
{
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
}

void FakeModem::write(const QString& text)
{
    // Replies are Latin-1. The loop keeps writing until every byte is taken, and gives up on an
    // error or a zero write.
    const QByteArray b = text.toLatin1();
    qsizetype done = 0;
    while (done < b.size()) {
        const ssize_t n = ::write(m_master, b.constData() + done, b.size() - done);
        if (n <= 0) break;
        done += n;
    }
}

void FakeModem::readable()
{
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0) break;
        m_in.append(buf, n);
    }
    for (;;) {
        // In PDU mode, an ESC before any Ctrl+Z cancels the message and gets a plain OK. Otherwise
        // everything up to Ctrl+Z is one PDU, and without a Ctrl+Z yet it waits for more input.
        if (m_inPdu) {
            const int end = m_in.indexOf(char(0x1A));
            const int esc = m_in.indexOf(char(0x1B));
            if (esc >= 0 && (end < 0 || esc < end)) {
                m_in.remove(0, esc + 1);
                m_inPdu = false;
                if (!silent) write(QStringLiteral("\r\nOK\r\n"));
                continue;
            }
            if (end < 0) return;
            sentPdus << QString::fromLatin1(m_in.left(end)).trimmed();
            m_in.remove(0, end + 1);
            m_inPdu = false;
            if (silent) continue;
            // An accepted part gets +CMGS with a reference counting up from 1 for each fake; a
            // non-empty sendError replaces that whole answer.
            for (const QString& u : unsolicited) write(QStringLiteral("\r\n%1\r\n").arg(u));
            if (!sendError.isEmpty()) write(QStringLiteral("\r\n%1\r\n").arg(sendError));
            else write(QStringLiteral("\r\n+CMGS: %1\r\n\r\nOK\r\n").arg(++m_reference));
            continue;
        }
        // In command mode a line ends at CR; trimming drops a trailing LF, and the blank lines
        // left over are skipped.
        const int cr = m_in.indexOf('\r');
        if (cr < 0) return;
        const QString line = QString::fromLatin1(m_in.left(cr)).trimmed();
        m_in.remove(0, cr + 1);
        if (line.isEmpty()) continue;
        commands << line;
        if (silent) continue;
        // ATE0 itself is still echoed, because echo is cleared only inside answer().
        if (echo) write(line + QStringLiteral("\r"));
        answer(line);
    }
}

void FakeModem::answer(const QString& cmd)
{
    for (const QString& u : unsolicited) write(QStringLiteral("\r\n%1\r\n").arg(u));
    const QString c = cmd.toUpper();
    if (c == QLatin1String("ATE0")) echo = false;
    if (c.startsWith(QLatin1String("AT+CMGS="))) {
        // AT+CMGS switches readable() to PDU mode and sends the prompt; the final OK comes only
        // after the PDU.
        m_inPdu = true;
        write(QStringLiteral("\r\n> "));
        return;
    }
    if (c == QLatin1String("AT+CGMI")) write(QStringLiteral("\r\n%1\r\n").arg(maker));
    if (c == QLatin1String("AT+CGMM")) write(QStringLiteral("\r\n%1\r\n").arg(model));
    if (c.startsWith(QLatin1String("AT+CMGL="))) {
        // The number after '=' picks a status, and 4 lists every stored message. The length field
        // is half the hex length less 8; for example, a 42-character PDU reports 13.
        const int want = c.mid(8).toInt();
        for (const Stored& s : inbox)
            if (want == 4 || want == s.status)
                write(QStringLiteral("\r\n+CMGL: %1,%2,,%3\r\n%4").arg(s.index).arg(s.status).arg(s.pdu.size() / 2 - 8).arg(s.pdu));
    }
    if (c.startsWith(QLatin1String("AT+CMGD="))) {
        const int index = c.mid(8).toInt();
        bool found = false;
        for (int i = 0; i < inbox.size(); ++i)
            if (inbox.at(i).index == index) {
                inbox.removeAt(i);
                found = true;
                break;
            }
        // An unknown index gets only the error line, with no OK, and nothing is added to deleted.
        if (!found) {
            write(QStringLiteral("\r\n+CMS ERROR: 321\r\n"));
            return;
        }
        deleted << index;
    }
    // Every other command, known or not, ends with OK.
    write(QStringLiteral("\r\nOK\r\n"));
}
