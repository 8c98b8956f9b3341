#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Text messages in PDU mode (GSM 03.40): SMS-SUBMIT in UCS2, split into concatenated parts
// when longer than one message, and SMS-DELIVER in the 7-bit default alphabet, 8-bit data
// or UCS2.
namespace Pdu {

// One message part to hand to AT+CMGS: the hex PDU (with an empty service centre field,
// "00") and the length in octets that AT+CMGS takes (the PDU without that field).
struct Submit {
    QString hex;
    int tpduLength = 0;
};

// UCS2 characters of a single message, and of each part of a concatenated one.
constexpr int kSingleChars = 70;
constexpr int kPartChars = 67;

// The parts of `text` to `number` ("+86…" international, else as dialled). Texts of up to 70
// UTF-16 units go in one part; longer ones in parts of 67 with a concatenation header
// carrying `reference`; a surrogate pair is never split. An empty list for a number
// without digits.
QList<Submit> encodeSubmit(const QString& number, const QString& text, int reference = 0);

// The address field of a number: length in digits, type (0x91 international, 0x81
// otherwise), digits in swapped semi-octets padded with F.
QByteArray encodeAddress(const QString& number);

struct Deliver {
    QString sender;      // digits ("+" first when international) or the alphanumeric name
    QDateTime time;      // the service centre's time stamp with its zone offset
    QString text;        // the user data without its header
    int dcsAlphabet = 0; // 0 = 7-bit, 1 = 8-bit, 2 = UCS2
    // Concatenation: reference, count and number of this part (0 when not a part).
    int partRef = 0, partCount = 0, partNo = 0;
};

// Decodes an SMS-DELIVER given as hex with its service centre field; false on anything
// that is not one (or is cut short).
bool decodeDeliver(const QString& hex, Deliver* out);

// The GSM 7-bit default alphabet and its extension table.
QString decodeSeptets(const QByteArray& octets, int septets, int skipSeptets = 0);
QByteArray packSeptets(const QString& text, int* septets); // for tests and alphanumeric fields

} // namespace Pdu
