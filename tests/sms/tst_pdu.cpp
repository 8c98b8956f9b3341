/*
 * Checks the Pdu encoder and decoder against fixed hex vectors. encodeSubmit must give the exact
 * SUBMIT hex and TPDU length for short texts, and must split long ones into concatenated UCS-2
 * parts without cutting a surrogate pair. decodeDeliver must recover the sender, the text, the
 * timestamp with its offset, the alphabet and the part numbers, and must refuse anything else.
 * packSeptets and decodeSeptets must round-trip the GSM 7-bit alphabet, extension characters
 * included. Each *_data table feeds the test of the same name.
 */
#include "sms/Pdu.h"

#include <QTest>
#include <QTimeZone>

// PDU vectors worked out by hand from the GSM 03.40 field layout.
class TestPdu : public QObject {
    Q_OBJECT
private slots:
    void submitSingle_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("length");
        // First octet 11 (SUBMIT, relative validity), MR 00, address, PID 00, DCS 08, VP AA.
        QTest::newRow("national, ascii") << "13800138000" << "Hi" << "0011000B813108108300F00008AA0400480069" << 18;
        QTest::newRow("international, chinese") << "+8613800138000" << "你好" << "0011000D91683108108300F00008AA044F60597D" << 19;
        // Blanks and dashes in the number are dropped, giving the same vector as the first row.
        QTest::newRow("blanks and dashes dropped") << " 138-0013-8000 " << "Hi" << "0011000B813108108300F00008AA0400480069" << 18;
        QTest::newRow("even digit count") << "10086" << "A" << "00110005810180F60008AA020041" << 13;
    }
    void submitSingle()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QString, hex);
        QFETCH(int, length);
        // Every text in the table fits a single part.
        const QList<Pdu::Submit> parts = Pdu::encodeSubmit(number, text);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().hex, hex);
        QCOMPARE(parts.first().tpduLength, length);
        // The hex has two characters per TPDU octet plus one octet that tpduLength leaves out: 18
        // × 2 + 2 = 38 characters for the first row.
        QCOMPARE(parts.first().tpduLength * 2 + 2, hex.size());
    }

    void longTextGoesInConcatenatedParts()
    {
        const QString seventy(70, u'好');
        // Seventy UCS-2 characters still fit one message; the 140 below do not.
        QCOMPARE(Pdu::encodeSubmit("10086", seventy).size(), 1);
        QString text;
        // Each character is distinct, so the start of each part can be located in the hex.
        for (int i = 0; i < 140; ++i) text += QChar(u'一' + i);
        // 0x2A is the concatenation reference, checked in each part's header below.
        const QList<Pdu::Submit> parts = Pdu::encodeSubmit("10086", text, 0x2A);
        QCOMPARE(parts.size(), 3); // 67 + 67 + 6
        for (int i = 0; i < 3; ++i) {
            const QString& h = parts.at(i).hex;
            QCOMPARE(h.mid(2, 2), QString("51")); // UDHI set
            // Characters 22–23 hold the user data length: 6 header octets plus 2 per character, so
            // 140 for a full part and 18 for the last.
            const int udl = h.mid(22, 2).toInt(nullptr, 16);
            QCOMPARE(udl, 6 + 2 * (i < 2 ? 67 : 6));
            // Each header carries the reference 2A, the part count 03 and the 1-based part number.
            QCOMPARE(h.mid(24, 12), QString("0500032A03%1").arg(i + 1, 2, 10, QChar('0')));
        }
        // The first character of part two is the 68th of the text.
        QCOMPARE(parts.at(1).hex.mid(36, 4), QString::number(u'一' + 67, 16).toUpper());
        // An empty number yields no parts at all.
        QVERIFY(Pdu::encodeSubmit("", "Hi").isEmpty());
    }

    void surrogatePairStaysWhole()
    {
        // Sixty-six letters plus the emoji's high surrogate would fill the first part's 67 units
        // and split the pair. So the first part stops at 66 units, and the whole pair moves to
        // part two.
        QString text(66, u'a');
        text += QString::fromUcs4(U"😀"); // units 67 and 68
        text += QString(10, u'b');
        const QList<Pdu::Submit> parts = Pdu::encodeSubmit("10086", text);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.first().hex.mid(22, 2).toInt(nullptr, 16), 6 + 2 * 66);
    }

    void deliver_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<int>("alphabet");
        // part is 0 for a plain message and otherwise the part number; for parts, the reference 7
        // and the count 2 are also checked.
        QTest::addColumn<int>("part");
        // Each expected time carries an explicit UTC offset. QDateTime equality compares only the
        // instant, so the offset is compared separately below.
        const QTimeZone plus8 = QTimeZone(8 * 3600);
        const QDateTime d1(QDate(2026, 12, 31), QTime(14, 51, 0), plus8);
        QTest::newRow("7-bit, subscriber number, +2h")
            << "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37" << "27838890001" << "hellohello"
            << QDateTime(QDate(1999, 3, 29), QTime(15, 16, 59), QTimeZone(2 * 3600)) << 0 << 0;
        QTest::newRow("ucs2, chinese") << "00040B813108108300F0000862211341150023044F60597D" << "13800138000" << "你好" << d1 << 2 << 0;
        // Blanks inside a vector only help reading; deliver() strips them before decoding.
        QTest::newRow("8-bit") << "00040B813108108300F0000462211341150023034142 43" << "13800138000" << "ABC" << d1 << 1 << 0;
        QTest::newRow("alphanumeric sender, -5h")
            << "000409D0D1B0DCFE0600006221134115000A02C834" << "Qarvo" << "Hi"
            << QDateTime(QDate(2026, 12, 31), QTime(14, 51, 0), QTimeZone(-5 * 3600)) << 0 << 0;
        QTest::newRow("7-bit part with header, fill bit") << "00440B913108108300F00000622113411500230905000307020190 69"
                                                          << "+13800138000" << "Hi" << d1 << 0 << 1;
        QTest::newRow("ucs2 part with header") << "00440B813108108300F00008622113411500230A0500030702024F60597D" << "13800138000"
                                               << "你好" << d1 << 2 << 2;
        QTest::newRow("7-bit extension table") << "00040B813108108300F00000622113411500230 39B7219" << "13800138000" << "€e" << d1 << 0 << 0;
    }
    void deliver()
    {
        QFETCH(QString, hex);
        QFETCH(QString, sender);
        QFETCH(QString, text);
        QFETCH(QDateTime, time);
        QFETCH(int, alphabet);
        QFETCH(int, part);
        Pdu::Deliver d;
        // remove(u' ') edits the fetched copy in place.
        QVERIFY(Pdu::decodeDeliver(hex.remove(u' '), &d));
        QCOMPARE(d.sender, sender);
        QCOMPARE(d.text, text);
        QCOMPARE(d.time, time);
        QCOMPARE(d.time.offsetFromUtc(), time.offsetFromUtc());
        QCOMPARE(d.dcsAlphabet, alphabet);
        QCOMPARE(d.partNo, part);
        if (part) {
            QCOMPARE(d.partRef, 7);
            QCOMPARE(d.partCount, 2);
        }
    }

    void refusesWhatIsNoDeliver()
    {
        Pdu::Deliver d;
        // Empty input, a SUBMIT vector and a DELIVER cut short must all be refused.
        QVERIFY(!Pdu::decodeDeliver("", &d));
        QVERIFY(!Pdu::decodeDeliver("0011000B813108108300F00008AA0400480069", &d)); // a SUBMIT
        QVERIFY(!Pdu::decodeDeliver("00040B813108108300F0000862211341150023044F60", &d)); // cut short
    }

    void septetsRoundTrip()
    {
        int n = 0;
        // The text mixes basic characters with '{', '}' and '€', which need the extension table.
        // The count that packSeptets reports is what decodeSeptets is given to know where to stop.
        const QString text = "Qarvo {ok} 100€ @home";
        const QByteArray packed = Pdu::packSeptets(text, &n);
        QCOMPARE(Pdu::decodeSeptets(packed, n), text);
        QCOMPARE(Pdu::packSeptets("Qarvo", &n).toHex().toUpper(), QByteArray("D1B0DCFE06"));
    }
};

// No application object is created, since only Pdu functions run.
QTEST_APPLESS_MAIN(TestPdu)
#include "tst_pdu.moc"
