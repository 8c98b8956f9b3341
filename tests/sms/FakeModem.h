#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A GSM modem at the far end of a pseudo-terminal pair: the program opens portName() with
// QSerialPort as it would a real port; this side answers AT commands from a script.
class FakeModem : public QObject {
    Q_OBJECT
public:
    explicit FakeModem(QObject* parent = nullptr);
    ~FakeModem() override;

    QString portName() const { return m_slaveName; }

    // --- the script
    bool silent = false;          // answer nothing at all
    bool echo = true;             // echo commands until ATE0
    QString sendError;            // answer to a message part, e.g. "+CMS ERROR: 500"; "" = accepted
    QStringList unsolicited;      // sent before every answer
    QString maker = QStringLiteral("WAVECOM MODEM");
    QString model = QStringLiteral("MULTIBAND  900E  1800");
    struct Stored {
        int index;
        int status;
        QString pdu;
    };
    QList<Stored> inbox;          // what AT+CMGL lists (status 4: all)

    // --- what happened
    QStringList commands;         // every command line received
    QStringList sentPdus;         // every PDU handed over after "> "
    QList<int> deleted;

private:
    void readable();
    void answer(const QString& command);
    void write(const QString& text);

    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_in;
    bool m_inPdu = false;
    int m_reference = 0;
};
