/*
 * Converts between Qt strings and GSM 03.40 PDUs. unpack and decodeSeptets turn packed 7-bit data
 * into text through the basic and extension tables, and packSeptets does the reverse.
 * encodeAddress builds the semi-octet address field, and encodeSubmit splits text into UCS2 parts,
 * wrapping each in an SMS-SUBMIT. decodeDeliver walks a received PDU field by field, checking the
 * length before each fixed run it reads. Nothing is kept between calls.
 */
#include "sms/Pdu.h"

#include <QTimeZone>

namespace {
// GSM 03.38 default alphabet; 0x1B escapes to the extension table.
const char16_t kBasic[128] = {
    u'@',  u'£',  u'$',  u'¥',  u'è',  u'é',  u'ù',  u'ì',  u'ò',  u'Ç',  u'\n', u'Ø',  u'ø',  u'\r', u'Å',  u'å',
    u'Δ',  u'_',  u'Φ',  u'Γ',  u'Λ',  u'Ω',  u'Π',  u'Ψ',  u'Σ',  u'Θ',  u'Ξ',  u'\x1b', u'Æ', u'æ',  u'ß',  u'É',
    u' ',  u'!',  u'"',  u'#',  u'¤',  u'%',  u'&',  u'\'', u'(',  u')',  u'*',  u'+',  u',',  u'-',  u'.',  u'/',
    u'0',  u'1',  u'2',  u'3',  u'4',  u'5',  u'6',  u'7',  u'8',  u'9',  u':',  u';',  u'<',  u'=',  u'>',  u'?',
    u'¡',  u'A',  u'B',  u'C',  u'D',  u'E',  u'F',  u'G',  u'H',  u'I',  u'J',  u'K',  u'L',  u'M',  u'N',  u'O',
    u'P',  u'Q',  u'R',  u'S',  u'T',  u'U',  u'V',  u'W',  u'X',  u'Y',  u'Z',  u'Ä',  u'Ö',  u'Ñ',  u'Ü',  u'§',
    u'¿',  u'a',  u'b',  u'c',  u'd',  u'e',  u'f',  u'g',  u'h',  u'i',  u'j',  u'k',  u'l',  u'm',  u'n',  u'o',
    u'p',  u'q',  u'r',  u's',  u't',  u'u',  u'v',  u'w',  u'x',  u'y',  u'z',  u'ä',  u'ö',  u'ñ',  u'ü',  u'à'};

struct Ext {
    int code;
    char16_t ch;
};
const Ext kExtension[] = {{0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
                          {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'€'}};

QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }

// Two BCD digits with the low nibble first: 0x52 gives 25.
int swappedDigits(unsigned char b) { return (b & 0x0F) * 10 + (b >> 4); }

// Septet i starts at bit 7i. It takes that octet shifted down and, when the septet spills past it
// (shift above 1), the next octet's low bits. For i = 3: bit 21 is octet 2, shift 5, so 3 bits
// come from octet 2 and 4 from octet 3. The loop stops early when the octets run out.
QList<int> unpack(const QByteArray& octets, int septets)
{
    QList<int> out;
    for (int i = 0; i < septets; ++i) {
        const int bit = i * 7;
        const int at = bit / 8, shift = bit % 8;
        if (at >= octets.size()) break;
        int v = static_cast<unsigned char>(octets.at(at)) >> shift;
        if (shift > 1 && at + 1 < octets.size()) v |= static_cast<unsigned char>(octets.at(at + 1)) << (8 - shift);
        out << (v & 0x7F);
    }
    return out;
}
} // namespace

QString Pdu::decodeSeptets(const QByteArray& octets, int septets, int skipSeptets)
{
    // skipSeptets drops leading septets after unpacking, which is how the caller steps over a user
    // data header.
    const QList<int> codes = unpack(octets, septets);
    QString out;
    for (int i = skipSeptets; i < codes.size(); ++i) {
        const int c = codes.at(i);
        // An escape followed by another septet is read in the extension table. The pair yields one
        // character, and a space when the code has no entry. An escape as the very last septet
        // falls through to the basic table.
        if (c == 0x1B && i + 1 < codes.size()) {
            const int e = codes.at(++i);
            QChar ch = u' ';
            for (const Ext& x : kExtension)
                if (x.code == e) ch = QChar(x.ch);
            out += ch;
            continue;
        }
        out += QChar(kBasic[c]);
    }
    return out;
}

