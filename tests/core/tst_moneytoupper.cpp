#include "core/MoneyToUpper.h"

#include <QTest>

class TestMoneyToUpper : public QObject {
    Q_OBJECT
private slots:
    void cases_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("upper");
        QTest::newRow("zero") << 0.0 << QStringLiteral("零元零角");
        QTest::newRow("100") << 100.0 << QStringLiteral("壹佰零零元零角");
        QTest::newRow("105") << 105.0 << QStringLiteral("壹佰零伍元零角");
        QTest::newRow("10") << 10.0 << QStringLiteral("壹拾零元零角");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("壹拾贰元伍角");
        QTest::newRow("1000.5") << 1000.5 << QStringLiteral("壹仟零佰零零元伍角");
        QTest::newRow("rounded up") << 1234.56 << QStringLiteral("壹仟贰佰叁拾肆元陆角");
        QTest::newRow("rounded down") << 1234.54 << QStringLiteral("壹仟贰佰叁拾肆元伍角");
        QTest::newRow("half up") << 0.25 << QStringLiteral("零元叁角");
        QTest::newRow("carry") << 9.96 << QStringLiteral("壹拾零元零角");
        QTest::newRow("ten thousand") << 12345.0 << QStringLiteral("壹万贰仟叁佰肆拾伍元零角");
        QTest::newRow("place 9") << 1234567890.0 << QStringLiteral("壹十贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾零元零角");
        QTest::newRow("twelve digits") << 100000000000.0 << QStringLiteral("壹仟零佰零十零亿零仟零佰零拾零万零仟零佰零零元零角");
        QTest::newRow("negative") << -12.5 << QStringLiteral("负壹拾贰元伍角");
        QTest::newRow("negative rounds to zero") << -0.04 << QStringLiteral("零元零角");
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
