// A fake GSM modem for trying the text-message window by hand: prints the port to put in
// the settings (短信设备接口设置) and answers until ended with Ctrl+C; every message sent
// is printed as its PDU.
#include "tests/sms/FakeModem.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeModem modem;
    // One message waiting, so that "接收" shows something: "Hi" from a mobile.
    modem.inbox << FakeModem::Stored{1, 1, QStringLiteral("0891683108200805F0040D91683112345678F900006211301215430002C834")};
    QTextStream out(stdout);
    out << "端口: " << modem.portName() << Qt::endl;
    int shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        while (shown < modem.sentPdus.size()) out << "已发送 PDU: " << modem.sentPdus.at(shown++) << Qt::endl;
    });
    poll.start(200);
    return app.exec();
}