QByteArray Pdu::packSeptets(const QString& text, int* septets)
{
    QList<int> codes;
    for (const QChar ch : text) {
        int found = -1;
        // The escape slot is left out of the lookup, so a literal ESC in the text is not sent as
        // an escape.
        for (int i = 0; i < 128; ++i)
            if (kBasic[i] == ch.unicode() && i != 0x1B) found = i;
        if (found >= 0) {
            codes << found;
            continue;
        }
        // A character found only in the extension table becomes ESC plus its code, two septets.
        // Anything in neither table becomes 0x3F alone.
        int ext = 0x3F; // '?' for characters outside the alphabet
        for (const Ext& x : kExtension)
            if (x.ch == ch.unicode()) {
                codes << 0x1B;
                ext = x.code;
            }
        codes << ext;
    }
    // The size rounds up to whole octets: 3 septets are 21 bits and need 3 octets. The rounding
    // keeps at + 1 in range for the second write, which covers a septet straddling two octets.
    QByteArray out((codes.size() * 7 + 7) / 8, '\0');
    for (int i = 0; i < codes.size(); ++i) {
        const int bit = i * 7, at = bit / 8, shift = bit % 8;
        out[at] = static_cast<char>(static_cast<unsigned char>(out.at(at)) | ((codes.at(i) << shift) & 0xFF));
        if (shift > 1) out[at + 1] = static_cast<char>(static_cast<unsigned char>(out.at(at + 1)) | (codes.at(i) >> (8 - shift)));
    }
    if (septets) *septets = codes.size();
    return out;
}

QByteArray Pdu::encodeAddress(const QString& number)
{
    // Only digits are kept, so spaces and dashes vanish; a leading '+' only picks the type.
    // Example "+12345": length 5, type 0x91, padded "12345F", octets 0x21 0x43 0xF5.
    const QString trimmed = number.trimmed();
    QString digits;
    for (const QChar c : trimmed)
        if (c.isDigit()) digits += c;
    QByteArray out;
    out += static_cast<char>(digits.size());
    out += static_cast<char>(trimmed.startsWith(u'+') ? 0x91 : 0x81);
    if (digits.size() % 2) digits += u'F';
    for (int i = 0; i < digits.size(); i += 2) {
        const int lo = digits.at(i).digitValue();
        const int hi = digits.at(i + 1) == u'F' ? 0xF : digits.at(i + 1).digitValue();
        out += static_cast<char>((hi << 4) | lo);
    }
    return out;
}

QList<Pdu::Submit> Pdu::encodeSubmit(const QString& number, const QString& text, int reference)
{
    const QByteArray address = encodeAddress(number);
    // A number without digits gets a length octet of 0 and yields no parts at all.
    if (static_cast<unsigned char>(address.at(0)) == 0) return {};
    // Parts of at most 67 UTF-16 units, a surrogate pair kept whole.
    QStringList parts;
    if (text.size() <= kSingleChars) {
        parts << text;
    } else {
        int at = 0;
        while (at < text.size()) {
            int n = std::min<int>(kPartChars, text.size() - at);
            // A 140-unit text splits into 67, 67 and 6. If a part's last unit would be a high
            // surrogate, the part ends one unit early so the pair starts the next part whole.
            if (at + n < text.size() && text.at(at + n - 1).isHighSurrogate()) --n;
            parts << text.mid(at, n);
            at += n;
        }
    }
    const bool concatenated = parts.size() > 1;
    QList<Submit> out;
    for (int i = 0; i < parts.size(); ++i) {
        QByteArray ud;
        // Concatenated parts open the user data with a 6-octet header: its length 5, element 0 of
        // length 3, the reference's low byte, the part count and the 1-based part number. This is
        // the layout decodeDeliver reads back.
        if (concatenated) {
            ud += char(0x05);
            ud += char(0x00);
            ud += char(0x03);
            ud += static_cast<char>(reference & 0xFF);
            ud += static_cast<char>(parts.size());
            ud += static_cast<char>(i + 1);
        }
        // Each UTF-16 unit goes high byte first, so a single part carries up to 140 octets and a
        // concatenated one 6 + 134.
        for (const QChar c : parts.at(i)) {
            ud += static_cast<char>(c.unicode() >> 8);
            ud += static_cast<char>(c.unicode() & 0xFF);
        }
        QByteArray tpdu;
        tpdu += static_cast<char>(concatenated ? 0x51 : 0x11); // SMS-SUBMIT, relative validity, UDH
        tpdu += char(0x00);                                       // message reference: the modem's
        tpdu += address;
        tpdu += char(0x00);                                       // protocol identifier
        tpdu += char(0x08);                                       // UCS2
        tpdu += static_cast<char>(0xAA);                          // valid four days
        tpdu += static_cast<char>(ud.size());
        tpdu += ud;
        // The "00" prefix is the empty service-centre field; tpduLength counts only the tpdu bytes
        // after it.
        out << Submit{QStringLiteral("00") + hex(tpdu), static_cast<int>(tpdu.size())};
    }
    return out;
}

