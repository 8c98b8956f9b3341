#pragma once
#include "sms/Pdu.h"

#include <QObject>
#include <QStringList>

class QSerialPort;

// An AT session with a GSM modem on a serial port, in PDU mode. Each step waits for the
// modem's final answer with a timeout while the caller's event loop keeps running (the
// windows stay painted); no step blocks forever. Lines the modem sends on its own (RING,
// +CMTI: …) are passed over.
class ModemSession : public QObject {
    Q_OBJECT
public:
    explicit ModemSession(QObject* parent = nullptr);
    ~ModemSession() override;

    // The serial ports present (for the settings' port list).
    static QStringList portNames();

    // Opens `port` ("COM3", "ttyUSB0", "/dev/ttyUSB0") at `baud`, checks the modem answers,
    // turns echo off and PDU mode on; `chip` gets the maker and model (AT+CGMI, AT+CGMM).
    bool open(const QString& port, int baud = 9600, QString* chip = nullptr);
    void close();
    bool isOpen() const;

    // Sends `text` to `number`, in as many parts as it needs; true when the modem took
    // every part.
    bool send(const QString& number, const QString& text);

    struct Received {
        int index = 0;
        int status = 0; // 0 unread, 1 read, 2 unsent, 3 sent
        Pdu::Deliver message;
        bool decoded = false;
        QString pdu;
    };
    // AT+CMGL=<status> (4: all); false when the modem refused or did not answer.
    bool receive(int status, QList<Received>* out);
    // The list as the text the receive box shows.
    static QString describe(const QList<Received>& messages);
    bool remove(int index);

    // Milliseconds one step may wait for its answer (a message part waits four times as long).
    void setTimeout(int ms) { m_timeout = ms; }
    int timeout() const { return m_timeout; }
    // What went wrong last, in the shop's words ("" after success).
    QString lastError() const { return m_error; }

private:
    enum class Result { Ok, Error, Timeout, Prompt };
    // Writes `command` + CR and collects the answer lines up to OK/ERROR; `waitPrompt`
    // stops at the "> " of AT+CMGS.
    Result command(const QString& command, QStringList* lines = nullptr, int timeout = 0, bool waitPrompt = false);
    Result await(QStringList* lines, int timeout, bool waitPrompt, const QString& echo);
    bool takeLine(QString* line);
    static bool unsolicited(const QString& line);
    void fail(const QString& message);

    QSerialPort* m_port = nullptr;
    QByteArray m_buffer;
    QString m_error;
    int m_timeout = 3000;
    int m_reference = 0;
};
