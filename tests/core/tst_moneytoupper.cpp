/*
 * Checks MoneyToUpper, which spells an amount in upper-case Chinese money form, against a table of
 * amounts and expected strings, including rounding, sign and range limits.
 */
#include "core/MoneyToUpper.h"

#include <QTest>

class TestMoneyToUpper : public QObject {
    Q_OBJECT
private slots:
    void cases_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("upper");
        // The standard written form of an amount: zeros inside a run read once, 整 after whole yuan.
        QTest::newRow("zero") << 0.0 << QStringLiteral("零元整");
        QTest::newRow("100") << 100.0 << QStringLiteral("壹佰元整");
        QTest::newRow("500") << 500.0 << QStringLiteral("伍佰元整");
        QTest::newRow("105") << 105.0 << QStringLiteral("壹佰零伍元整");
        QTest::newRow("10") << 10.0 << QStringLiteral("壹拾元整");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("壹拾贰元伍角");
        QTest::newRow("1000.5") << 1000.5 << QStringLiteral("壹仟元零伍角");
        QTest::newRow("fen") << 1234.56 << QStringLiteral("壹仟贰佰叁拾肆元伍角陆分");
        QTest::newRow("zero jiao with fen") << 100.05 << QStringLiteral("壹佰元零伍分");
        QTest::newRow("jiao only") << 0.5 << QStringLiteral("伍角");
        QTest::newRow("fen only") << 0.07 << QStringLiteral("柒分");
        // Rounding is to the nearest fen with halves up: 0.125 becomes 13 fen, written as 1 jiao 3
        // fen. Likewise 9.996 becomes 10.00, carrying into the tens digit.
        QTest::newRow("half a fen up") << 0.125 << QStringLiteral("壹角叁分");
        QTest::newRow("carry") << 9.996 << QStringLiteral("壹拾元整");
        QTest::newRow("zeros in the middle") << 10010.0 << QStringLiteral("壹万零壹拾元整");
        // Zeros spanning a whole ten-thousand group read as a single 零 between 亿 and the units.
        QTest::newRow("empty ten-thousands") << 100000005.0 << QStringLiteral("壹亿零伍元整");
        QTest::newRow("ten thousand") << 12345.0 << QStringLiteral("壹万贰仟叁佰肆拾伍元整");
        QTest::newRow("thousands after a round ten-thousand") << 20300.0 << QStringLiteral("贰万零叁佰元整");
        QTest::newRow("hundred millions") << 1234567890.0 << QStringLiteral("壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元整");
        // Twelve integer digits are the most accepted; 1e12 has thirteen and yields an empty
        // string.
        QTest::newRow("twelve digits") << 100000000000.0 << QStringLiteral("壹仟亿元整");
        QTest::newRow("negative") << -12.5 << QStringLiteral("负壹拾贰元伍角");
        // An amount that rounds to zero carries no sign.
        QTest::newRow("negative rounds to zero") << -0.004 << QStringLiteral("零元整");
        QTest::newRow("out of range") << 1e12 << QString();
    }
    void cases()
    {
        QFETCH(double, amount);
        QFETCH(QString, upper);
        QCOMPARE(MoneyToUpper(amount), upper);
    }
};

QTEST_APPLESS_MAIN(TestMoneyToUpper)
#include "tst_moneytoupper.moc"