bool Pdu::decodeDeliver(const QString& hexText, Deliver* out)
{
    const QByteArray b = QByteArray::fromHex(hexText.trimmed().toLatin1());
    int p = 0;
    auto need = [&b, &p](int n) { return p + n <= b.size(); };
    auto octet = [&b, &p]() { return static_cast<unsigned char>(b.at(p++)); };
    if (!need(1)) return false;
    // Skips the service-centre field by its own length octet. need(2) then ensures the first octet
    // and the address length can be read.
    p += 1 + static_cast<unsigned char>(b.at(0)); // service centre
    if (!need(2)) return false;
    const int first = octet();
    if ((first & 0x03) != 0x00) return false; // not an SMS-DELIVER
    const bool udhi = first & 0x40;
    const int oaDigits = octet();
    if (!need(1)) return false;
    const int oaType = octet();
    const int oaOctets = (oaDigits + 1) / 2;
    // The address length counts digits, so 11 digits take 6 octets. This one check also covers the
    // protocol identifier, coding scheme, 7-octet time stamp and user data length, so those reads
    // need no checks of their own.
    if (!need(oaOctets + 2 + 7 + 1)) return false;
    Deliver d;
    const QByteArray oa = b.mid(p, oaOctets);
    p += oaOctets;
    if ((oaType & 0x70) == 0x50) {
        // For an alphanumeric sender the length counts semi-octets of 4 bits. So 14 semi-octets
        // are 56 bits, which is 8 septets.
        d.sender = decodeSeptets(oa, oaDigits * 4 / 7);
    } else {
        QString digits;
        // Each octet holds two digits, low nibble first, and a high nibble of F is padding.
        // Nibbles above 9 print as hex letters; left(oaDigits) trims any excess.
        for (const char c : oa) {
            const unsigned char u = static_cast<unsigned char>(c);
            digits += QString::number(u & 0x0F, 16);
            if ((u >> 4) != 0xF) digits += QString::number(u >> 4, 16);
        }
        d.sender = ((oaType & 0x70) == 0x10 ? QStringLiteral("+") : QString()) + digits.left(oaDigits).toUpper();
    }
    octet(); // protocol identifier
    const int dcs = octet();
    // General coding groups take the alphabet from bits 2 and 3, with the reserved value 3 read as
    // 8-bit. Group 0xF0 uses bit 2 for 8-bit. Group 0xE0 means UCS2, and every other group is read
    // as 7-bit.
    if ((dcs & 0xC0) == 0x00 || (dcs & 0xC0) == 0x40) {
        d.dcsAlphabet = (dcs >> 2) & 0x03;
        if (d.dcsAlphabet == 3) d.dcsAlphabet = 1;
    } else if ((dcs & 0xF0) == 0xF0) {
        d.dcsAlphabet = (dcs & 0x04) ? 1 : 0;
    } else {
        d.dcsAlphabet = (dcs & 0xF0) == 0xE0 ? 2 : 0;
    }
    int ts[6];
    for (int& v : ts) v = swappedDigits(octet());
    const unsigned char tz = octet();
    // The zone is quarter hours in swapped BCD with bit 3 as the sign. 0x23 gives 32 quarters,
    // which is +8 hours or 28800 seconds.
    const int quarters = (tz & 0x07) * 10 + (tz >> 4);
    const int offset = ((tz & 0x08) ? -1 : 1) * quarters * 15 * 60;
    // Two-digit years from 90 up are read as 19xx and those below as 20xx.
    d.time = QDateTime(QDate((ts[0] >= 90 ? 1900 : 2000) + ts[0], ts[1], ts[2]), QTime(ts[3], ts[4], ts[5]), QTimeZone(offset));
    const int udl = octet();
    const QByteArray ud = b.mid(p);
    int headerOctets = 0;
    if (udhi && !ud.isEmpty()) {
        headerOctets = 1 + static_cast<unsigned char>(ud.at(0));
        if (headerOctets > ud.size()) return false;
        // Walks the information elements as id, length and value. Element 0 gives an 8-bit
        // reference and element 8 a 16-bit one, each followed by count and part number. Other
        // elements are skipped by their length.
        for (int i = 1; i + 1 < headerOctets;) {
            const int iei = static_cast<unsigned char>(ud.at(i)), len = static_cast<unsigned char>(ud.at(i + 1));
            const QByteArray v = ud.mid(i + 2, len);
            if (iei == 0x00 && v.size() == 3) {
                d.partRef = static_cast<unsigned char>(v.at(0));
                d.partCount = static_cast<unsigned char>(v.at(1));
                d.partNo = static_cast<unsigned char>(v.at(2));
            } else if (iei == 0x08 && v.size() == 4) {
                d.partRef = (static_cast<unsigned char>(v.at(0)) << 8) | static_cast<unsigned char>(v.at(1));
                d.partCount = static_cast<unsigned char>(v.at(2));
                d.partNo = static_cast<unsigned char>(v.at(3));
            }
            i += 2 + len;
        }
    }
    if (d.dcsAlphabet == 0) {
        // For 7-bit data udl counts septets, header included. The text therefore starts after the
        // header rounded up to a septet: a 6-octet header is 48 bits, so 7 septets are skipped.
        if (ud.size() < (udl * 7 + 7) / 8) return false;
        d.text = decodeSeptets(ud, udl, (headerOctets * 8 + 6) / 7);
    } else {
        if (ud.size() < udl) return false;
        // Here udl counts octets, header included, and the body is what follows the header. In
        // UCS2 a trailing odd octet is dropped.
        const QByteArray body = ud.mid(headerOctets, udl - headerOctets);
        if (d.dcsAlphabet == 1) {
            d.text = QString::fromLatin1(body);
        } else {
            for (int i = 0; i + 1 < body.size(); i += 2)
                d.text += QChar((static_cast<unsigned char>(body.at(i)) << 8) | static_cast<unsigned char>(body.at(i + 1)));
        }
    }
    *out = d;
    return true;
}
